/*
 * Builds the maker's addresses from the release's build constants, lets stored settings of the Web
 * group replace each one, and derives the version file's address from the update host.
 */
#include "platform/MakerSites.h"

#include "platform/BuildInfo.h"
#include "platform/SettingsStore.h"

MakerSites MakerSites::Defaults()
{
    return {QString::fromUtf8(BuildInfo::kWebHost), QString::fromUtf8(BuildInfo::kSupportEmail),
            QString::fromUtf8(BuildInfo::kUpdateHost), QString::fromLatin1(BuildInfo::kUpdatePublicKey)};
}

QUrl MakerSites::VersionFileUrl() const
{
    const QString host = updateHost.trimmed();
    QUrl url(host.contains(QLatin1String("://")) ? host : QStringLiteral("https://") + host);
    url.setPath(QStringLiteral("/Download/versions.txt"));
    return url;
}

MakerSites ReadMakerSites(SettingsStore& store)
{
    MakerSites sites = MakerSites::Defaults();
    store.ReadString(SettingsGroup::Web, QStringLiteral("Host"), sites.webHost);
    store.ReadString(SettingsGroup::Web, QStringLiteral("SupportEmail"), sites.supportEmail);
    store.ReadString(SettingsGroup::Web, QStringLiteral("UpdateHost"), sites.updateHost);
    store.ReadString(SettingsGroup::Web, QStringLiteral("UpdatePublicKey"), sites.updatePublicKey);
    return sites;
}
