/*
 * Checks that ReadMakerSites falls back to built-in site values when the settings file is empty,
 * including an update key that decodes as an Ed25519 public key. It also checks that the Web
 * group's Host, UpdateHost and UpdatePublicKey entries replace those values, and that neither read
 * records a settings problem.
 */
#include "platform/MakerSites.h"
#include "platform/SettingsStore.h"
#include "platform/Signature.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(MakerSites, TheReleaseValuesUnlessTheSettingsSayOtherwise)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("s.ini")));
    const MakerSites defaults = ReadMakerSites(store);
    EXPECT_EQ(defaults.webHost, QStringLiteral("www.oska-dazurezurir.com"));
    EXPECT_EQ(defaults.SupportPage(), QStringLiteral("www.oska-dazurezurir.com/Support/support.html"));
    EXPECT_EQ(defaults.SupportMail(), QStringLiteral("mailto:support@oska-dazurezurir.com"));
    // The default version file address is https, then the web host, then /Download/versions.txt.
    EXPECT_EQ(defaults.VersionFileUrl(), QUrl(QStringLiteral("https://www.oska-dazurezurir.com/Download/versions.txt")));
    QString keyError;
    EXPECT_TRUE(Ed25519::DecodePublicKey(defaults.updatePublicKey, &keyError)) << keyError.toStdString();
    EXPECT_TRUE(store.Problems().isEmpty());

    // Any text is stored and read back as it stands; judging the key is left to the update check.
    const QString key = QStringLiteral("A key the update check judges");
    store.WriteString(SettingsGroup::Web, QStringLiteral("Host"), QStringLiteral("www.example.com"));
    store.WriteString(SettingsGroup::Web, QStringLiteral("UpdateHost"), QStringLiteral("https://updates.example.com:8443"));
    store.WriteString(SettingsGroup::Web, QStringLiteral("UpdatePublicKey"), key);
    const MakerSites stored = ReadMakerSites(store);
    EXPECT_EQ(stored.HomePage(), QStringLiteral("www.example.com"));
    // An UpdateHost that carries its own scheme and port replaces everything before
    // /Download/versions.txt.
    EXPECT_EQ(stored.VersionFileUrl(), QUrl(QStringLiteral("https://updates.example.com:8443/Download/versions.txt")));
    EXPECT_EQ(stored.updatePublicKey, key);
    EXPECT_TRUE(store.Problems().isEmpty());
}
