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
    for (const auto& c : cases)
        EXPECT_EQ(SafeFileName(c.name), c.expected) << c.name.toStdString();
}
