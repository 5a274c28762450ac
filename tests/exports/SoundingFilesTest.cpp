/*
 * Checks the five sounding-file writers, RESIX, RESIX IP, IX1D, IX1D IP and Winsev, each of which
 * writes the kept rows of a TKytral into its FTextStream. Survey turns Row values into records
 * with a keep list, and DataLines strips each writer's header so single data lines can be
 * compared. The tests cover whole files against golden copies, the spacing and MN each array
 * gives, the array word in the headers, numbering of kept rows, Winsev's counts, closing block and
 * integer saturation, and the menu commands that save each file.
 */
#include "exports/SoundingFiles.h"

#include "common/TKytral.h"
#include "exports/ExportCommands.h"
#include "tests/exports/ExportTestHost.h"
#include "tests/support/KeepList.h"
#include "tests/support/ScriptedDialog.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using TWriter = void (*)(TKytral& data, const TRowKeepList& rows);

// Pairs a label with a writer. DataLines tells RESIX from IX1D by the label's first letter, so
// RESIX labels must start with R and IX1D labels must not.
struct Writer {
    const char* name;
    TWriter write;
};

const Writer kResix{"RESIX", ExportResix};
const Writer kResixIp{"RESIX IP", ExportResixIP};
const Writer kIx1d{"IX1D", ExportIx1D};
const Writer kIx1dIp{"IX1D IP", ExportIx1DIP};
const Writer kWinsev{"Winsev", ExportWinsev};

using namespace ElectrodeArray;

// Field order matches the aggregate initialisers below: code, hasXyz, the four x positions, then
// Rho, M, Vp and In.
struct Row {
    int code = SchlumbergerVes;
    int hasXyz = 0;
    float xA = 0, xB = 0, xM = 0, xN = 0;
    float rho = 0, m = 0, vp = 0, in = 0;
};

class Survey {
public:
    explicit Survey(std::initializer_list<Row> rows, TRowKeepList keep = {})
    {
        for (const Row& row : rows) {
            TQuintMesure& r = *data.AppendRecord();
            r.ElArray = int16_t(row.code);
            r.HasXyz = int16_t(row.hasXyz);
            r.xA = row.xA, r.xB = row.xB, r.xM = row.xM, r.xN = row.xN;
            r.Rho = row.rho, r.M = row.m, r.Vp = row.vp, r.In = row.in;
        }
        // An empty keep list becomes one sized to the rows, which these tests treat as keeping
        // every row.
        m_keep = keep.empty() ? TRowKeepList(rows.size()) : std::move(keep);
    }

    QByteArray Write(const Writer& writer)
    {
        // Every call writes to the same data. The last Winsev test expects a writer to replace
        // earlier stream contents rather than append to them.
        writer.write(data, m_keep);
        return data.FTextStream.Bytes();
    }
    // The lines after the header (RESIX six lines, IX1D two, Winsev one).
    QList<QByteArray> DataLines(const Writer& writer)
    {
        const int header = writer.write == ExportWinsev ? 1 : (writer.name[0] == 'R' ? 6 : 2);
        QList<QByteArray> lines = Write(writer).split('\n');
        // The text ends in a line feed, so the split leaves an empty last piece to drop. chop then
        // removes each line's carriage return.
        lines.removeLast();
        for (QByteArray& line : lines)
            line.chop(1);
        // min stops an output shorter than its header, such as an empty one, from reaching past
        // the list, and that case then yields no lines.
        return lines.mid(std::min(header, int(lines.size())));
    }

    TKytral data;

private:
    TRowKeepList m_keep;
};

// Reads a reference file from the VORLEX_TEST_GOLDEN folder. A missing file is reported and leaves
// empty bytes, so the comparison fails too.
QByteArray Golden(const char* name)
{
    QFile file(QStringLiteral(VORLEX_TEST_GOLDEN "/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// The raw Schlumberger VES row of every program's example.
constexpr float kRemote = 99999.99f;

// Raw Schlumberger VES: xA 10, xB 1, no coordinates, Rho 123.4567 and M 5.5.
const Row kRawVes{SchlumbergerVes, 0, 10.0f, 1.0f, 0.0f, 0.0f, 123.4567f, 5.5f};

}  // namespace

TEST(SoundingFiles, ARawSchlumbergerRowGivesEachFileByteForByte)
{
    const struct {
        Writer writer;
        const char* golden;
        // Bytes up to and including the CRLF that ends the header. For IX1D that is two lines of
        // 91 and 45 characters, each followed by CRLF, 140 in all.
        int headerBytes;
    } cases[] = {
        {kResix, "schlumberger_ves.rex", 322},
        {kResixIp, "schlumberger_ves.rdp", 325},
        {kIx1d, "schlumberger_ves_ix1d.dat", 91 + 2 + 45 + 2},
        {kIx1dIp, "schlumberger_ves_ix1d_ip.dat", 88 + 2 + 58 + 2},
        {kWinsev, "schlumberger_ves.ws3", 5},
    };
    for (const auto& c : cases) {
        Survey survey({kRawVes});
        const QByteArray text = survey.Write(c.writer);
        EXPECT_EQ(text, Golden(c.golden)) << c.writer.name;
        // Searching from headerBytes - 2 and finding the CRLF exactly there shows that the
        // header's last line ends at that offset.
        EXPECT_EQ(text.indexOf("\r\n", c.headerBytes - 2), c.headerBytes - 2) << c.writer.name;
        // After writing, the stream is expected to be positioned at its end.
        EXPECT_EQ(survey.data.FTextStream.Position(), survey.data.FTextStream.Size()) << c.writer.name;
    }
}

TEST(SoundingFiles, EachRowGivesItsSpacingAndMn)
{
    // A and B at ±10 and M and N at ±1 give AB/2 10 and MN 2. The Wenner row's A 0 and B 30 give
    // AB/3 10, and its M and N give MN 10.
    const Row trueSchlumberger{SchlumbergerVes, 1, -10.0f, 10.0f, -1.0f, 1.0f, 123.4567f, 2.0f, 1.5f, 2.5f};
    const Row trueWenner{WennerVes, 1, 0.0f, 30.0f, 10.0f, 20.0f, 50.0f};
    // A null text means that writer gives no data line for the row. The Winsev fields carry the
    // spacing times 10 and Rho times 100, truncated: xA 10 and Rho 123.4567 give 100 and 12345,
    // and -5.678 gives 567. A true pole-pole row takes A and M when they are finite (0 and 7.5
    // give 75), otherwise B and N (2 and 9 give 70).
    const struct {
        const char* what;
        Row row;
        const char* resix;
        const char* ix1d;
        const char* winsev;
    } cases[] = {
        {"raw Schlumberger VES: xA, 2 xB", kRawVes, "    1      10.0000     123.4567",
         "     1      10.0000       2.0000     123.4567", "100,12345,0,0,0,0"},
        {"raw Schlumberger profile: xB, 2 xM", {SchlumbergerProfile, 0, 1.0f, 7.5f, 0.25f, 3.0f, 10.0f},
         "    1       7.5000      10.0000", "     1       7.5000       0.5000      10.0000", nullptr},
        {"raw Wenner VES: xA, 2 xB", {WennerVes, 0, 20.0f, 2.5f, 0.0f, 0.0f, 10.0f}, "    1      20.0000      10.0000",
         "     1      20.0000       5.0000      10.0000", "200,1000,0,0,0,0"},
        {"raw Wenner profile: xB, 2 xM", {WennerProfile, 0, 1.0f, 7.5f, 0.25f, 3.0f, 10.0f},
         "    1       7.5000      10.0000", "     1       7.5000       0.5000      10.0000", nullptr},
        {"true Schlumberger: AB/2, MN", trueSchlumberger, "    1      10.0000     123.4567",
         "     1      10.0000       2.0000     123.4567", "100,12345,100,150,0,25"},
        {"true Schlumberger profile", {SchlumbergerProfile, 1, 10.0f, -10.0f, 1.0f, -1.0f, 1.0f},
         "    1      10.0000       1.0000", "     1      10.0000       2.0000       1.0000", nullptr},
        {"true Wenner: AB/3, MN", trueWenner, "    1      10.0000      50.0000",
         "     1      10.0000      10.0000      50.0000", "100,5000,1000,0,0,0"},
        {"raw pole-pole: Winsev only, from xN", {PolePole, 0, 0.0f, 0.0f, 3.0f, 12.5f, 80.0f}, nullptr, nullptr,
         "125,8000,0,0,0,0"},
        {"true pole-pole: A and M", {PolePole, 1, 0.0f, kRemote, 7.5f, kRemote, 80.0f}, nullptr, nullptr,
         "75,8000,0,0,0,0"},
        {"true pole-pole: B and N when A and M are at infinity", {PolePole, 1, kRemote, 2.0f, kRemote, 9.0f, 80.0f},
         nullptr, nullptr, "70,8000,0,0,0,0"},
        {"negative Rho: the absolute value of the truncation", {SchlumbergerVes, 0, 10.0f, 1.0f, 0, 0, -5.678f},
         "    1      10.0000      -5.6780", "     1      10.0000       2.0000      -5.6780", "100,567,0,0,0,0"},
        {"dipole-dipole: no line", {DipoleDipole, 1, 0.0f, 5.0f, 10.0f, 15.0f, 80.0f}, nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        for (const auto& [writer, expected] :
             {std::pair{kResix, c.resix}, std::pair{kIx1d, c.ix1d}, std::pair{kWinsev, c.winsev}}) {
            // Each writer gets a fresh survey, so nothing left in one stream affects the next.
            Survey survey({c.row});
            const QList<QByteArray> lines = survey.DataLines(writer);
            if (expected)
                EXPECT_EQ(lines.value(0), QByteArray(expected)) << c.what << ' ' << writer.name;
            else
                EXPECT_TRUE(lines.isEmpty()) << c.what << ' ' << writer.name;
        }
    }
}

TEST(SoundingFiles, TheHeadersNameTheArrayOfTheFirstKeptRow)
{
    const struct {
        int code;
        const char* resixWord;
        const char* ix1dSpacing;
    } cases[] = {
        {SchlumbergerVes, "SCHL", "AB/2"}, {SchlumbergerProfile, "SCHL", "AB/2"}, {WennerVes, "WENN", "AB/3"},
        {WennerProfile, "WENN", "AB/3"},       {DipoleDipole, "WENN", "AB/2"},    {PolePole, "WENN", "AB/2"},
    };
    for (const auto& c : cases) {
        // An unkept row of the other family comes first.
        const int other = c.code == SchlumbergerVes || c.code == SchlumbergerProfile ? WennerVes : SchlumbergerVes;
        Survey survey({{other, 0, 10.0f, 1.0f}, {c.code, 0, 10.0f, 1.0f}}, KeepList({false, true}));
        for (const Writer& writer : {kResix, kResixIp})
            EXPECT_EQ(survey.Write(writer).mid(15, 4), QByteArray(c.resixWord)) << c.code << ' ' << writer.name;
        for (const Writer& writer : {kIx1d, kIx1dIp}) {
            const QByteArray text = survey.Write(writer);
            // In the IX1D files the spacing name takes bytes 15 to 18 of the second line: AB/3 for
            // the Wenner codes and AB/2 for all others.
            EXPECT_EQ(text.mid(text.indexOf('\n') + 1 + 15, 4), QByteArray(c.ix1dSpacing)) << c.code << ' ' << writer.name;
        }
    }
}

TEST(SoundingFiles, OnlyTheKeptSoundingRowsAreNumbered)
{
    // Rows: a kept VES, a kept dipole-dipole that gives no line, an unkept VES and a kept raw
    // Wenner. The Wenner row is numbered 2, so numbers count written lines only, and the IP files
    // add M as a last column.
    Survey survey({kRawVes, {DipoleDipole, 1, 0.0f, 5.0f, 10.0f, 15.0f}, kRawVes, {WennerVes, 0, 30.0f, 5.0f}},
                  KeepList({true, true, false, true}));
    EXPECT_EQ(survey.DataLines(kResixIp),
              QList<QByteArray>({"    1      10.0000     123.4567       5.5000", "    2      30.0000       0.0000       0.0000"}));
    EXPECT_EQ(survey.DataLines(kIx1dIp),
              QList<QByteArray>({"     1      10.0000       2.0000     123.4567       5.5000",
                                 "     2      30.0000      10.0000       0.0000       0.0000"}));
}

TEST(SoundingFiles, WinsevCountsItsRowsAndEndsWithItsClosingBlock)
{
    // Thirteen rows are kept, but the kept Schlumberger profile gives no line. That leaves 12
    // sounding rows: 4 VES, 2 Wenner, 3 pole-pole and 3 VES.
    Survey twelve({kRawVes, kRawVes, kRawVes, kRawVes, {WennerVes, 0, 5.0f}, {WennerVes, 0, 5.0f}, {PolePole, 0},
                   {PolePole, 0}, {PolePole, 0}, kRawVes, kRawVes, kRawVes, {SchlumbergerProfile, 0}, kRawVes},
                  KeepList({true, true, true, true, true, true, true, true, true, true, true, true, true, false}));
    const QList<QByteArray> lines = twelve.Write(kWinsev).split('\n');
    // One count line, 12 data lines, 20 lines of zeros, 7 closing lines, and the empty piece after
    // the final line feed.
    ASSERT_EQ(lines.size(), 1 + 12 + 20 + 7 + 1);
    // With twelve rows the first line reads 12.5, while the one-row file saved by the command test
    // begins with 1.5.
    EXPECT_EQ(lines[0], "12.5\r");
    for (int i = 13; i < 33; ++i)
        EXPECT_EQ(lines[i], "0,0,0,0,0,0\r") << i;
    EXPECT_EQ(lines[33], "\"Vorlex export\"\r");
    for (int i = 34; i < 40; ++i)
        EXPECT_EQ(lines[i], "\"0\"\r") << i;

    // With no sounding row kept, Winsev writes nothing, not even its count line or closing block.
    Survey noSoundingRow({{SchlumbergerProfile, 0, 10.0f, 1.0f}, kRawVes}, KeepList({true, false}));
    EXPECT_EQ(noSoundingRow.Write(kWinsev), QByteArray());
    Survey noKeptRow({kRawVes}, KeepList({false}));
    for (const Writer& writer : {kResix, kResixIp, kIx1d, kIx1dIp, kWinsev}) {
        // Stale bytes go into the stream first, which shows that each writer leaves it empty
        // instead of keeping them.
        noKeptRow.data.FTextStream.Write("old", 3);
        EXPECT_EQ(noKeptRow.Write(writer), QByteArray()) << writer.name;
    }
}

// Values beyond the int range saturate instead of an undefined conversion.
TEST(SoundingFiles, WinsevIntegersSaturateAtTheIntRange)
{
    const float nan = std::nanf("");
    const float inf = INFINITY;
    const struct {
        const char* what;
        Row row;
        const char* line;
    } cases[] = {
        {"Rho 3e7", {SchlumbergerVes, 0, 10.0f, 0, 0, 0, 3e7f}, "100,2147483647,0,0,0,0"},
        {"Rho -3e7", {SchlumbergerVes, 0, 10.0f, 0, 0, 0, -3e7f}, "100,2147483647,0,0,0,0"},
        {"Rho NaN", {SchlumbergerVes, 0, 10.0f, 0, 0, 0, nan}, "100,0,0,0,0,0"},
        {"raw spacing 1e9", {WennerVes, 0, 1e9f}, "2147483647,0,0,0,0,0"},
        {"raw spacing -1e9", {PolePole, 0, 0, 0, 0, -1e9f}, "-2147483648,0,0,0,0,0"},
        {"Vp NaN and current infinite", {SchlumbergerVes, 1, -10.0f, 10.0f, -1.0f, 1.0f, 1.0f, 0, nan, inf},
         "100,100,100,0,0,2147483647"},
        {"a distance beyond the range", {WennerVes, 1, -3e9f, 3e9f, nan, 0, 1.0f, 0, -inf, -inf},
         "2147483647,100,0,-2147483648,0,-2147483648"},
    };
    // Rho loses its sign before clamping, so -3e7 also gives 2147483647. A raw pole-pole spacing
    // of -1e9 keeps its sign and clamps to -2147483648. NaN gives 0, and infinities give the int
    // limits.
    for (const auto& c : cases) {
        Survey survey({c.row});
        EXPECT_EQ(survey.DataLines(kWinsev).value(0), QByteArray(c.line)) << c.what;
    }
}

namespace {

class SoundingFileCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // One raw Schlumberger VES record with xA 10 and Rho 50 is loaded into the host.
        auto data = std::make_unique<TKytral>();
        TQuintMesure& r = *data->AppendRecord();
        r.ElArray = SchlumbergerVes;
        r.xA = 10.0f;
        r.Rho = 50.0f;
        host.Load(std::move(data));
        host.saved = false;
    }

    QTemporaryDir dir;
    ExportTestHost host;
    ScriptedDialog<TSoundingEntries> soundingDialog;
    TExportCommands commands{host, soundingDialog};
};

}  // namespace

TEST_F(SoundingFileCommands, EachWritesItsFileThroughTheSharedDialog)
{
    const struct {
        // Pointer to the menu handler under test, called on the shared commands object.
        void (TExportCommands::*command)();
        const char* extension;
        int type;
        const char* begins;
    } cases[] = {
        {&TExportCommands::Resixinterpex1Click, "rex", 3, "     OSKA      SCHL"},
        {&TExportCommands::ResixIP1Click, "rdp", 4, "     OSKA      SCHL"},
        {&TExportCommands::IxRes1Click, "dat", 8, "DataSet: Vorlex                   NORTH"},
        {&TExportCommands::IxResIP1Click, "dat", 8, "DataSet: Vorlex               NORTH"},
        {&TExportCommands::Winsev1Click, "ws3", 5, "1.5\r\n100,5000,"},
    };
    for (const auto& c : cases) {
        // Every case saves under the same base name, so the two IX1D cases both write vertical.dat
        // and the later one replaces the earlier.
        const QString target = dir.filePath(QStringLiteral("vertical"));
        host.ui.ExpectSave(target);
        (commands.*c.command)();
        const FileDialog& shown = host.ui.FileDialogsShown().back();
        EXPECT_EQ(shown.defaultExtension, QString::fromLatin1(c.extension)) << c.extension;
        EXPECT_EQ(shown.fileTypeIndex, c.type) << c.extension;
        QFile file(target + QLatin1Char('.') + QString::fromLatin1(c.extension));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.extension;
        EXPECT_TRUE(file.readAll().startsWith(c.begins)) << c.extension;
        EXPECT_EQ(host.status, QString()) << c.extension;
    }
    // None of the commands may set the saved mark, and every scripted answer must have been used.
    EXPECT_FALSE(host.saved);
    EXPECT_TRUE(host.ui.AllAnswered());
}
