/*
 * Checks the reader for keyed text, where records begin at markers such as "#1" and hold "name =
 * value" fields. ReadKeyedText lists the first record's fields as column texts and names, with a
 * memo of that record. ReadKeyedRecords passes each record's values, in field order, to a
 * callback. A malformed marker is refused with the invalid-file message.
 */
#include "converter/ConverterInput.h"
#include "converter/KeyedTextReader.h"
#include "tests/support/ScriptedInteraction.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

// An empty columnTexts means the file is expected to be refused.
struct ListingCase {
    const char* name;
    QString text;
    QStringList columnTexts;  // none listed: the file is refused
    QStringList fieldNames;
};

// A marker is "#" followed by a digit or a dash; "#L" begins a name instead. A record runs up to
// the next "#" that is not followed by "L". The name is the last word before "=", and each column
// text is rebuilt as "name = value". A marker, or the end of the text, found while a name is
// sought refuses the file, and so does a text with no record or no field.
TEST(KeyedText, ListsTheFieldsOfTheFirstRecordOrRefusesTheFile)
{
    const ListingCase cases[] = {
        {"fields up to the next record", "#1 Spa.1 = 0 Spa.2 = 5 Rho = 12.3\r\n#2 Spa.1 = 1",
         {"Spa.1 = 0", "Spa.2 = 5", "Rho = 12.3"}, {"Spa.1", "Spa.2", "Rho"}},
        {"#L begins a name", "#1 #Lvl = 2\n Rho = 5\n#2 #Lvl = 3", {"#Lvl = 2", "Rho = 5"}, {"#Lvl", "Rho"}},
        {"a long value read whole", "#1 Rho = -1.2345678901234e-05", {"Rho = -1.2345678901234e-05"}, {"Rho"}},
        {"the name is the last word before =", "#1 Reading 12: Rho=5\tM =3", {"Rho = 5", "M = 3"}, {"Rho", "M"}},
        {"text before the first record", "Survey west\n#x note\n#3 V = 1", {"V = 1"}, {"V"}},
        {"a record ends at # not before L", "#1 V = 1 #end I = 2", {"V = 1"}, {"V"}},
        {"a record marker where a name is sought", "#1 Spa.1 = 0 Spa.2 #2 = 5", {}, {}},
        {"a dash marker where a name is sought", "#1 Spa.1 = 0 Spa.2 #-1", {}, {}},
        {"ending right after #", "#1 Rho = 5 #", {}, {}},
        {"ending right after # while a name is sought", "#1 Rho #", {}, {}},
        {"no record", "Rho = 5\n#A M = 2", {}, {}},
        {"a record without a field", "#1 nothing here\n", {}, {}},
    };
    for (const ListingCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedInteraction ui;
        if (c.columnTexts.isEmpty())
            ui.Expect(InvalidFileText());
        const std::optional<KeyedColumns> columns = ReadKeyedText(c.text, ui);
        if (c.columnTexts.isEmpty()) {
            EXPECT_FALSE(columns.has_value());
            continue;
        }
        ASSERT_TRUE(columns.has_value());
        EXPECT_EQ(columns->columnTexts, c.columnTexts);
        EXPECT_EQ(columns->fieldNames, c.fieldNames);
    }
}

// The memo is the first record from its marker up to the next one. Leading blanks are kept, and
// both "\r\n" and a lone "\r" become "\n".
TEST(KeyedText, ShowsTheFirstRecordAsItStands)
{
    ScriptedInteraction ui;
    const std::optional<KeyedColumns> columns =
        ReadKeyedText(QStringLiteral("Header\r\n#1 Rho = 5\r\n  M = 2\r#2 Rho = 6\r\n"), ui);
    ASSERT_TRUE(columns.has_value());
    EXPECT_EQ(columns->memo, QStringLiteral("#1 Rho = 5\n  M = 2\n"));
}

// Of 300 fields, the first 256 are listed, so the last one kept is F255.
TEST(KeyedText, ListsAtMost256Fields)
{
    QString text = QStringLiteral("#1");
    for (int k = 0; k < 300; ++k)
        text += QStringLiteral(" F%1 = %1").arg(k);
    ScriptedInteraction ui;
    const std::optional<KeyedColumns> columns = ReadKeyedText(text, ui);
    ASSERT_TRUE(columns.has_value());
    ASSERT_EQ(columns->fieldNames.size(), kMaxInputColumns);
    EXPECT_EQ(columns->columnTexts.back(), QStringLiteral("F255 = 255"));
}

using Records = std::vector<QStringList>;

struct RecordsCase {
    const char* name;
    QString text;
    std::optional<Records> records;  // nothing: the file is refused
};

// Only one trailing "%" is taken off, so "7%%" gives "7%". A missing value gives an empty string.
// Unlike the listing, a text with no record is accepted and gives no records.
TEST(KeyedText, ReadsTheValuesOfEveryRecord)
{
    const RecordsCase cases[] = {
        {"values in field order, a final % taken off", "#1 Rho = 12.5% M = 3\n#2 Rho = 4\n#-1 Rho = 7%%",
         Records{{"12.5", "3"}, {"4"}, {"7%"}}},
        {"#L inside a record", "#1 #Lvl = 1 Rho = 2\n#2 #Lvl = 3 Rho = 4\n", Records{{"1", "2"}, {"3", "4"}}},
        {"text between records", "#1 V = 1\n#note\n#2 V = 2", Records{{"1"}, {"2"}}},
        {"an empty value at the end", "#1 V = 1 I =", Records{{"1", ""}}},
        {"no record at all", "nothing", Records{}},
        {"a record marker where a name is sought", "#1 V = 1\n#2 V #3 = 2", std::nullopt},
        {"ending right after #", "#1 V = 1\n#", std::nullopt},
    };
    for (const RecordsCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedInteraction ui;
        if (!c.records)
            ui.Expect(InvalidFileText());
        Records records;
        // Each value is turned into a QString at once, since the views are read only while the
        // callback runs.
        const bool read = ReadKeyedRecords(c.text, ui, [&](std::span<const QStringView> values) {
            QStringList texts;
            for (QStringView value : values)
                texts.append(value.toString());
            records.push_back(texts);
        });
        EXPECT_EQ(read, c.records.has_value());
        if (c.records) {
            EXPECT_EQ(records, *c.records);
        }
    }
}

}  // namespace
