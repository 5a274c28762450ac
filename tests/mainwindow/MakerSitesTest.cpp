/*
 * Checks ReadMakerSites, which builds the web host, support page, support mail, version-file URL
 * and update public key from the Web settings group. Built-in values are used where nothing is
 * stored, and bad stored values are reported through the store's problem list.
 */
#include "mainwindow/MakerSites.h"
#include "platform/SettingsStore.h"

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
    EXPECT_EQ(defaults.VersionFileUrl(), QUrl(QStringLiteral("https://www.oska-dazurezurir.com/Download/versions.txt")));
    EXPECT_EQ(defaults.updatePublicKey.size(), 32);
    EXPECT_TRUE(store.Problems().isEmpty());

    // A stored key is the base64 text of exactly 32 bytes. An UpdateHost with scheme and port
    // replaces the host part of the version-file URL, and the Download path is appended to it.
    const QByteArray key(32, '\x5a');
    store.WriteString(SettingsGroup::Web, QStringLiteral("Host"), QStringLiteral("www.example.com"));
    store.WriteString(SettingsGroup::Web, QStringLiteral("UpdateHost"), QStringLiteral("https://updates.example.com:8443"));
    store.WriteString(SettingsGroup::Web, QStringLiteral("UpdatePublicKey"), QString::fromLatin1(key.toBase64()));
    const MakerSites stored = ReadMakerSites(store);
    EXPECT_EQ(stored.HomePage(), QStringLiteral("www.example.com"));
    EXPECT_EQ(stored.VersionFileUrl(), QUrl(QStringLiteral("https://updates.example.com:8443/Download/versions.txt")));
    EXPECT_EQ(stored.updatePublicKey, key);
    EXPECT_TRUE(store.Problems().isEmpty());
}

TEST(MakerSites, AKeySettingThatIsNoKeyLeavesNoKey)
{
    // Text that is no base64, 31 or 33 decoded bytes and an empty setting each leave the key empty
    // and add one problem; none falls back to the built-in key.
    for (const QString& text : {QStringLiteral("not base64 !"), QString::fromLatin1(QByteArray(31, 'k').toBase64()),
                                QString::fromLatin1(QByteArray(33, 'k').toBase64()), QString()}) {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath(QStringLiteral("s.ini")));
        store.WriteString(SettingsGroup::Web, QStringLiteral("UpdatePublicKey"), text);
        EXPECT_TRUE(ReadMakerSites(store).updatePublicKey.isEmpty()) << text.toStdString();
        EXPECT_EQ(store.Problems().size(), 1) << text.toStdString();
    }
}
