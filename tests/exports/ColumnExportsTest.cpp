/*
 * Tests the text written for each data column and the files built from it. TColumnTexts formats
 * one column under the spreadsheet, column-file or grid rules. ExportSpreadsheet and
 * ColumnFileText build whole files from the shown columns and kept rows, writing them into
 * data.FTextStream. TExportCommands drives the same writers through scripted save dialogs. Names
 * that contain separators, quotes or line ends are read back with python's csv module to show that
 * every line keeps its fields.
 */
#include "common/SpreadsheetExport.h"
#include "exports/ColumnExports.h"

#include "common/TKytral.h"
#include "mainwindow/ColumnCaptions.h"
#include "platform/Cp1252.h"
#include "platform/DateTime.h"
#include "exports/ExportCommands.h"
#include "tests/exports/ExportRows.h"
#include "tests/exports/ExportTestHost.h"
#include "tests/support/KeepList.h"
#include "tests/support/OutsideTool.h"
#include "tests/support/ScriptedDialog.h"
#include "tests/support/SurveyBuilder.h"
#include "tests/support/RegionalText.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using RecordSetter = std::function<void(TQuintMesure& r, TColeColeEntry& cole)>;

// One record set up by the case, the rest of it zero.
class OneRecord {
public:
    // Appends one record and hands it, with the first Cole-Cole entry, to the case's setter. Every
    // field the setter does not touch keeps its default.
    explicit OneRecord(const RecordSetter& set)
    {
        TQuintMesure* r = data.AppendRecord();
        set(*r, data.FColeCole[0]);
    }
    // Always formats record 0, the only one.
    QString Text(const TColumnTexts& texts, int column) const { return texts.Text(data, 0, column); }

    TKytral data;
};

QByteArray Line(const QByteArray& text, int line)
{
    // Splits on LF only, so each line keeps its trailing CR. A line number past the end gives an
    // empty array.
    return text.split('\n').value(line);
}

// The fields of a line of the column files, which never quote.
int FieldCount(const QByteArray& line)
{
    // An empty line counts as one field.
    return int(line.count(',')) + 1;
}

const TColumnTexts& SpreadsheetTexts()
{
    // Built once and shared. It uses regional decimals, so the expected spreadsheet texts are
    // passed through Regional before comparing.
    static const TColumnTexts texts(NumberSeparators::Regional(), TColumnTextRules::Spreadsheet());
    return texts;
}

const TColumnTexts& ColumnFileTexts()
{
    // Point decimals, so the expected column-file texts are compared as they stand.
    static const TColumnTexts texts(NumberSeparators::Point(), TColumnTextRules::ColumnFiles());
    return texts;
}

}  // namespace

// Every column's text as the spreadsheet writes it (regional decimals) and as
// the column files write it (points); a null column-file text means the same.
TEST(ColumnTexts, EachColumnWritesItsValueByItsMask)
{
    // A twelve-byte name, which the case expects back whole.
    const QByteArray twelve = "ABCDEFGHIJKL";
    const struct {
        const char* what;
        int column;
        RecordSetter set;
        const char* spreadsheet;
        const char* columnFile;
    } cases[] = {
        {"x", 1, [](TQuintMesure& r, TColeColeEntry&) { r.xA = 12.5f; }, "12.50", nullptr},
        {"Vp", 9, [](TQuintMesure& r, TColeColeEntry&) { r.Vp = 1.5f; }, "1.500", nullptr},
        {"Time", 11, [](TQuintMesure&, TColeColeEntry&) {}, "0", nullptr},
        {"Rab huge Vab", 65, [](TQuintMesure& r, TColeColeEntry&) { r.Vab = 100000.0f; }, "99999.0", nullptr},
        {"Rab no current", 65, [](TQuintMesure& r, TColeColeEntry&) { r.Vab = 50.0f; }, "0.0", nullptr},
        {"Rab current wins", 65, [](TQuintMesure& r, TColeColeEntry&) { r.Vab = 150000.0f; r.In = 2.0f; }, "75000.0",
         "99999.0"},
        {"Pab", 64, [](TQuintMesure& r, TColeColeEntry&) { r.Vab = 150000.0f; r.In = 2.0f; }, "300", nullptr},
        {"Rab negative current", 65, [](TQuintMesure& r, TColeColeEntry&) { r.Vab = 100.0f; r.In = -4.0f; }, "25.0",
         nullptr},
        {"Pab small", 64, [](TQuintMesure& r, TColeColeEntry&) { r.Vab = 100.0f; r.In = -4.0f; }, "0", nullptr},
        {"Rs-Check", 62, [](TQuintMesure& r, TColeColeEntry&) { r.RsCheck = 2.5f; }, "2.500", "2.50"},
        {"latitude", 66, [](TQuintMesure& r, TColeColeEntry&) { r.Latitude = 4530.25; }, "4530.250000", nullptr},
        {"small latitude", 66, [](TQuintMesure& r, TColeColeEntry&) { r.Latitude = 5.5; }, "05.500000", nullptr},
        {"negative latitude", 66, [](TQuintMesure& r, TColeColeEntry&) { r.Latitude = -5.5; }, "-05.500000", nullptr},
        {"channel 0", 69, [](TQuintMesure&, TColeColeEntry&) {}, "1", nullptr},
        {"channel 15", 69, [](TQuintMesure& r, TColeColeEntry&) { r.Status.SetChannel(15); }, "16", nullptr},
        {"overload", 70, [](TQuintMesure& r, TColeColeEntry&) { r.Status.SetOverload(true); }, "1", nullptr},
        {"gap filler", 75, [](TQuintMesure& r, TColeColeEntry&) { r.Status.SetGapFiller(true); }, "1", nullptr},
        {"synch", 76, [](TQuintMesure&, TColeColeEntry&) {}, "0", nullptr},
        {"array 20", 0, [](TQuintMesure& r, TColeColeEntry&) { r.ElArray = 20; }, "Mixed / non conventional", nullptr},
        {"array -1", 0, [](TQuintMesure& r, TColeColeEntry&) { r.ElArray = -1; }, "Mixed / non conventional", nullptr},
        {"full name", 68, [&](TQuintMesure& r, TColeColeEntry&) { r.SetNameBytes(twelve); }, "ABCDEFGHIJKL", nullptr},
        {"name from NUL", 68, [](TQuintMesure& r, TColeColeEntry&) { r.SetNameBytes(QByteArray("\0AB", 3)); }, "",
         nullptr},
        {"Tau", 77, [](TQuintMesure&, TColeColeEntry& c) { c.Tau = 0.0123f; }, "12.3", nullptr},
        {"no Cole Tau", 77, [](TQuintMesure&, TColeColeEntry&) {}, "0.0", nullptr},
        {"no Cole M", 78, [](TQuintMesure&, TColeColeEntry&) {}, "0.00", nullptr},
        {"no Cole rms", 79, [](TQuintMesure&, TColeColeEntry&) {}, "0.0", nullptr},
    };
    for (const auto& c : cases) {
        const OneRecord record(c.set);
        EXPECT_EQ(record.Text(SpreadsheetTexts(), c.column), Regional(c.spreadsheet)) << c.what;
        // A null column-file text means the same text with a point decimal, so it is taken as
        // Latin-1 without the regional conversion.
        EXPECT_EQ(record.Text(ColumnFileTexts(), c.column), QString::fromLatin1(c.columnFile ? c.columnFile : c.spreadsheet))
            << c.what;
    }
}

TEST(ColumnTexts, DatesAreTheRegionalDateWithAFourDigitYear)
{
    // The seconds and milliseconds are 0.
    const double august = DateTime::Encode({2020, 8, 20, 9, 5, 0, 0});
    const OneRecord zero([](TQuintMesure&, TColeColeEntry&) {});
    const OneRecord dated([&](TQuintMesure& r, TColeColeEntry&) { r.DateTime = august; });

    const QString zeroText = zero.Text(SpreadsheetTexts(), 74);
    EXPECT_TRUE(zeroText.contains(QStringLiteral("1899"))) << zeroText.toStdString();
    EXPECT_TRUE(zeroText.contains(QStringLiteral("30"))) << zeroText.toStdString();
    // Day 0 is midnight of 30 December 1899, and at midnight no time part is written.
    EXPECT_FALSE(zeroText.contains(QLatin1Char(':'))) << "no time at midnight: " << zeroText.toStdString();
    EXPECT_EQ(zeroText, DateTime::DateTimeToStr(0.0));

    const QString datedText = dated.Text(SpreadsheetTexts(), 74);
    EXPECT_TRUE(datedText.contains(QStringLiteral("2020"))) << datedText.toStdString();
    EXPECT_TRUE(datedText.contains(QStringLiteral("05"))) << "the time is written: " << datedText.toStdString();
    // The column-file text for a date matches the spreadsheet text.
    EXPECT_EQ(dated.Text(ColumnFileTexts(), 74), datedText) << "the Aarhus column is the same text";
    // The grid keeps its own "0" for day 0.
    EXPECT_EQ(zero.Text(TColumnTexts(NumberSeparators::Regional(), TColumnTextRules::Grid()), 74), QStringLiteral("0"));
}

namespace {

// Three records with xA of 1.5, 2.5 and 3.5 and Rho of 100.25 in each. Every other field is left
// at its default.
class SpreadsheetFile : public ::testing::Test {
protected:
    SpreadsheetFile()
    {
        for (float x : {1.5f, 2.5f, 3.5f}) {
            TQuintMesure* r = data.AppendRecord();
            r->xA = x;
            r->Rho = 100.25f;
        }
    }

    // Columns 1 (xA) and 5 (Rho) under the given header set.
    static TColumnModel Shown(int set = HeaderSet::Standard)
    {
        std::vector<int> visible(ColumnNumber::kCount, 0);
        // Column 16 is shown as well. It is the third header, "zA (m)", which the marine header
        // set renames.
        visible[1] = visible[5] = visible[16] = 1;
        return ColumnCaptions().Model(visible, set);
    }

    const QByteArray& Export(char separator, const TColumnModel& columns, const TRowKeepList& keep)
    {
        // Each export replaces the stream's text, so repeated calls in one test each see only
        // their own output. The returned reference stays valid only until the next export.
        ExportSpreadsheet(data, separator, keep, columns);
        return data.FTextStream.Bytes();
    }

    TKytral data;
    const TRowKeepList allKept = KeepList({true, true, true});
};

}  // namespace

// Every header and row field is preceded by the separator, so each line starts with it. With a
// space separator, captions that contain spaces are quoted and numbers are not. Four LFs means the
// header plus three rows.
TEST_F(SpreadsheetFile, EveryFieldIsLedByTheSeparator)
{
    const struct {
        char separator;
        const char* header;
        const char* firstRow;
    } cases[] = {
        {';', ";xA(m);Rho (Ohm.m);zA (m)\r", ";1.50;100.25;0.00\r"},
        {'\t', "\txA(m)\tRho (Ohm.m)\tzA (m)\r", "\t1.50\t100.25\t0.00\r"},
        {' ', " xA(m) \"Rho (Ohm.m)\" \"zA (m)\"\r", " 1.50 100.25 0.00\r"},
        // A decimal comma stays a comma: nothing is quoted.
        {',', ",xA(m),Rho (Ohm.m),zA (m)\r", ",1.50,100.25,0.00\r"},
    };
    for (const auto& c : cases) {
        const QByteArray& text = Export(c.separator, Shown(), allKept);
        EXPECT_EQ(Line(text, 0), QByteArray(c.header)) << int(c.separator);
        EXPECT_EQ(QString::fromLatin1(Line(text, 1)), Regional(c.firstRow)) << int(c.separator);
        EXPECT_EQ(text.count('\n'), 4);
    }
}

TEST_F(SpreadsheetFile, LinesFollowTheShownColumnsAndTheKeptRows)
{
    // With no columns every line is a bare CR LF, yet the header and all three rows are still
    // written.
    EXPECT_EQ(Export(';', TColumnModel{}, allKept), QByteArray("\r\n\r\n\r\n\r\n")) << "every column hidden";
    EXPECT_EQ(Export(';', Shown(), KeepList({false, false, false})), QByteArray(";xA(m);Rho (Ohm.m);zA (m)\r\n"));
    const QByteArray kept = Export(';', Shown(), KeepList({false, true, false}));
    EXPECT_EQ(kept.count('\n'), 2);
    EXPECT_EQ(QString::fromLatin1(Line(kept, 1)), Regional(";2.50;100.25;0.00\r"));

    // The marine set renames only the caption of column 16. Everything after the header stays byte
    // for byte the same.
    const QByteArray marine = Export(';', Shown(HeaderSet::Marine), allKept);
    EXPECT_EQ(Line(marine, 0), QByteArray(";xA(m);Rho (Ohm.m);Water column (m)\r"));
    const QByteArray standard = Export(';', Shown(), allKept);
    EXPECT_EQ(marine.mid(marine.indexOf('\n')), standard.mid(standard.indexOf('\n'))) << "the values stay";
}

// A name converted from a CSV field keeps its no-break space as one byte of
// the Windows-1252 text, so it stays one field between blank separators.
TEST_F(SpreadsheetFile, ANameKeepsItsNoBreakSpace)
{
    // The literal is split so the hex escape \xA0 does not swallow the "1" that follows.
    data.Record(0)->SetNameBytes("Line\xA0" "1");
    std::vector<int> visible(ColumnNumber::kCount, 0);
    visible[68] = 1;
    const QByteArray& text = Export(' ', ColumnCaptions().Model(visible, HeaderSet::Standard), allKept);
    EXPECT_EQ(Line(text, 0), QByteArray(" Name\r"));
    // The no-break space is neither a separator nor a cause for quoting.
    EXPECT_EQ(Line(text, 1), QByteArray(" Line\xA0" "1\r"));
}

namespace {

// The first record has xA and a date. The second is left entirely at its defaults, which gives the
// day-0 date.
class ColumnFile : public ::testing::Test {
protected:
    ColumnFile()
    {
        TQuintMesure* r = data.AppendRecord();
        r->xA = 1.5f;
        r->DateTime = DateTime::Encode({2020, 8, 20, 9, 5, 0, 0});
        data.AppendRecord();
    }

    QByteArray Export(TColumnLayout layout, const TRowKeepList& keep) { return ColumnFileText(data, keep, layout); }

    TKytral data;
};

}  // namespace

// VOXI writes two header lines and then one line per kept row. The split also yields an empty
// piece after the last LF, which makes five. Only the first header line ends in LF alone. Dates
// and times are written without zero padding, for example 20/8/2020 and 9:5:0.
TEST_F(ColumnFile, VoxiLinesHave82FieldsAndPoints)
{
    const QByteArray& text = Export(TColumnLayout::Voxi, KeepList({true, true}));
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_FALSE(lines[0].endsWith('\r')) << "the names line ends by LF alone";
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(FieldCount(lines[i]), 82) << i;
        EXPECT_TRUE(i == 0 || lines[i].endsWith('\r')) << i;
    }
    EXPECT_TRUE(lines[2].contains(",1.50,0.00,0.00,0.00,")) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains(",20/8/2020,9:5:0,")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].contains(",30/12/1899,0:0:0,")) << lines[3].toStdString();
    EXPECT_EQ(lines[4], QByteArray());
}

// Only the first record is kept, so the split gives a header, one row and the empty piece after
// the last LF. The literal is split so that \xB0, the degree sign as a single byte, does not take
// in the "C".
TEST_F(ColumnFile, AarhusLinesHave81FieldsAndTheDegreeSignAsOneByte)
{
    const QByteArray& text = Export(TColumnLayout::Aarhus, KeepList({true, false}));
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(FieldCount(lines[0]), 81);
    EXPECT_EQ(FieldCount(lines[1]), 81);
    EXPECT_TRUE(lines[0].contains(",Temp. (\xB0" "C),")) << "windows-1252";
    EXPECT_TRUE(lines[1].contains(",1.50,")) << lines[1].toStdString();
}

// With no kept row, each layout still writes its header lines ending in CR LF. The second VOXI
// line ends in empty fields.
TEST_F(ColumnFile, NoKeptRowLeavesTheHeaderAndOneLineEnd)
{
    EXPECT_TRUE(Export(TColumnLayout::Aarhus, KeepList({false, false})).endsWith(",Cole rms\r\n"));
    const QByteArray& voxi = Export(TColumnLayout::Voxi, KeepList({false, false}));
    EXPECT_EQ(voxi.count('\n'), 2);
    EXPECT_TRUE(voxi.endsWith(",,,,,\r\n"));
}

namespace {

class SpreadsheetCommand : public ::testing::Test {
protected:
    // Loads a four-electrode survey with 5 m spacing and one level, and shows column 1 (xA) alone.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        host.Load(SurveyBuilder().Electrodes(4, 5.0f).Levels(1).Build());
        std::vector<int> visible(ColumnNumber::kCount, 0);
        visible[1] = 1;
        host.shownColumns = ColumnCaptions().Model(visible, HeaderSet::Standard);
    }

    QTemporaryDir dir;
    ExportTestHost host;
    ScriptedDialog<TSoundingEntries> soundingDialog;
    // It is declared after host and soundingDialog because it holds them, and members are built in
    // declaration order.
    TExportCommands commands{host, soundingDialog};
};

}  // namespace

TEST_F(SpreadsheetCommand, TheSeparatorChoosesTheFileType)
{
    const struct {
        char separator;
        const char* extension;
        int type;
    } cases[] = {{',', "csv", 2}, {';', "csv", 2}, {' ', "txt", 1}, {'\t', "txt", 1}};
    for (const auto& c : cases) {
        host.separator = c.separator;
        const QString target = dir.filePath(QStringLiteral("line1.") + QString::fromLatin1(c.extension));
        // The scripted save dialog answers with this target path.
        host.ui.ExpectSave(target);
        commands.SpreadsheetClick();
        const FileDialog& shown = host.ui.FileDialogsShown().back();
        EXPECT_EQ(shown.defaultExtension, QString::fromLatin1(c.extension)) << int(c.separator);
        EXPECT_EQ(shown.fileTypeIndex, c.type) << int(c.separator);
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << int(c.separator);
        // The first line is the single caption led by the separator, and the data row that follows
        // also starts with it.
        EXPECT_TRUE(file.readAll().startsWith(QByteArray(1, c.separator) + "xA(m)\r\n" + c.separator));
    }
    EXPECT_TRUE(host.ui.AllAnswered());
}

TEST_F(SpreadsheetCommand, TheColumnExportsWriteTheirFilesThroughTheSharedDialog)
{
    // The column exports take their captions from everyColumn, not from the shown columns.
    host.everyColumn = ColumnCaptions().AllColumns(HeaderSet::Standard);
    const struct {
        void (TExportCommands::*command)();
        const char* name;
        int fields;
    } cases[] = {{&TExportCommands::AarhusWorkbench1Click, "aarhus.txt", 81},
                 {&TExportCommands::GeosoftVOXI, "voxi.txt", 82}};
    for (const auto& c : cases) {
        const QString target = dir.filePath(QString::fromLatin1(c.name));
        host.ui.ExpectSave(target);
        (commands.*c.command)();
        // Both column exports share file type 9 in the dialog.
        EXPECT_EQ(host.ui.FileDialogsShown().back().fileTypeIndex, 9) << c.name;
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
        for (const QByteArray& line : file.readAll().split('\n'))
            EXPECT_TRUE(line.isEmpty() || FieldCount(line) == c.fields) << c.name << ' ' << line.toStdString();
    }
}

namespace {

// Names that hold what splits or ends a field, as they come in through the
// converter's quoted CSV fields or an instrument's name entry.
const QByteArray kAwkwardNames[] = {"Line,one lon", "E,F\xA0G", "A;B", "Line 1", "A\tB", "say \"hi\"", "two\r\nline"};

// The rows of a delimited file as python's csv module reads them.
QList<QStringList> ReadWithPythonCsv(const QByteArray& file, char separator)
{
    // The script reads stdin as Windows-1252 with newline='' so that line ends inside quoted
    // fields survive. It takes the delimiter from its first argument and prints the rows as JSON.
    static const QString kReader = QStringLiteral(
        "import csv, io, json, sys\n"
        "text = io.TextIOWrapper(sys.stdin.buffer, encoding='cp1252', newline='')\n"
        "print(json.dumps(list(csv.reader(text, delimiter=sys.argv[1]))))\n");
    // RunTool feeds the file's bytes to the script on its standard input.
    const ToolRun run = RunTool(QStringLiteral(VORLEX_PYTHON3),
                                {QStringLiteral("-c"), kReader, QString(QLatin1Char(separator))}, file);
    // On a non-zero exit, the script's standard error is shown with the failure.
    EXPECT_EQ(run.exitCode, 0) << run.errors.constData();
    QList<QStringList> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(run.out).array()) {
        QStringList fields;
        for (const QJsonValue& field : row.toArray())
            fields << field.toString();
        rows << fields;
    }
    return rows;
}

// Adds one row per awkward name, each with the electrode positions 0, 5, 10 and 15. The test
// expects these rows to be written as "Dipole Dipole".
class AwkwardNames : public ::testing::Test {
protected:
    AwkwardNames()
    {
        for (const QByteArray& name : kAwkwardNames) {
            TQuintMesure& r = AppendRow(data, {0.0f, 5.0f, 10.0f, 15.0f});
            r.Rho = 12.5f;
            r.DateTime = DateTime::Encode({2020, 8, 20, 9, 5, 0, 0});
            r.SetNameBytes(name);
        }
    }

    // The text columns: numbers keep their form, and a regional decimal comma
    // stays unquoted in a comma file as it always was.
    QByteArray Spreadsheet(char separator)
    {
        std::vector<int> shown(ColumnNumber::kCount, 0);
        // The array (0), the name (68) and the date (74): two text columns and one date.
        for (int column : {0, 68, 74})
            shown[std::size_t(column)] = 1;
        ExportSpreadsheet(data, separator, KeepAll(data), ColumnCaptions().Model(shown, HeaderSet::Standard));
        return data.FTextStream.Bytes();
    }

    TKytral data;
};

}  // namespace

// Every line keeps the header's column count and the names come back whole,
// whatever the separator, as python's csv module reads the file.
TEST_F(AwkwardNames, ReadBackWholeWithEverySeparator)
{
    // In the spreadsheets the leading separator leaves field 0 empty, so the array is field 1 and
    // the name is field 2. In the column files the name is field 69. VOXI has two header lines.
    const struct {
        const char* what;
        std::function<QByteArray()> write;
        char separator;
        int headerLines;
        int arrayField, nameField;
    } cases[] = {
        {"comma spreadsheet", [&] { return Spreadsheet(','); }, ',', 1, 1, 2},
        {"semicolon spreadsheet", [&] { return Spreadsheet(';'); }, ';', 1, 1, 2},
        {"space spreadsheet", [&] { return Spreadsheet(' '); }, ' ', 1, 1, 2},
        {"tab spreadsheet", [&] { return Spreadsheet('\t'); }, '\t', 1, 1, 2},
        {"Aarhus Workbench", [&] { return ColumnFileText(data, KeepAll(data), TColumnLayout::Aarhus); }, ',', 1, 1,
         69},
        {"VOXI-IP", [&] { return ColumnFileText(data, KeepAll(data), TColumnLayout::Voxi); }, ',', 2, 1, 69},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<QStringList> rows = ReadWithPythonCsv(c.write(), c.separator);
        // A name that holds CR LF must stay inside one quoted field. Otherwise python would read
        // an extra row and this count would fail.
        ASSERT_EQ(rows.size(), c.headerLines + qsizetype(std::size(kAwkwardNames)));
        const qsizetype columns = rows.front().size();
        for (qsizetype k = 0; k < rows.size(); ++k) {
            EXPECT_EQ(rows[k].size(), columns) << "line " << k;
            if (k < c.headerLines)
                continue;
            // The names are compared after decoding from Windows-1252, the encoding the script
            // reads in.
            EXPECT_EQ(rows[k].value(c.nameField), Cp1252::Decode(kAwkwardNames[k - c.headerLines])) << "line " << k;
            EXPECT_EQ(rows[k].value(c.arrayField), QStringLiteral("Dipole Dipole")) << "line " << k;
        }
    }
}
