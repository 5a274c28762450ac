/*
 * Tests the phone-book helpers: DialNumberOf picks the dial string out of an entry's text, and
 * PhoneBookFile reads an older path until a file exists at its own path, writing Latin-1 lines
 * ended by CR LF.
 */
#include "download/PhoneBook.h"
#include "platform/AppError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(PhoneBookTest, DialNumberIsTheRunEndingAtTheLastDigit)
{
    // The result is the run ending at the last ASCII digit, where W and commas stay inside the run
    // and a space ends it: "12 34" gives "34", and text without a digit gives an empty string.
    const struct {
        QString text;
        QString number;
    } cases[] = {
        {"Office 0033,,4567W89 ext", "0033,,4567W89"},
        {"12 34", "34"},
        {"W12", "W12"},
        {"abc", ""},
        {"", ""},
        {"w,,5", "w,,5"},
        {"9", "9"},
        // Only the digits 0-9 count, not other scripts' digits.
        {QString::fromUtf8("12 \u0663\u0664"), "12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(DialNumberOf(c.text), c.number);
    }
}

TEST(PhoneBookTest, OldFileIsReadUntilTheUsersOwnExists)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data/PhoneNum.Dial"));
    const QString oldPath = dir.filePath(QStringLiteral("PhoneNum.Dial"));
    PhoneBookFile file(path, oldPath);
    // Neither file exists yet, so Load returns an empty list.
    EXPECT_TRUE(file.Load().isEmpty());

    QFile old(oldPath);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("Caf\xe9 0033\r\nHome 12\r\n");
    old.close();
    EXPECT_EQ(file.Load(), QStringList({QString::fromUtf8("Café 0033"), "Home 12"}));

    // The data folder did not exist; once Save has written the new path, Load reads that file
    // instead of the old one.
    file.Save({QString::fromUtf8("Bureau 1é"), "Z 9"});
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("Bureau 1\xe9\r\nZ 9\r\n"));
    EXPECT_EQ(file.Load(), QStringList({QString::fromUtf8("Bureau 1é"), "Z 9"}));
    // The old file is left as it was.
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("Caf\xe9 0033\r\nHome 12\r\n"));
}

TEST(PhoneBookTest, ProgramFilesLieInTheDataFolderAndAboveTheProgram)
{
    const PhoneBookFile file = PhoneBookFile::ForProgram(QStringLiteral("/opt/vorlex/bin"));
    EXPECT_TRUE(file.Path().endsWith(QStringLiteral("/VorlexII/PhoneNum.Dial")));
    EXPECT_FALSE(file.Path().startsWith(QStringLiteral("/opt/vorlex")));
    EXPECT_EQ(QDir::cleanPath(file.OldPath()), QStringLiteral("/opt/vorlex/PhoneNum.Dial"));
}
