/*
 * Checks how CSV input is split into fields, how its header, first data line and columns are
 * found, and how an input file is chosen and loaded. SplitCsvLine and BeginsWithNumber are tested
 * on single strings. ReadCsvColumns is then tested on whole files: each result's columns go
 * through ColumnMapping's auto-map so that the destination codes can be compared. Refused files
 * are checked through the one message that ScriptedInteraction records. The loader tests cover the
 * file-size limit and a file that does not exist.
 */
#include "converter/ColumnMapping.h"
#include "converter/ConverterInput.h"
#include "converter/CsvReader.h"
#include "tests/support/ScriptedInteraction.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

const QChar kNbsp(0x00A0);

// Expected fields write no-break spaces as underscores, so "__1" stands for two no-break spaces
// followed by "1"; no expected field here contains a real underscore.
QString Nbsp(const char* text)
{
    return QString::fromUtf8(text).replace(u'_', kNbsp);
}

// The separator is chosen per line: a line with semicolons or tabs keeps its commas as decimal
// commas. Blanks at the start of a field that has text, or inside it, become no-break spaces;
// blanks before a separator or at the line's end are dropped; an empty line gives no fields at
// all.
TEST(CsvSplit, SplitsAtTheLinesOwnSeparator)
{
    const struct {
        const char* name;
        QString line;
        QStringList fields;
    } cases[] = {
        {"semicolons keep decimal commas", "1;0;1;2,5", {"1", "0", "1", "2,5"}},
        {"a semicolon line keeps its tabs", "a;b\tc", {"a", "b\tc"}},
        {"tabs keep decimal commas", "1\t2\t3,5", {"1", "2", "3,5"}},
        {"blank after a comma dropped", "1.5, 2.5", {"1.5", "2.5"}},
        {"quotes hold the separator", "\"a,b\",c", {"a,b", "c"}},
        {"trailing separator gives an empty field", "a,b,", {"a", "b", ""}},
        {"leading blanks become no-break spaces", "  1,2", {Nbsp("__1"), "2"}},
        {"leading blanks before a comma dropped", "  ,2", {"", "2"}},
        {"blanks inside a field become no-break spaces", "#,Rho (Ohm.m)", {"#", Nbsp("Rho_(Ohm.m)")}},
        {"blanks before a separator and at the end dropped", "a b ;c  ", {Nbsp("a_b"), "c"}},
        {"blanks around a tab dropped", "x \t y", {"x", "y"}},
        {"empty line", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitCsvLine(c.line), c.fields);
    }
}

// "12 m" and "0,5" count because only the start of the field is judged; a sign or point alone, or
// an exponent without digits before it, does not.
TEST(CsvSplit, FindsANumberAtAFieldsStart)
{
    const struct {
        const char* field;
        bool number;
    } cases[] = {
        {"2.5", true}, {"-1e3", true}, {".5", true}, {"+.5", true}, {"12 m", true}, {"0,5", true},
        {"m", false},  {"-", false},   {".", false}, {"", false},   {"e5", false},  {"El-array", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(BeginsWithNumber(QString::fromUtf8(c.field)), c.number);
    }
}

struct CsvCase {
    const char* name;
    QByteArray bytes;
    // The message shown; none when the file is read.
    const char* message = nullptr;
    // Zero-based index of the first line that the reader takes as data.
    bool elArray = false;
    int firstDataLine = 0;
    // Texts of the first data line's columns; field 0 is never a column.
    QStringList columnTexts = {};
    // The codes that the automatic mapping gives the columns.
    std::vector<int> codes = {};
};

TEST(CsvReader, ListsColumnsOrRefusesTheFile)
{
    const CsvCase cases[] = {
        {"a title without any separator", "Survey 12\r\n1,2,3\r\n", "Invalid file, please set Comma as spreadsheet separator"},
        {"no number after field 0", "#,a\r\n1,x\r\n", "Invalid file"},
        {"an empty file", "", "Invalid file"},
        {"line 0 already data", "1,El-array,2.5\r\n2,3,4\r\n", nullptr, false, 0, {"El-array", "2.5"}, {0, 0}},
        {"the header's El-array column is no column",
         "#,El-array,xA(m),xB(m),Rho (Ohm.m)\r\n1,Dipole Dipole,2.5,0,100\r\n",
         nullptr, true, 1, {"2.5", "0", "100"}, {1, 2, 5}},
        {"aliases compare exactly", "#,rho,Rho\n1,5,6\n", nullptr, false, 1, {"5", "6"}, {0, 5}},
        {"the first line is the header", "#,Rho\nLine 4,west\n1,7\n", nullptr, false, 2, {"7"}, {5}},
        {"semicolons with decimal commas", "#;El-array;xA(m);Rho (Ohm.m)\r\n1;Wenner PRF;2,5;100,5\r\n", nullptr,
         true, 1, {"2,5", "100,5"}, {1, 5}},
        {"tabs with decimal commas", "#\tM (mV/V)\tSP (mV)\n1\t3,5\t-2\n", nullptr, false, 1, {"3,5", "-2"}, {7, 8}},
        {"degree sign in Windows-1252", "#,Temp. (\xB0" "C)\n1,21\n", nullptr, false, 1, {"21"}, {69}},
        {"degree sign in UTF-8 with its mark", "\xEF\xBB\xBF#,Temp. (\xC2\xB0" "C)\n1,21\n", nullptr, false, 1, {"21"},
         {69}},
        {"a data line shorter than the El-array header", "#,El-array,Rho\n1,x\n2,Pole Pole,5\n", nullptr, true, 2,
         {"5"}, {5}},
    };
    for (const CsvCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedInteraction ui;
        if (c.message)
            ui.Expect(c.message);
        // A refused file must give no result and exactly one message, whose text is compared
        // whole.
        const std::optional<CsvColumns> csv = ReadCsvColumns(c.bytes, ui);
        if (c.message) {
            EXPECT_FALSE(csv.has_value());
            ASSERT_EQ(ui.Shown().size(), 1u);
            EXPECT_EQ(ui.Shown()[0].text, c.message);
            continue;
        }
        ASSERT_TRUE(csv.has_value());
        EXPECT_EQ(csv->elArray, c.elArray);
        EXPECT_EQ(csv->firstDataLine, c.firstDataLine);
        EXPECT_EQ(csv->columnTexts, c.columnTexts);
        // The auto-map codes are read back through a fresh mapping, so these cases also fix what
        // AutoMap gives for CSV header names.
        ColumnMapping mapping;
        mapping.SetColumns(csv->columnTexts, csv->fieldNames);
        mapping.AutoMap(InputKind::Csv);
        std::vector<int> codes;
        for (int k = 0; k < mapping.ColumnCount(); ++k)
            codes.push_back(mapping.Entry(k));
        EXPECT_EQ(codes, c.codes);
    }
}

TEST(CsvReader, ShowsTheLinesUpToTheFirstDataLineAsRead)
{
    ScriptedInteraction ui;
    const std::optional<CsvColumns> csv =
        ReadCsvColumns("#;Rho (Ohm.m)\r\nSite A;  north\r\n1; 2,5\r\n2;3\r\n", ui);
    ASSERT_TRUE(csv.has_value());
    EXPECT_EQ(csv->memo, QStringLiteral("#;Rho (Ohm.m)\nSite A;  north\n1; 2,5"));
    EXPECT_EQ(csv->lines.size(), 4);
    EXPECT_EQ(csv->fieldCount, 2);
    EXPECT_EQ(csv->fieldNames, QStringList{Nbsp("Rho_(Ohm.m)")});
}

// The line has 301 fields. Field 0 is no column, so the 256 kept columns are the values 0 to 255,
// while fieldCount still reports all 301.
TEST(CsvReader, IgnoresColumnsPast256)
{
    QByteArray line = "1";
    for (int k = 0; k < 300; ++k)
        line += "," + QByteArray::number(k);
    ScriptedInteraction ui;
    const std::optional<CsvColumns> csv = ReadCsvColumns(line, ui);
    ASSERT_TRUE(csv.has_value());
    EXPECT_EQ(csv->fieldCount, 301);
    ASSERT_EQ(csv->columnTexts.size(), kMaxInputColumns);
    EXPECT_EQ(csv->columnTexts.back(), QStringLiteral("255"));
}

// Only the text after the last dot counts, in any letter case; "csv" with no dot falls to the
// keyed-text reader.
TEST(ConverterInput, ChoosesTheReaderByTheUpperCasedExtension)
{
    EXPECT_EQ(InputKindOf(QStringLiteral("/data/line 1.csv")), InputKind::Csv);
    EXPECT_EQ(InputKindOf(QStringLiteral("data.Csv")), InputKind::Csv);
    EXPECT_EQ(InputKindOf(QStringLiteral("data.txt")), InputKind::KeyedText);
    EXPECT_EQ(InputKindOf(QStringLiteral("csv")), InputKind::KeyedText);
}

}  // namespace

#include <QFile>
#include <QTemporaryDir>

namespace {

// A file one byte over kMaxInputFileBytes is refused with a size message before it is read, and a
// path that does not exist gives "Cannot open file". The two messages are expected in this order.
TEST(ConverterInput, TellsWhyAFileIsNotRead)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString large = folder.filePath(QStringLiteral("large.csv"));
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(kMaxInputFileBytes + 1));
    }
    ScriptedInteraction ui;
    ui.Expect(QStringLiteral("is larger than 256 MB")).Expect(QStringLiteral("Cannot open file"));
    EXPECT_FALSE(LoadInputFile(large, ui).has_value());
    EXPECT_FALSE(LoadInputFile(folder.filePath(QStringLiteral("missing.csv")), ui).has_value());
}

}  // namespace
