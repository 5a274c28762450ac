/*
 * Tests ExportArrayChoices and ExportArrayCode. ExportArrayChoices names array codes 0, 1 and 2
 * when they occur in kept rows, each name once and in a fixed order whatever the record order. It
 * ignores rows that are not kept and any other codes. ExportArrayCode maps a name back to its code
 * and matches its case exactly.
 */
#include "exports/ExportArrayChoice.h"

#include "common/TKytralVorlex.h"

#include "tests/support/KeepList.h"

#include <gtest/gtest.h>

TEST(ExportArrayChoice, NamesOfTheKeptSupportedArraysInFixedOrder)
{
    const struct {
        const char* what;
        std::vector<int> arrays;
        std::vector<bool> kept;
        QStringList names;
    } cases[] = {
        {"all three, listed in the fixed order", {2, 0, 1, 2}, {true, true, true, true},
         {"Dipole dipole", "Pole dipole", "Pole pole"}},
        {"an ignored row does not count", {0, 1}, {true, false}, {"Dipole dipole"}},
        {"no supported array", {7, 11, 3}, {true, true, true}, {}},
        {"nothing kept", {0, 1, 2}, {false, false, false}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TKytralVorlex data;
        TRowKeepList rows;
        for (std::size_t i = 0; i < c.arrays.size(); ++i) {
            // Each record gets the case's array code, cast to int16_t.
            data.AppendRecord()->ElArray = int16_t(c.arrays[i]);
            // One keep entry per record, with the case's kept flag.
            rows.push_back({c.kept[i], {}});
        }
        EXPECT_EQ(ExportArrayChoices(data, rows), c.names);
    }
}

TEST(ExportArrayChoice, NameBackToCode)
{
    EXPECT_EQ(ExportArrayCode(QStringLiteral("Dipole dipole")), 0);
    EXPECT_EQ(ExportArrayCode(QStringLiteral("Pole dipole")), 1);
    EXPECT_EQ(ExportArrayCode(QStringLiteral("Pole pole")), 2);
    EXPECT_EQ(ExportArrayCode(QStringLiteral("Wenner")), std::nullopt);
    // Differs from "Pole pole" only in letter case, and gives no code.
    EXPECT_EQ(ExportArrayCode(QStringLiteral("pole pole")), std::nullopt);
    EXPECT_EQ(ExportArrayCode(QString()), std::nullopt);
}
