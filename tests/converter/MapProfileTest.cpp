/*
 * Checks map profiles, which store an array code and a destination code for each input column. A
 * profile is written with SaveMapProfile and read back either from bytes through ApplyMapProfile
 * or from a file through LoadMapProfile. Reading sets the entries it holds on a ColumnMapping and
 * returns the array code, or nothing when the profile is refused.
 */
#include "converter/ConverterInput.h"
#include "converter/KeyedTextReader.h"
#include "converter/MapProfile.h"
#include "tests/support/ScriptedInteraction.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The file is one array byte followed by all 256 entries, in column order.
TEST(MapProfile, SavesTheArrayAndEveryEntry)
{
    TColumnMap map{};
    map[0] = 5;
    map[3] = 79;
    map[255] = 12;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("west.map"));
    SaveMapProfile(path, 7, map);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_EQ(bytes.size(), 257);
    EXPECT_EQ(bytes[0], 7);
    for (int k = 0; k < kMaxInputColumns; ++k)
        EXPECT_EQ(uint8_t(bytes[1 + k]), map[std::size_t(k)]) << k;
}

// Entries start at 9, so any column that the profile leaves out shows 9. A short profile sets only
// the columns it holds. An entry of 80 (0x50) or more reads as 0, while 79 is kept. An array byte
// of 15, or an empty file, is refused and leaves every entry as it was.
TEST(MapProfile, SetsWhatAProfileHoldsOrRefusesIt)
{
    const struct {
        const char* name;
        QByteArray bytes;
        std::optional<int> arrayCode;
        std::vector<int> firstEntries;  // of columns 0 to 10, each 9 before
    } cases[] = {
        {"a short profile", QByteArray("\x03\x01\x02\x03\x04\x05\x06\x07\x08\x09", 10), 3,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9}},
        {"a code above 79 reads as 0", QByteArray("\x0e\x50\x4f\xff", 4), 14, {0, 79, 0, 9, 9, 9, 9, 9, 9, 9, 9}},
        {"no converter array", QByteArray("\x0f\x01", 2), std::nullopt, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}},
        {"an empty file", QByteArray(), std::nullopt, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ColumnMapping mapping;
        for (int k = 0; k < kMaxInputColumns; ++k)
            mapping.SetEntry(k, 9);
        ScriptedInteraction ui;
        if (!c.arrayCode)
            ui.Expect(InvalidFileText());
        EXPECT_EQ(ApplyMapProfile(c.bytes, mapping, ui), c.arrayCode);
        std::vector<int> entries;
        for (int k = 0; k < 11; ++k)
            entries.push_back(mapping.Entry(k));
        EXPECT_EQ(entries, c.firstEntries);
        EXPECT_EQ(mapping.Entry(255), 9);
    }
}

// The test expects the loaded entries to survive Clear and to be used when the keyed file is
// auto-mapped: columns 0 and 2 take 9 and 10, "M" gets 7 by its name, and "Foo" stays unchecked.
TEST(MapProfile, AppliesToAKeyedFileOpenedAfterwards)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("keyed.map"));
    TColumnMap map{};
    map[0] = 9;
    map[2] = 10;
    SaveMapProfile(path, 6, map);

    ColumnMapping mapping;
    ScriptedInteraction ui;
    EXPECT_EQ(LoadMapProfile(path, mapping, ui), 6);
    mapping.Clear();
    const std::optional<KeyedColumns> keyed = ReadKeyedText(QStringLiteral("#1 Rho = 1 Foo = 2 Bar = 3 M = 4"), ui);
    ASSERT_TRUE(keyed.has_value());
    mapping.SetColumns(keyed->columnTexts, keyed->fieldNames);
    mapping.AutoMap(InputKind::KeyedText);
    std::vector<bool> checked;
    for (int k = 0; k < mapping.ColumnCount(); ++k)
        checked.push_back(mapping.IsChecked(k));
    EXPECT_EQ(checked, (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(mapping.Entry(0), 9);
    EXPECT_EQ(mapping.Entry(2), 10);
    EXPECT_EQ(mapping.Entry(3), 7);

    ui.Expect(QStringLiteral("Cannot open file"));
    EXPECT_FALSE(LoadMapProfile(folder.filePath(QStringLiteral("missing.map")), mapping, ui).has_value());
}

}  // namespace
