/*
 * Tests ExportRes2dinv and the remote-electrode helpers by filling a TKytral with measurement
 * records, exporting with chosen options and comparing the text left in data.FTextStream, either
 * whole or line by line. The fixture wires ScriptedInteraction, GeometryOptions and two
 * ScriptedDialog objects into the export, so each test scripts the messages it expects and the
 * dialog answers before it calls Export. Each Add appends one record and one kept row, which keeps
 * the keep list aligned with the record indices. Res2dinvSections adds helpers that check trailing
 * sections and write topography files into a temporary directory.
 */
#include "exports/Res2dinvExport.h"

#include "common/TKytral.h"
#include "platform/CFormat.h"
#include "tests/support/KeepList.h"
#include "tests/support/RegionalText.h"
#include "tests/support/ScriptedDialog.h"
#include "tests/support/ScriptedInteraction.h"

#include <QByteArrayList>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One record: array code, A, B, M, N along x (y and z 0), the values.
struct Quad {
    // With every default the record is a dipole-dipole row over electrodes at x 0, 1, 2 and 3,
    // with Vp 5, In 1 and Rho 100. The tests' designated initialisers override only what a case
    // needs.
    int code = 0;
    float a = 0, b = 1, m = 2, n = 3;
    float vp = 5, in = 1, rho = 100, mValue = 0;
    // xyz goes to HasXyz: true marks a, b, m and n as coordinates, false as raw spacing values, as
    // the spacing-form tests use them.
    bool xyz = true;
    float yA = 0, yB = 0;
    float zA = 0, zB = 0, zM = 0, zN = 0;
    float lat = 0, lon = 0;
};

// Each test gets a new fixture, so records, keep list, scripted messages and geometry start fresh.
class Res2dinvExport : public ::testing::Test {
protected:
    // The export reads longSpacing from the geometry passed here, so a test that changes
    // geometry.longSpacing affects every later export in that test.
    void SetUp() override { data.SetServices({&ui, nullptr, &geometry}); }

    // Mdly and Time are the same for every record; the IP test changes Time afterwards to move the
    // second number of the window line. Each call also pushes a kept row, so a test that clears
    // records must clear rows as well, or the two go out of step.
    void Add(const Quad& q)
    {
        TQuintMesure* r = data.AppendRecord();
        r->ElArray = int16_t(q.code);
        r->HasXyz = q.xyz ? 1 : 0;
        r->xA = q.a;
        r->xB = q.b;
        r->xM = q.m;
        r->xN = q.n;
        r->yA = q.yA;
        r->yB = q.yB;
        r->zA = q.zA;
        r->zB = q.zB;
        r->zM = q.zM;
        r->zN = q.zN;
        r->Latitude = q.lat;
        r->Longitude = q.lon;
        r->Vp = q.vp;
        r->In = q.in;
        r->Rho = q.rho;
        r->M = q.mValue;
        r->Mdly = 20.0f;
        r->Time = 260.0f;
        rows.push_back({true, {}});
    }

    // The return is the number of data rows written in every test of this file: 2 for two rows, 0
    // when the export refuses or finds no row.
    int Export(const TRes2dinvOptions& options) { return ExportRes2dinv(data, rows, options, {remote, water}); }
    int Export() { return Export(Options()); }
    // Lines splits on '\n' only, so each element keeps its trailing '\r', and the line comparisons
    // below include it.
    QByteArray Text() const { return data.FTextStream.Bytes(); }
    QByteArrayList Lines() const { return Text().split('\n'); }

    // The defaults export every array with no IP and measurement type 0; the title "Line1" becomes
    // the first line of the file.
    static TRes2dinvOptions Options(int code = TRes2dinvOptions::kAllArrays, bool ip = false, int type = 0)
    {
        TRes2dinvOptions o;
        o.title = "Line1";
        o.arrayCode = code;
        o.includeIp = ip;
        o.measurementType = type;
        return o;
    }

    // Tests pair ui.Expect with AllAnswered or Shown to check which messages appeared during an
    // export.
    ScriptedInteraction ui;
    GeometryOptions geometry;
    TKytral data;
    TRowKeepList rows;
    // These stand in for the remote-electrode and water-survey dialogs: answer fills in the
    // entries, and its return value acts as OK (true) or Cancel (false).
    ScriptedDialog<TRemoteElectrodeEntries> remote;
    ScriptedDialog<TWaterSurveyEntries> water;
};

}  // namespace

TEST_F(Res2dinvExport, WritesTheGeneralFormOfTwoDipoleDipoleRowsWithIp)
{
    // Array 0 with IP and resistance (type 1) gives the general form: after the header come the
    // four electrode x and z pairs of each row, Vp/In with five decimals (5/1 is 5.00000) and the
    // chargeability M.
    Add({.vp = 5, .in = 1, .mValue = 5.5f});
    Add({.a = 1, .b = 2, .m = 3, .n = 4, .vp = 6, .in = 1, .mValue = 6.25f});
    EXPECT_EQ(Export(Options(0, true, 1)), 2);
    EXPECT_EQ(Text(), QByteArray("Line1\r\n         1.00\r\n11\r\n3\r\n"
                                 "Type of measurement (0=app. resistivity,1=resistance)\r\n1\r\n2\r\n 2\r\n"
                                 "1\r\nChargeability\r\nmV/V\r\n 0.02,0.3\r\n"
                                 "4  0.00  0.00 1.00  0.00 2.00  0.00 3.00  0.00 5.00000  5.50\r\n"
                                 "4  1.00  0.00 2.00  0.00 3.00  0.00 4.00  0.00 6.00000  6.25\r\n"
                                 "0\r\n0\r\n0\r\n0\r\n"));
    // An exact tie of the IP window time goes to the even digit.
    data.Record(0)->Time = 250.0f;
    Export(Options(0, true, 1));
    EXPECT_TRUE(Text().contains("\r\n 0.02,0.2\r\n"));
}

// Only raw spacing values are given, so the rows are written in the short spacing form rather than
// the general form with electrode pairs.
TEST_F(Res2dinvExport, WritesRawSpacingValuesInTheSpacingForm)
{
    // Wenner VES: a = xA, the location is xB.
    Add({.code = 6, .a = 5, .b = 10, .m = 0, .n = 0, .rho = 80, .xyz = false});
    // Trace: the spacings are 5 and 10, so the unit spacing in the second line is 5.00. Each row
    // writes the location 10.00 from xB, then xA and Rho.
    Add({.code = 6, .a = 10, .b = 10, .m = 0, .n = 0, .rho = 90, .xyz = false});
    EXPECT_EQ(Export(Options(6)), 2);
    EXPECT_EQ(Text(), QByteArray("Line1\r\n         5.00\r\n1\r\n2\r\n1\r\n0\r\n"
                                 " 10.00  5.00  80.00 \r\n"
                                 " 10.00  10.00  90.00 \r\n"
                                 "0\r\n0\r\n0\r\n0\r\n"));
}

TEST_F(Res2dinvExport, AllArraysAreWrittenInTheGeneralFormAsArrayZero)
{
    // Mixed codes 0 and 1 under kAllArrays: the header writes 11 and then array 0, not either
    // row's own code.
    Add({.code = 0});
    // B of this row lies beyond the remote limit, yet the row still counts as written.
    Add({.code = 1, .a = 5, .b = 99999.5f});
    EXPECT_EQ(Export(), 2);
    EXPECT_TRUE(Text().contains("\r\n11\r\n0\r\nType of measurement")) << Text().constData();
}

// An electrode is remote by its x alone: at 99999 or more, or at 9999998 or
// more with Long Spacing.
TEST_F(Res2dinvExport, RemoteElectrodesAreLeftOutOfTheirLine)
{
    const struct {
        float b;
        bool longSpacing;
        const char* line;
    } cases[] = {
        {99999.5f, false, "3  0.00  0.00 2.00  0.00 3.00  0.00"},
        {99999.5f, true, "4  0.00  0.00 99999.50  0.00 2.00  0.00 3.00  0.00"},
        {99999.99f, false, "3  0.00  0.00 2.00  0.00 3.00  0.00"},
        {9999999.0f, true, "3  0.00  0.00 2.00  0.00 3.00  0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Records and keep-list rows are cleared together so that the new rows start again at
        // index 0.
        data.ClearRecords();
        rows.clear();
        geometry.longSpacing = c.longSpacing;
        Add({.code = 1, .b = c.b});
        Add({.code = 1, .a = 1, .b = c.b, .m = 3, .n = 4});
        // Answering false skips the remote block, so only the data rows differ between the cases.
        remote.answer = [](TRemoteElectrodeEntries&) { return false; };
        EXPECT_EQ(Export(Options(1)), 2);
        EXPECT_TRUE(Lines().value(9).startsWith(c.line)) << Lines().value(9).constData();
    }
}

TEST_F(Res2dinvExport, WritesResistanceOrApparentResistivity)
{
    // In is 0 in the first row: with type 1 its resistance is written as 0.00, while 10/2 in the
    // second row prints as 5.00000. With type 0 the stored Rho, 12.00, is written instead.
    Add({.vp = 10, .in = 0, .rho = 12});
    Add({.a = 1, .b = 2, .m = 3, .n = 4, .vp = 10, .in = 2, .rho = 34});
    Export(Options(0, false, 1));
    EXPECT_TRUE(Lines().value(9).endsWith(" 0.00 \r")) << Lines().value(9).constData();
    EXPECT_TRUE(Lines().value(10).endsWith(" 5.00000 \r")) << Lines().value(10).constData();
    Export(Options(0, false, 0));
    EXPECT_TRUE(Lines().value(9).endsWith(" 12.00 \r")) << Lines().value(9).constData();
}

TEST_F(Res2dinvExport, TheUnitSpacingIsTheCommonDivisorOfSpacingAndStep)
{
    // Shortest distance in a row 5 m, neighbouring rows 2.5 m apart.
    for (int i = 0; i < 4; ++i) {
        const float a = 2.5f * float(i);
        Add({.a = a, .b = a + 5, .m = a + 10, .n = a + 15});
    }
    Export(Options(0));
    EXPECT_EQ(Lines().value(1), QByteArray("         2.50\r"));
}

// The factor's divisor is 0 in lines 5 and 9: one message naming line 5;
// both lines are written with a factor of 0.
TEST_F(Res2dinvExport, AnUndefinedSeparationFactorIsReportedOnce)
{
    for (int line = 1; line <= 10; ++line)
        Add({.a = 0, .b = 5, .m = line == 5 || line == 9 ? 0.0f : 5.0f, .n = 0, .rho = 50, .xyz = false});
    ui.Expect(QStringLiteral("Electrode Separation factor undefined in line 5"));
    EXPECT_EQ(Export(Options(0)), 10);
    EXPECT_EQ(ui.Shown().size(), 1u);
    const QByteArrayList lines = Lines();
    EXPECT_EQ(lines.value(5 + 5), QByteArray(" 2.50  0.00  0.00  50.00 \r"));
    EXPECT_EQ(lines.value(5 + 9), QByteArray(" 2.50  0.00  0.00  50.00 \r"));
    EXPECT_EQ(lines.value(5 + 1), QByteArray(" 2.50  5.00  1.00  50.00 \r"));
}

TEST_F(Res2dinvExport, RefusesWhatTheFileCannotHold)
{
    // Raw spacing values of a gradient array: no spacing form for it.
    Add({.code = 3, .xyz = false});
    // Code 3 with raw spacing values under kAllArrays: the message is shown, only the title is
    // written and the export returns 0.
    ui.Expect(QStringLiteral("Transform spacing XYZ"));
    EXPECT_EQ(Export(), 0);
    EXPECT_EQ(Text(), QByteArray("Line1"));
    // No kept row of the array: nothing, silently.
    EXPECT_EQ(Export(Options(0)), 0);
    EXPECT_TRUE(ui.AllAnswered());
}

// An equatorial row without a dipole across the line is left out of the file;
// the keep list stays as it was.
TEST_F(Res2dinvExport, EquatorialRowsWithoutACrossLineDipoleAreLeftOut)
{
    // Rows 1 and 3 put A and B across the line (yA 0, yB 2) and are written. Row 2 has yA equal to
    // yB and is left out, so the count is 2.
    Add({.code = 13, .a = 0, .b = 0, .m = 5, .n = 5, .yA = 0, .yB = 2});
    Add({.code = 13, .a = 0, .b = 0, .m = 6, .n = 6, .yA = 1, .yB = 1});
    Add({.code = 13, .a = 1, .b = 1, .m = 7, .n = 7, .yA = 0, .yB = 2});
    EXPECT_EQ(Export(Options(13)), 2);
    EXPECT_EQ(KeptFlags(rows), std::vector<bool>({true, true, true}));
    // The header names array 8 with unit spacing 1.00 and count 2. Each written row holds two
    // positions and Rho.
    EXPECT_TRUE(Text().contains("\r\n8\r\n         1.00\r\n2\r\n1\r\n0\r\n 2.50 5.00 100.00 \r\n 4.00 6.00 100.00 \r\n"))
        << Text().constData();
}

TEST_F(Res2dinvExport, TheRemoteBlockFollowsTheDialog)
{
    // The dialog comes once per export. showP2 is offered only for code 2, and the P2 line appears
    // only when the entries are checked for code 2.
    const struct {
        int code;
        bool checked;
        bool p2;
    } cases[] = {{1, true, false}, {2, true, true}, {2, false, false}, {15, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        data.ClearRecords();
        rows.clear();
        Add({.code = c.code});
        Add({.code = c.code, .a = 1, .m = 3, .n = 4});
        // shown is cleared so that the size check counts this export alone.
        remote.shown.clear();
        // The lambda captures the case by reference, so each pass answers with its own checked
        // flag.
        remote.answer = [&](TRemoteElectrodeEntries& e) {
            e.exactFactor = c.checked;
            e.c2[0] = QStringLiteral("10");
            return true;
        };
        Export(Options(c.code));
        ASSERT_EQ(remote.shown.size(), 1u);
        EXPECT_EQ(remote.Offered().showP2, c.code == 2);
        EXPECT_EQ(Text().contains("Remote electrodes present\r\nC2 remote electrode X, Y and Z location\r\n"
                                  "10.0,0.0,0.0\r\n"),
                  c.checked);
        EXPECT_EQ(Text().contains("P2 remote electrode X, Y and Z location\r\n0.0,0.0,0.0\r\n"), c.p2);
        EXPECT_EQ(Text().contains("Approximate Geometric factor used\r\n"), c.checked);
    }
    // Cancelled: no block, the export goes on.
    remote.answer = [](TRemoteElectrodeEntries& e) {
        e.exactFactor = true;
        return false;
    };
    // The dialog set exactFactor but answered Cancel, so no remote block is written; the export
    // still returns both rows.
    EXPECT_EQ(Export(Options(15)), 2);
    EXPECT_FALSE(Text().contains("Remote"));
    // A position that is no number ends the export.
    remote.answer = [](TRemoteElectrodeEntries& e) {
        e.exactFactor = true;
        e.c2[1] = QStringLiteral("abc");
        return true;
    };
    // A C2 position that is not a number stops the export with a message, and 0 comes back.
    ui.Expect(QStringLiteral("abc"));
    EXPECT_EQ(Export(Options(15)), 0);
}

TEST_F(Res2dinvExport, DetectsTheElectrodesThatNeverMove)
{
    TRemoteElectrodes remoteFlags;
    // One row: every electrode keeps its place, A and B both remote.
    Add({.code = 2});
    ui.Expect(QStringLiteral("Problem: Both A and B detected as remote current electrodes"));
    EXPECT_FALSE(DetectRemoteElectrodes(data, rows, remoteFlags));

    // Pole-pole with B and N fixed.
    Add({.code = 2, .a = 5, .b = 1, .m = 7, .n = 3});
    EXPECT_TRUE(DetectRemoteElectrodes(data, rows, remoteFlags));
    EXPECT_FALSE(remoteFlags.a);
    EXPECT_TRUE(remoteFlags.b);
    EXPECT_FALSE(remoteFlags.m);
    EXPECT_TRUE(remoteFlags.n);
    // HasRemoteElectrodes needs no flags and agrees with the detection for the same rows.
    EXPECT_TRUE(HasRemoteElectrodes(data, rows));
    EXPECT_TRUE(ui.AllAnswered());
}

namespace {

class Res2dinvSections : public Res2dinvExport {
protected:
    // The text from the first line that starts with start.
    QByteArray From(const char* start) const
    {
        // When start is absent the result is empty, so a comparison with From fails plainly
        // instead of matching some other part of the text.
        const qsizetype at = Text().indexOf(start);
        return at < 0 ? QByteArray() : Text().mid(at);
    }

    // Two dipole-dipole rows over electrodes 0 to 4.
    void TwoRows()
    {
        Add({});
        Add({.a = 1, .b = 2, .m = 3, .n = 4});
    }

    // out closes when it leaves scope, so the file is complete before the export reads it. The
    // same name is reused, so every call overwrites the previous content.
    QString TopographyFile(const QByteArray& content)
    {
        const QString file = dir.filePath(QStringLiteral("topo.txt"));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return file;
    }

    // Mode 1 takes topography from the electrodes, mode 2 from a file and mode 3 from both, as the
    // tests below use them. A file is written only when bit 2 is set.
    TRes2dinvOptions WithTopography(uint16_t mode, const QByteArray& content = {})
    {
        TRes2dinvOptions o = Options(0);
        o.topographyMode = mode;
        if (mode & 2)
            o.topographyFile = TopographyFile(content);
        return o;
    }

    QTemporaryDir dir;
};

}  // namespace

TEST_F(Res2dinvSections, TopographyFromTheDataListsEveryElectrode)
{
    // Row i spans x i to i + 3, so 48 positions from 0 to 47 appear. Only zA is set, so the
    // expected list gives x/2 up to 44, and 0 for 45 to 47, which appear only as B, M or N.
    for (int i = 0; i <= 44; ++i)
        Add({.a = float(i), .b = float(i + 1), .m = float(i + 2), .n = float(i + 3), .zA = float(i) / 2});
    EXPECT_EQ(Export(WithTopography(1)), 45);
    QByteArray expected = "Topography in separate list\r\n2\r\n48\r\n";
    for (int x = 0; x < 48; ++x)
        expected += QByteArray::number(x) + ".00," + (x <= 44 ? CFormat("%.2f", {x / 2.0}) : QByteArray("0.00")) + "\r\n";
    expected += "1\r\n0\r\n0\r\n0\r\n0\r\n";
    EXPECT_EQ(From("Topography"), expected);
}

// The file's numbers carry a point in every locale (this runs under de_DE too).
TEST_F(Res2dinvSections, TopographyFromAFile)
{
    TwoRows();
    // In the mode 3 case the header-only file leaves the five electrode positions 0 to 4 at z 0.
    // In the 1e38 case the value is kept and printed with all the digits of the nearest
    // single-precision number.
    const struct {
        const char* file;
        uint16_t mode;
        const char* section;  // null: refused
        const char* message;
    } cases[] = {
        {"X,Z\r\n0,100.5\r\n5,101\r\n", 2, "2\r\n0.00,100.50\r\n5.00,101.00\r\n1\r\n", nullptr},
        {"#,X,Y,Z\r\n1,0,0,100.5\r\n", 2, "1\r\n0.00,100.50\r\n1\r\n", nullptr},
        // A header alone adds nothing and says nothing.
        {"X,Z\r\n", 3, "5\r\n0.00,0.00\r\n1.00,0.00\r\n2.00,0.00\r\n3.00,0.00\r\n4.00,0.00\r\n1\r\n", nullptr},
        // Of two entries less than 0.001 apart the later one stays.
        {"X,Z\r\n10.0000,1\r\n10.0005,2\r\n0,5\r\n", 2, "2\r\n10.00,2.00\r\n0.00,5.00\r\n2\r\n", nullptr},
        {"x;z\r\n0;1\r\n", 2, nullptr, "Wrong file format detected in header. Use (#,X,Y,Z) or (X,Z) format only."},
        {"X,Z\r\n5,1\r\n", 2, nullptr, "You must enter the topography at the first electrode point."},
        {"X,Z\r\n0,1\r\nabc,2\r\n", 2, nullptr, "Line 3 of the topography file holds \"abc\""},
        // The file holds single-precision numbers: beyond them a value is
        // refused, not written as an infinity.
        {"X,Z\r\n0,1\r\n35.00,1e300\r\n", 2, nullptr,
         "Line 3 of the topography file holds \"1e300\", which is out of range."},
        {"X,Z\r\n0,1\r\n-1e300,1\r\n", 2, nullptr,
         "Line 3 of the topography file holds \"-1e300\", which is out of range."},
        {"#,X,Y,Z\r\n1,0,0,3.5e38\r\n", 2, nullptr,
         "Line 2 of the topography file holds \"3.5e38\", which is out of range."},
        {"X,Z\r\n0,1e38\r\n", 2, "1\r\n0.00,99999996802856924650656260769173209088.00\r\n1\r\n", nullptr},
        {"X,Z\r\n0,1,5\r\n2\r\n", 2, nullptr, "Line 3 of the topography file"},
    };
    // ui.Expect is set only for the refusing cases, and AllAnswered after each export checks that
    // no scripted message was left over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.message)
            ui.Expect(QString::fromUtf8(c.message));
        // The file is rewritten at the same path for each case. A refused file returns 0, and an
        // accepted one returns the two rows.
        const int lines = Export(WithTopography(c.mode, c.file));
        EXPECT_EQ(lines, c.section ? 2 : 0);
        if (c.section) {
            EXPECT_EQ(From("Topography in separate list"),
                      QByteArray("Topography in separate list\r\n2\r\n") + c.section + "0\r\n0\r\n0\r\n0\r\n");
        }
        EXPECT_TRUE(ui.AllAnswered());
    }
}

TEST_F(Res2dinvSections, OneBoreholeListsItsElectrodesAndTheSurface)
{
    // A and B stand at x 0 at depths 1 to 3, so they form a borehole, while M and N lie on the
    // surface at 5 and 10.
    Add({.code = 8, .a = 0, .b = 0, .m = 5, .n = 10, .zA = 1, .zB = 2});
    Add({.code = 8, .a = 0, .b = 0, .m = 5, .n = 10, .zA = 2, .zB = 3});
    EXPECT_EQ(Export(Options(8)), 2);
    // With one borehole the text has no "Number of boreholes" line, and the data rows give each
    // electrode as x and depth.
    EXPECT_EQ(Text(), QByteArray("Line1\r\n         1.00\r\n13\r\n2\r\n2\r\n0\r\n"
                                 "Surface Electrodes\r\n2\r\n 5.00 0.0\r\n 10.00 0.0\r\n"
                                 "Borehole 1 Electrodes\r\n4\r\n 0.00  1.00\r\n 0.00  2.00\r\n 0.00  3.00\r\n 0.00  4.00\r\n"
                                 "Measured Data\r\n"
                                 "4  0.00  1.00 0.00  2.00 5.00  0.00 10.00  0.00 100.00 \r\n"
                                 "4  0.00  2.00 0.00  3.00 5.00  0.00 10.00  0.00 100.00 \r\n"
                                 "0\r\n0\r\n0\r\n0\r\n"));
}

// Between boreholes the surface electrodes are spread evenly; the count says
// how many lines follow, however many boreholes there are.
TEST_F(Res2dinvSections, SeveralBoreholesSpreadTheSurfaceElectrodes)
{
    // Boreholes stand at x 0 and 20. The surface list holds ten points, 0 and then j*20/9 for j
    // from 1 to 9, computed in float as the expected text is built.
    Add({.code = 8, .a = 0, .b = 20, .m = 5, .n = 10, .zA = 1, .zB = 1});
    Add({.code = 8, .a = 0, .b = 20, .m = 10, .n = 15, .zA = 2, .zB = 2});
    EXPECT_EQ(Export(Options(8)), 2);
    QByteArray surface = "Surface Electrodes\r\n10\r\n 0.00 0.0\r\n";
    for (int j = 1; j <= 9; ++j)
        surface += CFormat(" %.2f 0.0\r\n", {double(float(j) * 20.0f / 9.0f)});
    EXPECT_TRUE(Text().contains(surface + "Borehole 1 Electrodes\r\n")) << Text().constData();
    // 20/9 rounds to 2.22, the second surface point.
    EXPECT_TRUE(Text().contains(" 2.22 0.0\r\n"));
    EXPECT_FALSE(Text().contains("Number of boreholes"));

    // A third borehole at x 40 raises the surface count to 39 and adds the "Number of boreholes"
    // line with 3.
    Add({.code = 8, .a = 40, .b = 40, .m = 5, .n = 10, .zA = 1, .zB = 3});
    EXPECT_EQ(Export(Options(8)), 3);
    const QByteArray listed = From("Surface Electrodes");
    EXPECT_TRUE(listed.startsWith("Surface Electrodes\r\n39\r\n"));
    // Counting the " 0.0" endings up to that line checks that exactly as many point lines follow
    // as the count says.
    EXPECT_EQ(listed.left(listed.indexOf("Number of boreholes")).count(" 0.0\r\n"), 39);
    EXPECT_TRUE(Text().contains("Number of boreholes\r\n3\r\nBorehole 1 Electrodes\r\n"));
}

TEST_F(Res2dinvSections, BoreholesNeedElectrodesAtTwoDepths)
{
    // Both rows keep A and B at depth 1, so the borehole has a single depth and the export
    // refuses.
    Add({.code = 8, .a = 0, .b = 0, .m = 5, .n = 10, .zA = 1, .zB = 1});
    Add({.code = 8, .a = 0, .b = 0, .m = 6, .n = 10, .zA = 1, .zB = 1});
    ui.Expect(QStringLiteral("The borehole electrodes must lie at two depths at least"));
    EXPECT_EQ(Export(Options(8)), 0);

    data.ClearRecords();
    rows.clear();
    // Every z is 0, so no electrode lies in a borehole.
    Add({.code = 8, .a = 0, .b = 1, .m = 5, .n = 10});
    Add({.code = 8, .a = 1, .b = 2, .m = 6, .n = 10});
    ui.Expect(QStringLiteral("No borehole electrode found"));
    EXPECT_EQ(Export(Options(8)), 0);
}

TEST_F(Res2dinvSections, TheWaterSectionProfilesTheSurveyLine)
{
    // Two rows start at x 0, so the profile below holds three points, all at the depth -2 taken
    // from zA.
    for (float x : {0.0f, 0.0f, 2.0f, 4.0f})
        Add({.code = 12, .a = x, .b = x + 1, .m = x + 2, .n = x + 3, .zA = -2});
    water.answer = [](TWaterSurveyEntries& e) {
        // Regional writes the distance with the locale's decimal sign, as the dialog would return
        // it.
        e.distance = Regional("1.5");
        e.waterResistivity = QStringLiteral("20");
        return true;
    };
    EXPECT_EQ(Export(Options(12)), 4);
    // Code 12 rows write each electrode as x,0.0.
    EXPECT_TRUE(Text().contains("4  0.00,0.0 1.00,0.0 2.00,0.0 3.00,0.0 100.00 \r\n"));
    EXPECT_EQ(From("0\r\n0\r\n3\r\nWater"), QByteArray("0\r\n0\r\n3\r\nWater resistivity\r\n20.00\r\nWater elevation\r\n0.0\r\n"
                                                     "     3\r\n0.00  -2.00\r\n3.50  -2.00\r\n5.50  -2.00\r\n0.00\r\n"
                                                     "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"));

    // No line with four electrodes: no start for the profile.
    for (int row = 0; row < 4; ++row)
        data.Record(row)->xB = 99999.5f;
    // 99999.5 is past the remote limit, as in the remote test, so no row keeps four electrodes.
    ui.Expect(QStringLiteral("No water survey line with four electrodes"));
    EXPECT_EQ(Export(Options(12)), 0);
}

TEST_F(Res2dinvSections, TheUnderwaterSectionMirrorsTheFirstDepth)
{
    // Underwater rows at depths -3 and -4 with a distance of 1.
    Add({.code = 14, .a = 0, .b = 1, .m = 2, .n = 3, .zA = -3});
    Add({.code = 14, .a = 2, .b = 3, .m = 4, .n = 5, .zA = -4});
    water.answer = [](TWaterSurveyEntries& e) {
        e.distance = QStringLiteral("1");
        e.waterResistivity = QStringLiteral("20");
        return true;
    };
    EXPECT_EQ(Export(Options(14)), 2);
    // The water line carries the resistivity 20.00 and the fixed bounds -999999.99 and 999999.99.
    EXPECT_EQ(From("Topography"), QByteArray("Topography in separate list\r\n 2\r\n     2\r\n1.00  3.00\r\n3.00  2.00\r\n"
                                             "1\r\n0\r\n0\r\n1\r\n20.00,-999999.99,999999.99,0,0\r\n0\r\n0\r\n0\r\n"));
}

TEST_F(Res2dinvSections, GlobalCoordinatesOnePointPerPosition)
{
    // Latitude and longitude hold degrees and minutes run together: 4530.25 is 45 degrees 30.25
    // minutes, or 45.504167, and -7312.5 gives -73.208333. Rows 0 to 2 share one position and give
    // one point at 1.50, the centre of the first of them; row 3 gives 4.50.
    for (int i = 0; i < 4; ++i)
        Add({.a = float(i), .b = float(i + 1), .m = float(i + 2), .n = float(i + 3), .lat = i < 3 ? 4530.25f : 4531.0f,
             .lon = -7312.5f});
    TRes2dinvOptions o = Options(0);
    o.includeGps = true;
    EXPECT_EQ(Export(o), 4);
    EXPECT_EQ(From("Global"), QByteArray("Global Coordinates present\r\nNumber of coordinate points\r\n     2\r\n"
                                         "1.50  -73.208333  45.504167\r\n4.50  -73.208333  45.516667\r\n0\r\n0\r\n0\r\n"));
}
