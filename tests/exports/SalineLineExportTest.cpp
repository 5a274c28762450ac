// A line on saline ground, about 1.2 ohm.m: the writers' fixed decimals were
// made for ordinary ground, and every measured value must still reach the
// reading program within 0.05 % (four significant digits).
#include "common/SpreadsheetExport.h"
#include "exports/ColumnExports.h"
#include "exports/GeosoftExport.h"
#include "exports/Res2dinvExport.h"
#include "exports/Res3dinvExport.h"
#include "exports/SoundingExport.h"
#include "exports/SoundingFiles.h"
#include "exports/SurferExport.h"
#include "exports/UbcExport.h"
#include "exports/VoltigramExport.h"

#include "common/TKytral.h"
#include "mainwindow/ColumnCaptions.h"
#include "platform/StringList.h"
#include "tests/exports/ExportRows.h"
#include "tests/support/RegionalText.h"
#include "tests/support/SampleSurveys.h"
#include "tests/support/ScriptedDialog.h"
#include "tests/support/ScriptedInteraction.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <numeric>
#include <optional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Relative error allowed, 0.05 %: a value of 1.2345 may read back anywhere within 0.000617 of it.
constexpr double kTolerance = 0.0005;
// Number of IP windows, M1 to M10, taken from the front of each record's Mi.
constexpr int kWindows = 10;
// A digit, e or E, an optional sign, then a digit, as in 1.2e-3; letters in plain words do not
// match because a digit must come before and after.
const QRegularExpression kExponent(QStringLiteral("[0-9][eE][-+]?[0-9]"));

// The values of one data line of a file, in the order the case lists them.
using Values = std::vector<double>;

// Trailing carriage returns are dropped so files with either line ending split the same; a final
// newline leaves an empty last line.
QList<QByteArray> Lines(const QByteArray& text)
{
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

// The line's blank-separated numbers; nothing when one of them is no number.
std::optional<Values> Numbers(const QByteArray& line, char separator = ' ')
{
    Values values;
    for (const QByteArray& token : line.split(separator)) {
        if (token.isEmpty())
            continue;
        bool ok = false;
        values.push_back(token.toDouble(&ok));
        if (!ok)
            return std::nullopt;
    }
    return values;
}

// The chosen numbers of each line made of that many numbers.
std::vector<Values> NumberLines(const QByteArray& text, int count, const std::vector<int>& picks, char separator = ' ')
{
    std::vector<Values> rows;
    for (const QByteArray& line : Lines(text)) {
        const std::optional<Values> numbers = Numbers(line, separator);
        if (!numbers || int(numbers->size()) != count)
            continue;
        Values row;
        for (int pick : picks)
            row.push_back((*numbers)[std::size_t(pick)]);
        rows.push_back(row);
    }
    return rows;
}

// The chosen fields of each delimited line after the header lines, the
// decimal separator given.
std::vector<Values> FieldLines(const QByteArray& text, int headerLines, QChar separator, const std::vector<int>& picks,
                               QChar decimal = u'.')
{
    std::vector<Values> rows;
    const QList<QByteArray> lines = Lines(text);
    for (qsizetype i = headerLines; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        const QStringList fields = StringList::SplitDelimitedText(QString::fromLatin1(lines[i]), separator);
        Values row;
        for (int pick : picks)
            row.push_back(QString(fields.value(pick)).replace(decimal, u'.').toDouble());
        rows.push_back(row);
    }
    return rows;
}

// Consecutive field indexes: Range(4, 13) gives 4 to 16.
std::vector<int> Range(int from, int count)
{
    std::vector<int> picks(static_cast<std::size_t>(count));
    std::iota(picks.begin(), picks.end(), from);
    return picks;
}

// The division is done in the record's own type, then widened to double.
double Resistance(const TQuintMesure& r) { return double(r.Vp / r.In); }

Values Windows(const TQuintMesure& r)
{
    return Values(std::begin(r.Mi), std::begin(r.Mi) + kWindows);
}

Values Joined(Values head, const Values& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The data columns of the column files: Rho, M, SP, Vp, In, M1 to M10.
const std::vector<int> kMeasuredColumns = {5, 7, 8, 9, 10, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};

std::vector<int> Shifted(const std::vector<int>& columns, int by)
{
    std::vector<int> shifted;
    for (int column : columns)
        shifted.push_back(column + by);
    return shifted;
}

// Same order as kMeasuredColumns, 15 values in all, so field k of a column file line compares with
// value k here.
Values ColumnValues(const TQuintMesure& r)
{
    return Joined({r.Rho, r.M, r.Sp, r.Vp, r.In}, Windows(r));
}

// A sample survey on saline ground: its resistivities and voltages a hundredth
// of the sample's.
std::unique_ptr<TKytral> OnSalineGround(std::unique_ptr<TKytral> data)
{
    for (int row = 0; row < data->RecordCount(); ++row) {
        TQuintMesure& r = *data->Record(row);
        r.Rho *= 0.01f;
        r.Vp *= 0.01f;
    }
    return data;
}

class SalineLine : public ::testing::Test {
protected:
    // Every test starts with the dipole-dipole line already set up.
    SalineLine() { Survey(DipoleDipoleLine()); }

    void Survey(std::unique_ptr<TKytral> sample)
    {
        // Replacing data means its services must be set again; rows then keeps every record of the
        // new survey.
        data = OnSalineGround(std::move(sample));
        data->SetServices({&ui, nullptr, &geometry});
        rows = KeepAll(*data);
    }

    QByteArray Res2dinv(int type)
    {
        TRes2dinvOptions options;
        options.title = "Saline";
        options.arrayCode = ElectrodeArray::DipoleDipole;
        options.includeIp = true;
        options.measurementType = type;
        // The writer must report every record as written.
        EXPECT_EQ(ExportRes2dinv(*data, rows, options, {remote, water}), data->RecordCount());
        return data->FTextStream.Bytes();
    }

    // The 3-D file needs a grid: the sample grid of lines on the same ground.
    QByteArray Res3dinv(int type)
    {
        // The line is replaced by the 3-D grid survey, so RecordCount and the records compared
        // afterwards are the grid's.
        Survey(ThreeDGrid());
        TRes3dinvOptions options;
        options.title = "Saline";
        options.includeIp = true;
        options.measurementType = type;
        EXPECT_GT(ExportRes3dinv(*data, rows, options), 0);
        return data->FTextStream.Bytes();
    }

    QByteArray Ubc(bool ip)
    {
        // UBC goes to a file in the temporary folder rather than to FTextStream, so it is read
        // back from that file.
        const QString name = folder.filePath(QStringLiteral("line.dat"));
        ExportUbc(*data, rows, name, ip);
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QByteArray Spreadsheet()
    {
        // Flags are indexed by column number; only the 15 measured columns are shown, and the
        // reader takes fields 1 to 15 of each line.
        std::vector<int> shown(ColumnNumber::kCount, 0);
        for (int column : kMeasuredColumns)
            shown[std::size_t(column)] = 1;
        ExportSpreadsheet(*data, ';', rows, ColumnCaptions().Model(shown, HeaderSet::Standard));
        return data->FTextStream.Bytes();
    }

    QByteArray Written(void (*write)(TKytral&, const TRowKeepList&))
    {
        write(*data, rows);
        return data->FTextStream.Bytes();
    }

    // The same rows as Schlumberger rows, for the sounding programs.
    QByteArray Sounding(void (*write)(TKytral&, const TRowKeepList&))
    {
        // Each record's array is changed in place; the test loop calls Survey before every case,
        // so later cases are not affected.
        for (int row = 0; row < data->RecordCount(); ++row)
            data->Record(row)->ElArray = ElectrodeArray::SchlumbergerProfile;
        return Written(write);
    }

    ScriptedInteraction ui;
    GeometryOptions geometry;
    std::unique_ptr<TKytral> data;
    TRowKeepList rows;
    ScriptedDialog<TRemoteElectrodeEntries> remote;
    ScriptedDialog<TWaterSurveyEntries> water;
    QTemporaryDir folder;
};

}  // namespace

TEST_F(SalineLine, EveryWriterKeepsFourSignificantDigitsOfEachMeasuredValue)
{
    const struct {
        const char* name;
        std::function<QByteArray()> write;
        // The measured values of each data line, in row order.
        std::function<std::vector<Values>(const QByteArray&)> read;
        std::function<Values(const TQuintMesure&)> expected;
        // Fixed notation: the readers of the inversion files parse no exponent.
        bool fixed = true;
    } cases[] = {
        {"RES2DINV resistance", [&] { return Res2dinv(1); }, [](const QByteArray& t) { return NumberLines(t, 11, {9, 10}); },
         [](const TQuintMesure& r) { return Values{Resistance(r), r.M}; }},
        {"RES2DINV resistivity", [&] { return Res2dinv(0); }, [](const QByteArray& t) { return NumberLines(t, 11, {9, 10}); },
         [](const TQuintMesure& r) { return Values{r.Rho, r.M}; }},
        {"RES3DINV resistance", [&] { return Res3dinv(1); }, [](const QByteArray& t) { return NumberLines(t, 11, {9, 10}); },
         [](const TQuintMesure& r) { return Values{Resistance(r), r.M}; }},
        {"RES3DINV resistivity", [&] { return Res3dinv(0); }, [](const QByteArray& t) { return NumberLines(t, 11, {9, 10}); },
         [](const TQuintMesure& r) { return Values{r.Rho, r.M}; }},
        {"UBC resistance", [&] { return Ubc(false); }, [](const QByteArray& t) { return NumberLines(t, 6, {4}); },
         [](const TQuintMesure& r) { return Values{Resistance(r)}; }, false},
        {"UBC chargeability", [&] { return Ubc(true); }, [](const QByteArray& t) { return NumberLines(t, 6, {4}); },
         [](const TQuintMesure& r) { return Values{r.M}; }, false},
        {"Aarhus Workbench", [&] { return ColumnFileText(*data, rows, TColumnLayout::Aarhus); },
         [](const QByteArray& t) { return FieldLines(t, 1, u',', Shifted(kMeasuredColumns, 1)); }, ColumnValues},
        {"VOXI-IP", [&] { return ColumnFileText(*data, rows, TColumnLayout::Voxi); },
         [](const QByteArray& t) { return FieldLines(t, 2, u',', Shifted(kMeasuredColumns, 1)); }, ColumnValues},
        {"spreadsheet", [&] { return Spreadsheet(); },
         [](const QByteArray& t) {
             // The spreadsheet writes the regional decimal sign, unlike the column files, which
             // are read with a point.
             return FieldLines(t, 1, u';', Range(1, int(kMeasuredColumns.size())),
                               NumberSeparators::Regional().decimal.front());
         },
         ColumnValues},
        {"IP line", [&] { return Written([](TKytral& d, const TRowKeepList& r) { ExportGeosoft(d, r, 0); }); },
         [](const QByteArray& t) { return NumberLines(t, 7 + kWindows, Range(4, 3 + kWindows)); },
         [](const TQuintMesure& r) { return Joined({r.Vp, r.In / 1000.0, r.Sp}, Windows(r)); }},
        {"Surfer", [&] { return Written(ExportSurfer); }, [](const QByteArray& t) { return NumberLines(t, 5, {2, 3, 4}); },
         [](const TQuintMesure& r) { return Values{r.Rho, r.M, r.Sp}; }},
        {"Voltigram",
         [&] {
             // Voltigram lines are tab-separated with 8 numbers; field 4 is checked against the
             // absolute resistance.
             return Written(
                 [](TKytral& d, const TRowKeepList& r) { ExportVoltigram(d, r, QStringLiteral("line.bin")); });
         },
         [](const QByteArray& t) { return NumberLines(t, 8, {4}, '\t'); },
         [](const TQuintMesure& r) { return Values{std::fabs(Resistance(r))}; }},
        {"RESIX IP", [&] { return Sounding(ExportResixIP); }, [](const QByteArray& t) { return NumberLines(t, 4, {2, 3}); },
         [](const TQuintMesure& r) { return Values{r.Rho, r.M}; }},
        {"IX1D IP", [&] { return Sounding(ExportIx1DIP); }, [](const QByteArray& t) { return NumberLines(t, 5, {3, 4}); },
         [](const TQuintMesure& r) { return Values{r.Rho, r.M}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh survey each case undoes what Res3dinv and Sounding changed in data.
        Survey(DipoleDipoleLine());
        const QByteArray text = c.write();
        const std::vector<Values> read = c.read(text);
        // Exactly one data line is expected for each record, in row order.
        ASSERT_EQ(int(read.size()), data->RecordCount());
        for (int row = 0; row < data->RecordCount(); ++row) {
            const Values expected = c.expected(*data->Record(row));
            ASSERT_EQ(read[std::size_t(row)].size(), expected.size());
            for (std::size_t k = 0; k < expected.size(); ++k) {
                const double want = expected[k];
                // A want of 0 allows no error at all, since the bound scales with its size.
                EXPECT_LE(std::fabs(read[std::size_t(row)][k] - want), kTolerance * std::fabs(want))
                    << "row " << row << " value " << k << ": " << want;
            }
        }
        // Only cases that keep fixed notation are checked; the UBC cases set fixed to false.
        if (c.fixed) {
            EXPECT_FALSE(QString::fromLatin1(text).contains(kExponent)) << c.name;
        }
    }
}

// Each level's mean apparent resistivity; one row a level, so the mean is
// that row's.
TEST_F(SalineLine, TheSoundingSpreadsheetKeepsFourSignificantDigitsOfTheMeanRho)
{
    constexpr float kLocation = 60.0f;
    std::vector<double> expected;
    for (int row = 0; row < data->RecordCount(); ++row) {
        // The float midpoint must equal 60 exactly; only those rows stay kept.
        rows[std::size_t(row)].Kept = data->GetMidPointX(row) == kLocation;
        if (rows[std::size_t(row)].Kept)
            expected.push_back(data->Record(row)->Rho);
    }
    // At least four levels, so the check covers more than a single value.
    ASSERT_GE(expected.size(), 4u);
    ExportSounding(*data, rows, {kLocation, 0.1f, true}, ';');
    // Two header lines are skipped and field 2 of each remaining line is read as the level's mean.
    const std::vector<Values> read = FieldLines(data->FTextStream.Bytes(), 2, u';', {2});
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_LE(std::fabs(read[k][0] - expected[k]), kTolerance * expected[k]) << "level " << k;
}
