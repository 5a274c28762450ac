/*
 * Gathers the addresses and the update key used to reach the program's maker. Defaults takes them
 * from build-time constants, and ReadMakerSites lets the web group of the settings store override
 * each one, keeping the default where a key is absent. A stored public key that does not decode
 * leaves the key empty and lists a problem.
 */
#include "mainwindow/MakerSites.h"

#include "mainwindow/BuildInfo.h"
#include "platform/SettingsStore.h"
#include "platform/Signature.h"

namespace {

// Returns empty unless the trimmed text is strict base64 of exactly kPublicKeySize bytes.
QByteArray DecodeKey(const QString& text)
{
    const auto decoded = QByteArray::fromBase64Encoding(text.trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != Ed25519::kPublicKeySize)
        return {};
    return decoded.decoded;
}

}  // namespace

MakerSites MakerSites::Defaults()
{
    return {QString::fromUtf8(BuildInfo::kWebHost), QString::fromUtf8(BuildInfo::kSupportEmail),
            QString::fromUtf8(BuildInfo::kUpdateHost), DecodeKey(QString::fromLatin1(BuildInfo::kUpdatePublicKey))};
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
    QString key;
    if (store.ReadString(SettingsGroup::Web, QStringLiteral("UpdatePublicKey"), key)) {
        // A stored key replaces the built-in one even when it fails to decode, so a bad value
        // leaves no key at all instead of falling back to the default.
        sites.updatePublicKey = DecodeKey(key);
        if (sites.updatePublicKey.isEmpty())
            store.AddProblem(QStringLiteral("The setting \"UpdatePublicKey\" of %1 is not a 32-byte key in base64; no update "
                                           "can be verified.").arg(SettingsGroup::Web));
    }
    return sites;
}
