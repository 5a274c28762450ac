/*
 * Tests for SettingsStore, a settings file addressed by slash-separated group and value name, with
 * typed reads and writes. Flush reports the outcome of writing: an empty string on success, error
 * text otherwise. Each test uses a file in a fresh QTemporaryDir through the fixture's Path(), and
 * a second store reopens it to check what reached the disk. Failed reads return false and leave
 * the output untouched. Values of the wrong kind or form are listed in Problems(), and oversized
 * files are neither read nor overwritten.
 */
#include "platform/SettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString kGroup = QStringLiteral("Initialisation/Vorlex/Sub");
}

class SettingsStoreTest : public ::testing::Test {
protected:
    // m_dir is removed after each test, so every test starts with no settings file.
    QString Path() const { return m_dir.filePath(QStringLiteral("settings.ini")); }
    QTemporaryDir m_dir;
};

TEST_F(SettingsStoreTest, ValueNamesKeepEveryCharacter)
{
    // These names mix slashes, backslashes, percent signs, leading and trailing blanks, ini
    // punctuation and a degree sign. Each one must come back exactly.
    const QString names[] = {QStringLiteral("M (mV/V)"),  QStringLiteral("a\\b/c"),  QStringLiteral("SP (mV) "),
                             QStringLiteral(" lead"),      QStringLiteral("100%"),    QStringLiteral("%2F"),
                             QStringLiteral("%5c"),        QStringLiteral("a=b;c,d"), QStringLiteral("Temp. (\u00B0C)"),
                             QStringLiteral("[section]"), QStringLiteral("#hash")};
    {
        SettingsStore store(Path());
        for (const QString& name : names)
            store.WriteString(kGroup, name, QStringLiteral("<") + name + QStringLiteral(">"));
        ASSERT_EQ(store.Flush(), QString());
    }
    SettingsStore store(Path());
    QStringList stored = store.ValueNames(kGroup);
    // An equal count shows that no name was split into a subgroup or merged with another.
    EXPECT_EQ(stored.size(), std::size(names));
    for (const QString& name : names) {
        EXPECT_TRUE(stored.contains(name)) << name.toStdString();
        QString value;
        EXPECT_TRUE(store.ReadString(kGroup, name, value)) << name.toStdString();
        EXPECT_EQ(value, QStringLiteral("<") + name + QStringLiteral(">"));
    }
    // Escaping does not make two names one.
    QString value;
    // Only "SP (mV) " with its trailing blank was stored, so the name without the blank must not
    // be found. The slash in "M (mV/V)" must not have created a subgroup.
    EXPECT_FALSE(store.ReadString(kGroup, QStringLiteral("SP (mV)"), value));
    EXPECT_FALSE(store.GroupExists(kGroup + QStringLiteral("/M (mV")));
}

TEST_F(SettingsStoreTest, EachReadTakesOnlyItsOwnKind)
{
    {
        SettingsStore store(Path());
        store.WriteString(kGroup, QStringLiteral("text"), QStringLiteral("abc"));
        store.WriteString(kGroup, QStringLiteral("number as text"), QStringLiteral(" 42 "));
        store.WriteString(kGroup, QStringLiteral("too large"), QStringLiteral("4294967296"));
        store.WriteInteger(kGroup, QStringLiteral("number"), -7);
        store.WriteBinary(kGroup, QStringLiteral("bytes"), QByteArray("\0\1\2", 3));
        ASSERT_EQ(store.Flush(), QString());
    }
    SettingsStore store(Path());
    int number = 5;
    // An integer read refuses text, a number beyond the int range, binary data and an absent
    // value. number keeps its 5 through all four.
    EXPECT_FALSE(store.ReadInteger(kGroup, QStringLiteral("text"), number));
    EXPECT_FALSE(store.ReadInteger(kGroup, QStringLiteral("too large"), number));
    EXPECT_FALSE(store.ReadInteger(kGroup, QStringLiteral("bytes"), number));
    EXPECT_FALSE(store.ReadInteger(kGroup, QStringLiteral("absent"), number));
    EXPECT_EQ(number, 5);
    // Blanks around the digits of a text value are accepted.
    EXPECT_TRUE(store.ReadInteger(kGroup, QStringLiteral("number as text"), number));
    EXPECT_EQ(number, 42);
    EXPECT_TRUE(store.ReadInteger(kGroup, QStringLiteral("number"), number));
    EXPECT_EQ(number, -7);

    QString text = QStringLiteral("kept");
    EXPECT_FALSE(store.ReadString(kGroup, QStringLiteral("bytes"), text));
    EXPECT_EQ(text, QStringLiteral("kept"));
    QByteArray bytes;
    EXPECT_FALSE(store.ReadBinary(kGroup, QStringLiteral("text"), bytes));
    EXPECT_TRUE(store.ReadBinary(kGroup, QStringLiteral("bytes"), bytes));
    EXPECT_EQ(bytes, QByteArray("\0\1\2", 3));

    // One line per bad value, naming it; an absent value is no problem.
    ASSERT_EQ(store.Problems().size(), 5);
    // Five problems come from "text", "too large", "bytes" read as an integer, "bytes" read as a
    // string, and "text" read as binary. The absent value adds none, and the first entry names
    // "text" in quotes.
    EXPECT_TRUE(store.Problems()[0].contains(QStringLiteral("\"text\"")));
}

TEST_F(SettingsStoreTest, AHandEditedListIsNoText)
{
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is written by hand with a backslash between groups. The unquoted "a,b" is taken as
    // a list and refused by ReadString, while the IP without commas reads as text.
    file.write("[Initialisation]\nVorlex\\Sub\\folder=a,b\nVorlex\\Sub\\ip=10.0.0.1\n");
    file.close();
    SettingsStore store(Path());
    QString value;
    EXPECT_FALSE(store.ReadString(kGroup, QStringLiteral("folder"), value));
    EXPECT_TRUE(store.ReadString(kGroup, QStringLiteral("ip"), value));
    EXPECT_EQ(value, QStringLiteral("10.0.0.1"));
}

TEST_F(SettingsStoreTest, GroupsExistOnlyWithContent)
{
    SettingsStore store(Path());
    // A group exists once any value lies below it, so the parent groups count too. A sibling
    // holding nothing does not.
    EXPECT_FALSE(store.GroupExists(QStringLiteral("Initialisation")));
    store.WriteInteger(kGroup, QStringLiteral("x"), 1);
    EXPECT_TRUE(store.GroupExists(QStringLiteral("Initialisation")));
    EXPECT_TRUE(store.GroupExists(QStringLiteral("Initialisation/Vorlex")));
    EXPECT_TRUE(store.GroupExists(kGroup));
    EXPECT_FALSE(store.GroupExists(QStringLiteral("Initialisation/Other")));
}

TEST_F(SettingsStoreTest, TheUserStoreCanBeRedirected)
{
    // RedirectUserStores is static, so it moves the file of every default-constructed store made
    // afterwards into a fixed subfolder of the given folder.
    SettingsStore::RedirectUserStores(m_dir.path());
    {
        SettingsStore store;
        EXPECT_EQ(store.FileName(), m_dir.filePath(QStringLiteral("OSKA Dazurezurir/Kytral.ini")));
        store.WriteInteger(kGroup, QStringLiteral("x"), 3);
        ASSERT_EQ(store.Flush(), QString());
    }
    EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("OSKA Dazurezurir/Kytral.ini"))));
}

TEST_F(SettingsStoreTest, AFileThatCannotBeWrittenIsReported)
{
    QFile blocker(m_dir.filePath(QStringLiteral("plain-file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The parent of this path is a plain file, so the settings file cannot be created and Flush
    // must return error text.
    SettingsStore store(m_dir.filePath(QStringLiteral("plain-file/settings.ini")));
    store.WriteInteger(kGroup, QStringLiteral("x"), 1);
    EXPECT_FALSE(store.Flush().isEmpty());
}

TEST(SettingsName, EscapesOnlyWhatTheStoreWouldTakeApart)
{
    // Only slash, backslash and percent are escaped, as upper-case %XX. Unescaping also takes
    // lower-case hex and leaves a "%" without two hex digits as it is.
    EXPECT_EQ(EscapeSettingName(QStringLiteral("M (mV/V)")), QStringLiteral("M (mV%2FV)"));
    EXPECT_EQ(EscapeSettingName(QStringLiteral("a\\b%")), QStringLiteral("a%5Cb%25"));
    EXPECT_EQ(UnescapeSettingName(QStringLiteral("a%5Cb%25%2f")), QStringLiteral("a\\b%/"));
    EXPECT_EQ(UnescapeSettingName(QStringLiteral("50%")), QStringLiteral("50%"));
}

TEST_F(SettingsStoreTest, AFileTooLargeToBeOursIsNotReadNorOverwritten)
{
    // The limit itself is accepted and one byte more is refused.
    for (const qint64 size : {SettingsStore::kMaxFileBytes, SettingsStore::kMaxFileBytes + 1}) {
        const QString path = m_dir.filePath(QStringLiteral("Kytral-%1.ini").arg(size));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            const QByteArray text("[Initialisation]\nVorlex\\Sub\\x=7\n;");
            // The length works out to exactly size bytes: the text, which ends in a ';' comment,
            // then size - text.size() - 1 blanks, then a newline.
            file.write(text + QByteArray(size - text.size() - 1, ' ') + '\n');
        }
        const bool tooLarge = size > SettingsStore::kMaxFileBytes;
        SettingsStore store(path);
        int x = 1;
        EXPECT_EQ(store.ReadInteger(kGroup, QStringLiteral("x"), x), !tooLarge) << size;
        EXPECT_EQ(x, tooLarge ? 1 : 7) << size;
        EXPECT_EQ(store.FileName(), path);
        if (tooLarge) {
            ASSERT_EQ(store.Problems().size(), 1);
            EXPECT_TRUE(store.Problems()[0].contains(QStringLiteral("larger than 4 MB"))) << store.Problems()[0].toStdString();
            // Flush still reports success for the oversized file, but its size must stay the same,
            // so nothing was written over it.
            store.WriteInteger(kGroup, QStringLiteral("x"), 3);
            EXPECT_EQ(store.Flush(), QString());
            EXPECT_EQ(QFileInfo(path).size(), size) << "left as it was";
        }
    }
}
