#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

class SettingsStore;

// The maker's addresses and the key its installers are signed with. Each is a
// setting of the group "Web" ("Host", "SupportEmail", "UpdateHost",
// "UpdatePublicKey" in base64), with the release's value as default.
struct MakerSites {
    // The web site, a bare host name as the Help menu opens it.
    QString webHost;
    QString supportEmail;
    // Where the version file is fetched: a host, or an address with scheme
    // and port ("https://host:8443"); a bare host means https.
    QString updateHost;
    // The Ed25519 public key the releases are signed with, as base64 text; the
    // update check refuses it when it is not a usable key.
    QString updatePublicKey;

    // The release's values.
    static MakerSites Defaults();

    QString HomePage() const { return webHost; }
    QString SupportPage() const { return webHost + QStringLiteral("/Support/support.html"); }
    QString SupportMail() const { return QStringLiteral("mailto:") + supportEmail; }
    // The version file's address: the update host with "/Download/versions.txt".
    QUrl VersionFileUrl() const;
};

namespace SettingsGroup {
inline const QString Web = QStringLiteral("Web");
}  // namespace SettingsGroup

// The stored values over the defaults.
MakerSites ReadMakerSites(SettingsStore& store);
