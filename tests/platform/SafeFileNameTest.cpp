/*
 * Tests for two file-name guards. SafeFileName rewrites a name so it stays inside its folder.
 * IsPlainFileName accepts only a name that can be used as it stands.
 */
#include "platform/SafeFileName.h"

#include <gtest/gtest.h>

TEST(SafeFileName, KeepsNamesInsideTheirFolder)
{
    const struct {
        QString name, expected;
    } cases[] = {
        {QStringLiteral("Line1"), QStringLiteral("Line1")},
        {QStringLiteral("../x"), QStringLiteral(".._x")},
        {QStringLiteral("a\\b:c"), QStringLiteral("a_b_c")},
        {QStringLiteral(".."), QStringLiteral("_")},
        {QStringLiteral("."), QStringLiteral("_")},
        {QStringLiteral("..."), QStringLiteral("_")},
        {QStringLiteral("tab\there\x01"), QStringLiteral("tab_here_")},
        {QStringLiteral("/etc/passwd"), QStringLiteral("_etc_passwd")},
        {QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("Profil \u00E9t\u00E9"), QStringLiteral("Profil \u00E9t\u00E9")},
    };
    // Slashes, backslashes, colons and control characters each become "_". A name made only of
    // dots becomes a single "_", while dots followed by other text stay (".." in "../x" survives
    // as ".._x"). Accented letters and the empty name pass unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(SafeFileName(c.name), c.expected) << c.name.toStdString();
}

TEST(SafeFileName, PlainFileNamesOnly)
{
    const struct {
        QString name;
        bool plain;
    } cases[] = {
        {QStringLiteral("L1_0001.iab"), true},
        {QStringLiteral("Profil \u00E9t\u00E9.vmn"), true},
        {QStringLiteral("..x.iab"), true},
        {QStringLiteral(""), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("../x.iab"), false},
        {QStringLiteral("sub/x.iab"), false},
        {QStringLiteral("sub\\x.iab"), false},
        {QStringLiteral("C:x.iab"), false},
        {QStringLiteral("a\" -c \"b.iab"), false},
        {QStringLiteral("x|y.iab"), false},
        {QStringLiteral("x*.iab"), false},
        {QStringLiteral("x\n.iab"), false},
    };
    // Unlike SafeFileName, the empty name is refused here. Quotes, pipes, wildcards, newlines,
    // colons and both slashes are refused. A name starting with two dots but going on is accepted.
    for (const auto& c : cases)
        EXPECT_EQ(IsPlainFileName(c.name), c.plain) << c.name.toStdString();
}
