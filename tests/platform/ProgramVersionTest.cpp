/*
 * Tests for the version and system texts. VersionText writes "V" and each part padded to two
 * digits, never cutting a longer part. ProgramVersion compares major, then minor, then release.
 * WindowsVersionText maps major and minor numbers to names, and CommentLines splits text into
 * lines. Two checks read the program's own ProgramVersionBlock, so they fix its version at 4.2.8
 * and its comments at two lines.
 */
#include "platform/ProgramVersion.h"

#include <gtest/gtest.h>

TEST(ProgramVersion, VersionTextHasTwoDigitsAPart)
{
    const struct {
        ProgramVersion version;
        const char* text;
    } cases[] = {
        {{4, 2, 8}, "V04.02.08"},
        {{0, 0, 0}, "V00.00.00"},
        {{10, 11, 99}, "V10.11.99"},
        {{4, 3, 100}, "V04.03.100"},
    };
    // A release of 100 keeps all three digits: padding only adds zeros.
    for (const auto& c : cases)
        EXPECT_EQ(VersionText(c.version), QLatin1String(c.text));
    EXPECT_EQ(VersionText(ProgramVersionBlock().version), QStringLiteral("V04.02.08"));
}

TEST(ProgramVersion, VersionsCompareByMajorMinorRelease)
{
    const ProgramVersion own{4, 2, 8};
    EXPECT_TRUE((ProgramVersion{4, 2, 9} > own));
    EXPECT_TRUE((ProgramVersion{4, 3, 0} > own));
    EXPECT_TRUE((ProgramVersion{5, 0, 0} > own));
    EXPECT_FALSE((ProgramVersion{4, 2, 8} > own));
    EXPECT_FALSE((ProgramVersion{4, 1, 99} > own));
    // 3.99.99 is still smaller: a higher minor or release cannot outweigh a lower major.
    EXPECT_FALSE((ProgramVersion{3, 99, 99} > own));
}

TEST(ProgramVersion, WindowsTable)
{
    const struct {
        int major, minor;
        const char* text;
    } cases[] = {
        {3, 10, "Windows 98"},          {4, 0, "Windows 98"},
        {4, 90, "Windows 98"},          {5, 0, "Windows XP / Windows 2000"},
        {5, 1, "Windows XP / Windows 2000"}, {6, 0, "Windows Vista"},
        {6, 1, "Windows Seven"},        {6, 2, "Windows"},
        {6, 3, "Windows"},              {10, 0, "Windows"},
    };
    // Everything up to 4.90 is the same name, 5.x shares one name, and from 6.2 on only the plain
    // word is given.
    for (const auto& c : cases)
        EXPECT_EQ(WindowsVersionText(c.major, c.minor), QLatin1String(c.text)) << c.major << "." << c.minor;
    // Only checked for being non-empty, since it depends on the machine running the test.
    EXPECT_FALSE(OperatingSystemText().isEmpty());
}

TEST(ProgramVersion, CommentsGiveOneLineAPart)
{
    EXPECT_EQ(CommentLines(QStringLiteral("first\nsecond\nthird")),
              (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}));
    EXPECT_EQ(CommentLines(QStringLiteral("one")), QStringList{QStringLiteral("one")});
    // An empty string gives no lines at all, not one empty line.
    EXPECT_TRUE(CommentLines(QString()).isEmpty());
    EXPECT_EQ(CommentLines(ProgramVersionBlock().comments).size(), 2);
}
