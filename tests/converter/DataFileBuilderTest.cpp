/*
 * Checks how mapped CSV and keyed-text input becomes the binary data image of a ConverterDataSet.
 * The Converter fixture reads text into columns, applies a column-to-code map and converts. It
 * then reads back the records, the counts of fields that could not be read as numbers, and the
 * image bytes. Each conversion replaces the records of the one before it, so cases can reuse a
 * single fixture. Other tests cover the record limit, the Cole-Cole extension, the question asked
 * before converting keyed text with the mixed array, and saving the image to a file.
 */
#include "converter/ConverterDataSet.h"
#include "converter/CsvReader.h"
#include "converter/DataFileBuilder.h"
#include "converter/KeyedTextReader.h"
#include "platform/DateTime.h"
#include "tests/support/ScriptedInteraction.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <map>

namespace {

using Codes = std::map<int, int>;

// Columns that are not listed stay 0 in the value-initialized map.
TColumnMap MapOf(const Codes& codes)
{
    TColumnMap map{};
    for (const auto& [column, code] : codes)
        map[std::size_t(column)] = code;
    return map;
}

// A converter's data set whose messages go to a scripted interaction.
class Converter : public testing::Test {
protected:
    // Only the interaction service is set; the two other services are left null.
    Converter() { data.SetServices({&ui, nullptr, nullptr}); }

    // If the text is refused, the failed expectation is reported and empty counts are returned, so
    // the caller goes on without a crash.
    ConversionCounts Csv(const QByteArray& text, const Codes& codes, int arrayCode = 4)
    {
        const std::optional<CsvColumns> csv = ReadCsvColumns(text, ui);
        EXPECT_TRUE(csv.has_value());
        return csv ? CreateFromCsv(data, *csv, MapOf(codes), arrayCode) : ConversionCounts{};
    }

    std::optional<ConversionCounts> Keyed(const QString& text, const Codes& codes, int arrayCode = 4)
    {
        return CreateFromKeyedText(data, text, MapOf(codes), arrayCode);
    }

    const TQuintMesure& Row(int row) const { return *data.Record(row); }

    ScriptedInteraction ui;
    ConverterDataSet data;
};

// El-array is no column, so column 0 is xA and column 1 is Rho. Record numbers start at 1. A CSV
// record carries HasXyz 1, while a keyed-text record carries 0. With no channel field, the low
// status byte is 0x10.
TEST_F(Converter, BuildsARecordOfEachCsvDataLine)
{
    const ConversionCounts counts = Csv("#,El-array,xA(m),Rho (Ohm.m)\r\n1,Dipole Dipole,2.5,100\r\n", {{0, 1}, {1, 5}});
    EXPECT_EQ(counts.records, 1);
    const TQuintMesure& r = Row(0);
    EXPECT_EQ(r.xA, 2.5f);
    EXPECT_EQ(r.Rho, 100.0f);
    EXPECT_EQ(r.ElArray, 4);
    EXPECT_EQ(r.Kind, 3);
    EXPECT_EQ(r.Status.RecordNumber(), 1);
    EXPECT_EQ(r.HasXyz, 1);
    EXPECT_EQ(r.Ignored, 0);
    EXPECT_EQ(uint8_t(r.Status.Word() & 0xFF), 0x10);
}

// Header "#,Stack,Field" makes column 1 the field under test. Channels are stored one lower: "3"
// is kept as 2 beside the fixed 0x10, which gives 0x12. Overload and gap filler take only the
// lowest bit, so "3" sets overload and "2" leaves the gap filler clear. A blank inside a name
// becomes a no-break byte, and a name is zero-padded or cut to 12 bytes. 1e300 overflows to float
// infinity; an unreadable date is stored as 0.
TEST_F(Converter, StoresEachKindOfField)
{
    const struct {
        const char* name;
        int code;
        QByteArray field;
        std::function<bool(const TQuintMesure&)> holds;
    } cases[] = {
        {"channel 1", 57, "1", [](const TQuintMesure& r) { return r.Status.Channel() == 0; }},
        {"channel 16", 57, "16", [](const TQuintMesure& r) { return r.Status.Channel() == 15; }},
        {"channel byte beside the fixed nibble", 57, "3",
         [](const TQuintMesure& r) { return (r.Status.Word() & 0xFF) == 0x12; }},
        {"overload from the lowest bit", 58, "3", [](const TQuintMesure& r) { return r.Status.Overload(); }},
        {"gap filler from the lowest bit", 71, "2", [](const TQuintMesure& r) { return !r.Status.GapFiller(); }},
        {"synch", 72, "1", [](const TQuintMesure& r) { return r.Status.Synch(); }},
        {"IP window 20", 31, "4.5", [](const TQuintMesure& r) { return r.Mi[19] == 4.5f; }},
        {"window time 1", 33, "20", [](const TQuintMesure& r) { return r.TM[0] == 20.0f; }},
        {"temperature", 69, "-3.5", [](const TQuintMesure& r) { return r.Temperature == -3.5f; }},
        {"Vab", 76, "400", [](const TQuintMesure& r) { return r.Vab == 400.0f; }},
        {"a name with a blank", 79, "Line 1",
         [](const TQuintMesure& r) { return std::memcmp(r.Name, "Line\xA0" "1\0\0\0\0\0\0", 12) == 0; }},
        {"a long name fills 12 bytes", 79, "ABCDEFGHIJKLMN",
         [](const TQuintMesure& r) { return std::memcmp(r.Name, "ABCDEFGHIJKL", 12) == 0; }},
        {"a number beyond a float", 5, "1e300",
         [](const TQuintMesure& r) { return r.Rho == std::numeric_limits<float>::infinity(); }},
        {"a date that is none", 70, "garbage", [](const TQuintMesure& r) { return r.DateTime == 0.0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Csv("#,Stack,Field\n1,1," + c.field + "\n", {{1, c.code}});
        EXPECT_TRUE(c.holds(Row(0)));
    }
}

// The whole record is compared byte for byte, so mapping codes 77 or 78 must not change even one
// byte of it.
TEST_F(Converter, LeavesNoTraceOfDerivedQuantities)
{
    for (const int derived : {77, 78}) {
        Csv("#,Rho,Pab\n1,100,55\n", {{0, 5}});
        const TQuintMesure without = Row(0);
        Csv("#,Rho,Pab\n1,100,55\n", {{0, 5}, {1, derived}});
        EXPECT_EQ(std::memcmp(&without, &Row(0), sizeof(TQuintMesure)), 0) << derived;
    }
}

// The date text is made with the system locale's own format, so the test holds in any region; the
// leading mark checks that it does not spoil field 0.
TEST_F(Converter, ReadsRegionalDates)
{
    const QLocale locale = QLocale::system();
    const QDateTime when(QDate(2026, 12, 17), QTime(10, 5, 30));
    const QByteArray text = locale.toString(when, DateTime::DateAndLongTimeFormat(locale)).toUtf8();
    Csv("\xEF\xBB\xBF#;Date\n1;" + text + "\n", {{0, 70}});
    EXPECT_EQ(Row(0).DateTime, DateTime::FromQDateTime(when)) << text.toStdString();
}

// A decimal comma is read in semicolon and tab lines, and a point is read in every kind of line,
// with no field counted as unread.
TEST_F(Converter, ReadsNumbersRegionallyAndDecimalCommasOfSemicolonAndTabLines)
{
    const struct {
        const char* name;
        QByteArray text;
        float rho;
    } cases[] = {
        {"semicolon line", "#;Rho\n1;12,5\n", 12.5f},
        {"tab line", "#\tRho\n1\t12,5\n", 12.5f},
        {"point in a semicolon line", "#;Rho\n1;12.5\n", 12.5f},
        {"point in a comma line", "#,Rho\n1,12.5\n", 12.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Csv(c.text, {{0, 5}}).unreadNumbers, 0);
        EXPECT_EQ(Row(0).Rho, c.rho);
    }
}

// Only "abc" counts as unread. The empty M field, the missing Name of the short second line and
// the trailing empty line, which still makes record 3, are not counted.
TEST_F(Converter, CountsFieldsThatAreNoNumbers)
{
    const ConversionCounts counts = Csv("#,Rho,M,V,Name\n1,abc,,7\n2,3,4\n\n", {{0, 5}, {1, 7}, {2, 9}, {3, 79}});
    EXPECT_EQ(counts.records, 3);
    EXPECT_EQ(counts.unreadNumbers, 1);
    EXPECT_EQ(Row(0).Rho, 0.0f);
    EXPECT_EQ(Row(0).Vp, 7.0f);
    EXPECT_EQ(Row(2).Rho, 0.0f);
    EXPECT_EQ(Row(2).Status.RecordNumber(), 3);
}

// For keyed text the test expects code 70 (date) and code 67 to be ignored, and codes 5 and 66 to
// be applied. The date "x" is therefore not counted as unread, and "12.5%" loses its percent sign.
TEST_F(Converter, AppliesOnlyTheSpacingAndValueCodesToKeyedText)
{
    const std::optional<ConversionCounts> counts =
        Keyed(QStringLiteral("#1 Date = 17.12.2026 Rho = 12.5% Tx = 12 zN = 3\n#2 Date = x Rho = 4"),
              {{0, 70}, {1, 5}, {2, 67}, {3, 66}});
    ASSERT_TRUE(counts.has_value());
    EXPECT_EQ(counts->records, 2);
    EXPECT_EQ(counts->unreadNumbers, 0);
    EXPECT_EQ(Row(0).DateTime, 0.0);
    EXPECT_EQ(Row(0).Rho, 12.5f);
    EXPECT_EQ(Row(0).TxBat, 0.0f);
    EXPECT_EQ(Row(0).zN, 3.0f);
    EXPECT_EQ(Row(0).HasXyz, 0);
    EXPECT_EQ(Row(1).Status.RecordNumber(), 2);
}

// 1941 is a 5-byte lead, a 1024-byte comment that starts "Created at " at offset 5 and ends in a
// zero byte, and 3 records of 304 bytes.
TEST_F(Converter, WritesTheImageOfTheRecords)
{
    ASSERT_TRUE(Keyed(QStringLiteral("#1 Rho = 1\n#2 Rho = 2\n#3 Rho = 3\n"), {{0, 5}}).has_value());
    const QByteArray image = data.FStream.Bytes();
    EXPECT_EQ(image.size(), 1941);
    EXPECT_EQ(image.left(5), QByteArray("\x02\x00\x00\x80\x09", 5));
    EXPECT_TRUE(data.CommentText().startsWith(QStringLiteral("Created at ")));
    EXPECT_EQ(image.mid(5, 11), QByteArray("Created at "));
    EXPECT_EQ(image.at(4 + 1 + 1023), '\0');
}

// The shorter second input must leave exactly 50 records and no bytes from the first 100.
TEST_F(Converter, ConvertsOnlyTheLatestInput)
{
    QByteArray hundred = "#,Rho\n";
    for (int i = 0; i < 100; ++i)
        hundred += QByteArray::number(i) + ",5\n";
    Csv(hundred, {{0, 5}});
    EXPECT_EQ(data.RecordCount(), 100);
    Csv(hundred.left(hundred.indexOf("50,5\n")), {{0, 5}});
    EXPECT_EQ(data.RecordCount(), 50);
    EXPECT_EQ(data.FStream.Size(), TKytral::kHeaderSize + 50 * 304);
}

// One line more than kMaxRecords is given; the warning is shown and the last line is dropped, so
// the last kept Rho equals its index.
TEST_F(Converter, KeepsTheFirst64000RecordsAndWarns)
{
    QByteArray text = "#,Rho\n";
    text.reserve(64001 * 10);
    for (int i = 0; i <= TKytral::kMaxRecords; ++i)
        text += "1," + QByteArray::number(i) + '\n';
    ui.Expect(QStringLiteral("64000 data points max kept"));
    const ConversionCounts counts = Csv(text, {{0, 5}});
    EXPECT_EQ(counts.records, TKytral::kMaxRecords);
    EXPECT_EQ(Row(TKytral::kMaxRecords - 1).Rho, float(TKytral::kMaxRecords - 1));
}

// With every Cole-Cole value zero, the image keeps the standard lead bytes and has no bytes beyond
// the records. Once any value is set, the reader sees the Cole-Cole bit and one entry per record,
// and an all-zero row still reads as an empty entry.
TEST_F(Converter, CarriesColeColeValuesThatTheMainProgramReads)
{
    Csv("#,Rho,Tau,M,rms\n1,10,0,0,0\n", {{0, 5}, {1, 73}, {2, 74}, {3, 75}});
    EXPECT_EQ(data.FStream.Bytes().left(4), QByteArray("\x02\x00\x00\x80", 4));
    EXPECT_EQ(data.FStream.Size(), TKytral::kHeaderSize + 304);

    Csv("#,Rho,Tau,M,rms\n1,10,0.5,200,0.01\n2,11,0,0,0\n", {{0, 5}, {1, 73}, {2, 74}, {3, 75}});
    TKytralVorlex reader;
    reader.FStream.Assign(data.FStream.Bytes());
    reader.LoadFromStream();
    EXPECT_EQ(reader.FVersion, DataFileVersion::Standard | DataFileVersion::ColeColeBit);
    ASSERT_EQ(reader.RecordCount(), 2);
    EXPECT_EQ(std::as_const(reader.FColeCole)[0], (TColeColeEntry{0.5f, 200.0f, 0.01f}));
    EXPECT_EQ(std::as_const(reader.FColeCole)[1], TColeColeEntry{});
    EXPECT_EQ(reader.Record(0)->Rho, 10.0f);
}

// Only the mixed array asks, as a warning with Yes/No and No as default; answering No returns
// false. The conversion calls do not ask themselves, so no answer is scripted for them.
TEST_F(Converter, AsksBeforeKeyedTextWithTheMixedArray)
{
    ui.Expect(QStringLiteral("Electrode array specified : 'Mixed / non conventional'\r\n\r\nAre you sure ?"), IdNo);
    EXPECT_FALSE(ConfirmKeyedConversion(ConverterDataSet::kMixedArray, ui));
    const MessageRequest& asked = ui.Shown().back();
    EXPECT_EQ(asked.caption, QStringLiteral("Ledgrin"));
    EXPECT_EQ(asked.icon, MessageIcon::Warning);
    EXPECT_EQ(asked.buttons, MessageButtons::YesNo);
    EXPECT_EQ(asked.defaultButton, IdNo);

    ui.Expect(QStringLiteral("Are you sure ?"), IdYes);
    EXPECT_TRUE(ConfirmKeyedConversion(ConverterDataSet::kMixedArray, ui));
    // Any other array needs no question.
    EXPECT_TRUE(ConfirmKeyedConversion(ElectrodeArray::WennerProfile, ui));
    EXPECT_TRUE(Keyed(QStringLiteral("#1 Rho = 1\n"), {{0, 5}}, ConverterDataSet::kMixedArray).has_value());
    EXPECT_EQ(Row(0).ElArray, ConverterDataSet::kMixedArray);
    // CSV input is converted without a question.
    Csv("#,Rho\n1,5\n", {{0, 5}}, ConverterDataSet::kMixedArray);
    EXPECT_EQ(Row(0).Rho, 5.0f);
}

// A record marker where a field name is sought is refused with "Invalid file" and no counts.
TEST_F(Converter, RefusesKeyedTextWithAMarkerWhereANameIsSought)
{
    ui.Expect(QStringLiteral("Invalid file"));
    EXPECT_FALSE(Keyed(QStringLiteral("#1 Rho = 1\n#2 Rho #3 = 2"), {{0, 5}}).has_value());
}

// Each of "x" and "y" was stored as 0, so the message counts 2; the saved file must equal the
// image in memory byte for byte.
TEST_F(Converter, SavesTheImageAndTellsOfFieldsStoredAs0)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("line 1.bin"));
    const ConversionCounts counts = Csv("#,Rho,M\n1,x,1\n2,y,2\n", {{0, 5}, {1, 7}});
    ui.Expect(QStringLiteral("2 fields could not be read as numbers and were stored as 0."));
    SaveConversion(data, counts, path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), data.FStream.Bytes());
}

}  // namespace
