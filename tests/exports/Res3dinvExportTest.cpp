/*
 * Tests ExportRes3dinv by building grids of records, exporting with TRes3dinvOptions and checking
 * the text in data.FTextStream. The fixture has no dialogs: each Add appends one record and one
 * keep-list row whose kept flag comes from the Quad, so records and rows are cleared together.
 * AddCrossings builds rows in which every electrode moves, so the remote detection flags none of
 * them. A refusing export must show a scripted message and leave the stream as it was before the
 * call.
 */
#include "exports/Res3dinvExport.h"

#include "common/TKytral.h"
#include "tests/support/ScriptedInteraction.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

// One record: array code, A, B, M, N and the values.
struct Quad {
    // Untouched electrodes keep the TXYZPoint defaults. A Quad with kept false stays in the data
    // but is skipped by the export.
    int code = 0;
    TXYZPoint a, b, m, n;
    float rho = 100, vp = 5, in = 1, mValue = 0;
    bool xyz = true;
    bool kept = true;
};

class Res3dinvExport : public ::testing::Test {
protected:
    void SetUp() override { data.SetServices({&ui, nullptr, &geometry}); }

    // A table of field pointers lets one loop copy the four points into the record's x, y and z
    // fields, narrowing each double to float.
    void Add(const Quad& q)
    {
        TQuintMesure* r = data.AppendRecord();
        r->ElArray = int16_t(q.code);
        r->HasXyz = q.xyz ? 1 : 0;
        float* const xyz[4][3] = {{&r->xA, &r->yA, &r->zA},
                                  {&r->xB, &r->yB, &r->zB},
                                  {&r->xM, &r->yM, &r->zM},
                                  {&r->xN, &r->yN, &r->zN}};
        const TXYZPoint* points[4] = {&q.a, &q.b, &q.m, &q.n};
        for (int e = 0; e < 4; ++e) {
            *xyz[e][0] = float(points[e]->x);
            *xyz[e][1] = float(points[e]->y);
            *xyz[e][2] = float(points[e]->z);
        }
        r->Rho = q.rho;
        r->Vp = q.vp;
        r->In = q.in;
        r->M = q.mValue;
        // Mdly 20 and Time 260 give the 0.02,0.3 IP window line, as in the 2D file.
        r->Mdly = 20.0f;
        r->Time = 260.0f;
        rows.push_back({q.kept, {}});
    }

    // Rows over electrodes at every crossing of xs and ys (row by row): row k
    // takes electrodes k to k + 3, round the list, so every electrode moves.
    void AddCrossings(const std::vector<double>& xs, const std::vector<double>& ys, int code = 0)
    {
        std::vector<TXYZPoint> e;
        for (double y : ys)
            for (double x : xs)
                e.emplace_back(x, y, 0.0);
        // Trace for xs {0,5} and ys {0,5}: e holds (0,0), (5,0), (0,5) and (5,5). Row 1 takes
        // e[1], e[2], e[3] and e[0]; Rho runs from 100 to 103 and M from 0 to 1.5 in steps of 0.5,
        // as kSquareRows shows.
        const std::size_t n = e.size();
        for (std::size_t k = 0; k < n; ++k)
            Add({.code = code, .a = e[k], .b = e[(k + 1) % n], .m = e[(k + 2) % n], .n = e[(k + 3) % n],
                 .rho = float(100 + k), .mValue = float(k) / 2.0f});
    }

    // A four-argument overload, used in the range test, takes the topography as content instead of
    // reading a file.
    int Export(const TRes3dinvOptions& options) { return ExportRes3dinv(data, rows, options); }
    QByteArray Text() const { return data.FTextStream.Bytes(); }

    // Options sets only the title "Grid" and the array code; every other field keeps its default.
    static TRes3dinvOptions Options(int code = 0)
    {
        TRes3dinvOptions o;
        o.title = "Grid";
        o.arrayCode = code;
        return o;
    }

    ScriptedInteraction ui;
    GeometryOptions geometry;
    TKytral data;
    TRowKeepList rows;
};

// The text AddCrossings({0,5},{0,5}) produces: the count 4, the x y pairs of A, B, M and N, then
// Rho and the chargeability M.
const QByteArray kSquareRows = "4 0.00  0.00 5.00  0.00 0.00  5.00 5.00  5.00 100.00  0.00\r\n"
                               "4 5.00  0.00 0.00  5.00 5.00  5.00 0.00  0.00 101.00  0.50\r\n"
                               "4 0.00  5.00 5.00  5.00 0.00  0.00 5.00  0.00 102.00  1.00\r\n"
                               "4 5.00  5.00 0.00  0.00 5.00  0.00 0.00  5.00 103.00  1.50\r\n";

}  // namespace

TEST_F(Res3dinvExport, WritesAUniformRectangularGridWithIp)
{
    AddCrossings({0, 5}, {0, 5});
    TRes3dinvOptions options = Options();
    options.includeIp = true;
    // The four rows return 8.
    EXPECT_EQ(Export(options), 8);
    // Uniform grid: 2 columns and 2 lines with spacing 5.00 in x and in y, then 11, array 3, type
    // 0, the count 4 and the IP block.
    EXPECT_EQ(Text(), QByteArray("Grid\r\n2\r\n2\r\n5.00\r\n5.00\r\n11\r\n3\r\n"
                                 "Type of measurement (0=app. resistivity,1=resistance)\r\n0\r\n4\r\n"
                                 "IP present\r\nChargeability\r\nmV/V\r\n0.02,0.3\r\n") +
                          kSquareRows + QByteArray("0\r\n0\r\n0\r\n0\r\n"));
}

TEST_F(Res3dinvExport, WritesTheGridBlockOfEachType)
{
    // columns and lines are used only by the trapezoidal type, and head is a fragment expected
    // somewhere in the text.
    const struct {
        const char* name;
        std::vector<double> xs;
        int code;
        TGridType type;
        bool allowArbitrary;
        int columns, lines;
        QByteArray head;
    } cases[] = {
        {"nonuniform", {0, 5, 15}, 0, TGridType::Rectangular, false, 0, 0,
         "Grid\r\n3\r\n2\r\nnonuniform grid\r\nx-location of grid-lines\r\n0.00 5.00 15.00 "
         "\r\ny-location of grid-lines\r\n0.00 5.00 \r\n11\r\n3\r\n"},
        // The factor line ends in its digit; the array block brings the line break.
        {"trapezoidal", {0, 5, 15}, 0, TGridType::Trapezoidal, false, 3, 2,
         "Grid\r\n3\r\n2\r\nTrapezoidal grid used\r\nLocation of electrodes given line-by-line\r\n"
         "Line 1\r\n0.00,0.00,0\r\n5.00,0.00,0\r\n15.00,0.00,0\r\n"
         "Line 2\r\n0.00,5.00,0\r\n5.00,5.00,0\r\n15.00,5.00,0\r\n"
         "Type of geometrical factor (0=horizontal, 1=linear, 2=user defined\r\n0\r\n11\r\n3\r\n"},
        {"equatorial on a uniform grid", {0, 5}, 13, TGridType::Rectangular, false, 0, 0,
         "Grid\r\n2\r\n2\r\n5.00\r\n5.00\r\n8\r\n4\r\n"},
        {"hole surface after a trapezoid", {0, 5}, 8, TGridType::Trapezoidal, false, 2, 2,
         "by-line\r\nLine 1\r\n0.00,0.00,0\r\n5.00,0.00,0\r\nLine 2\r\n0.00,5.00,0\r\n5.00,5.00,0\r\n"
         "Type of geometrical factor (0=horizontal, 1=linear, 2=user defined\r\n0\r\n13\r\n4\r\n"},
        // Too few columns for arbitrary positions: a random grid, every
        // electrode a point electrode.
        {"random", {0, 5}, 0, TGridType::Rectangular, true, 0, 0,
         "Grid\r\n2\r\n2\r\nnonuniform grid\r\nx-location of grid-lines\r\n-1.00 6.00 "
         "\r\ny-location of grid-lines\r\n-1.00 6.00 \r\n11\r\n3\r\n"
         "Type of measurement (0=app. resistivity,1=resistance)\r\n0\r\n"
         "Point Electrodes outside grid present\r\nNumber of point electrodes\r\n4\r\n"
         "Point electrode 1\r\nCoordinates of electrode\r\n0.00,0.00,0.00\r\n"
         "Point electrode 2\r\nCoordinates of electrode\r\n5.00,0.00,0.00\r\n"
         "Point electrode 3\r\nCoordinates of electrode\r\n0.00,5.00,0.00\r\n"
         "Point electrode 4\r\nCoordinates of electrode\r\n5.00,5.00,0.00\r\n4\r\n4 0.00"},
    };
    // xs {0,5,15} has unequal steps, so the grid lists its lines instead of one spacing. In the
    // random case, with allowArbitrary and only two columns, the grid lines move one unit past the
    // electrodes to -1.00 and 6.00, and every electrode is a point electrode.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data.ClearRecords();
        rows.clear();
        AddCrossings(c.xs, {0, 5}, c.code);
        TRes3dinvOptions options = Options(c.code);
        options.gridType = c.type;
        options.allowArbitrary = c.allowArbitrary;
        options.columns = c.columns;
        options.lines = c.lines;
        EXPECT_EQ(Export(options), int(2 * rows.size()));
        EXPECT_TRUE(Text().contains(c.head)) << Text().constData();
        // Every case ends with a data row's trailing space followed by the four closing zeros.
        EXPECT_TRUE(Text().endsWith(" \r\n0\r\n0\r\n0\r\n0\r\n")) << Text().constData();
    }
}

TEST_F(Res3dinvExport, OnePointElectrodeComesWithTheFixedSecondOne)
{
    AddCrossings({0, 5, 10, 15, 20}, {0, 5, 10, 15, 20});
    // This A at (7.3, 22.4, 2) is off the grid. With allowArbitrary it becomes point electrode 1,
    // and 22.40 is added as a y grid line, giving 6 lines.
    Add({.a = {7.3, 22.4, 2}, .b = {0, 0, 0}, .m = {5, 0, 0}, .n = {10, 0, 0}});
    TRes3dinvOptions options = Options();
    options.allowArbitrary = true;
    EXPECT_EQ(Export(options), 2 * 26);
    const QByteArray text = Text();
    EXPECT_TRUE(text.startsWith("Grid\r\n5\r\n6\r\nnonuniform grid\r\nx-location of grid-lines\r\n"
                                "0.00 5.00 10.00 15.00 20.00 \r\ny-location of grid-lines\r\n"
                                "0.00 5.00 10.00 15.00 20.00 22.40 \r\n11\r\n"))
        << text.constData();
    // The second point electrode is written at 1.00,0.00,0.00, and the count 26 follows the list.
    EXPECT_TRUE(text.contains("\r\n0\r\nPoint Electrodes outside grid present\r\nNumber of point electrodes\r\n2\r\n"
                              "Point electrode 1\r\nCoordinates of electrode\r\n7.30,22.40,2.00\r\n"
                              "Point electrode 2\r\nCoordinates of electrode\r\n1.00,0.00,0.00\r\n26\r\n"))
        << text.constData();
    EXPECT_FALSE(text.contains("9999999"));
}

TEST_F(Res3dinvExport, RefusesWithAMessageAndLeavesTheStream)
{
    // Each case expects its one message, a return of 0 and the stream still holding "before".
    const struct {
        const char* name;
        std::vector<Quad> quads;
        TGridType type;
        int columns, lines;
        const char* message;
    } cases[] = {
        {"one row: every electrode remote", {Quad{.a = {0, 0, 0}, .b = {5, 0, 0}, .m = {0, 5, 0}, .n = {5, 5, 0}}},
         TGridType::Rectangular, 0, 0, "Both A and B detected as remote"},
        {"no usable electrode",
         {Quad{.a = {10000, 0, 0}, .b = {10005, 0, 0}, .m = {0, 5, 10000}, .n = {5, 5, 10000}},
          Quad{.a = {10005, 0, 0}, .b = {10000, 0, 0}, .m = {5, 5, 10000}, .n = {0, 5, 10000}}},
         TGridType::Rectangular, 0, 0, "Error : no electrodes with available position"},
        {"trapezoid without lines", {}, TGridType::Trapezoidal, 2, 0, "Error: Your grid has zeros lines or columns"},
        {"trapezoid of other size", {}, TGridType::Trapezoidal, 3, 2,
         "Error: The number of lines and columns does not fit the number of electrodes"},
        {"one line of electrodes",
         {Quad{.a = {0, 0, 0}, .b = {5, 0, 0}, .m = {10, 0, 0}, .n = {15, 0, 0}},
          Quad{.a = {5, 0, 0}, .b = {10, 0, 0}, .m = {15, 0, 0}, .n = {0, 0, 0}}},
         TGridType::Rectangular, 0, 0, "A RES3DINV grid needs two lines in x and in y at least"},
    };
    // In the size case, 3 columns by 2 lines make 6 places for the 4 electrodes of the crossings.
    // In the no-lines case, 0 lines is refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data.ClearRecords();
        rows.clear();
        // Cases without quads use the 2 by 2 crossings, so only the trapezoid options cause the
        // refusal.
        if (c.quads.empty())
            AddCrossings({0, 5}, {0, 5});
        for (const Quad& q : c.quads)
            Add(q);
        // The stream is seeded so that a refusal can be seen to write nothing.
        data.FTextStream.Assign("before");
        TRes3dinvOptions options = Options();
        options.gridType = c.type;
        options.columns = c.columns;
        options.lines = c.lines;
        ui.Expect(QString::fromUtf8(c.message));
        EXPECT_EQ(Export(options), 0);
        EXPECT_EQ(Text(), "before");
        EXPECT_TRUE(ui.AllAnswered());
    }
}

TEST_F(Res3dinvExport, ChosenArrayWithoutRowsWritesTheHeaderAlone)
{
    AddCrossings({0, 5}, {0, 5});
    // The fifth record has raw values. With array 2 chosen no row matches, so only the header and
    // the closing zeros are written, and 4 still comes back.
    Add({.a = {0, 0, 0}, .b = {5, 0, 0}, .m = {0, 5, 0}, .n = {5, 5, 0}, .xyz = false});
    EXPECT_EQ(Export(Options(2)), 4);
    EXPECT_EQ(Text(), "Grid\r\n2\r\n2\r\n5.00\r\n5.00\r\n11\r\n0\r\n"
                      "Type of measurement (0=app. resistivity,1=resistance)\r\n0\r\n4\r\n0\r\n0\r\n0\r\n0\r\n");
}

TEST_F(Res3dinvExport, ValuesInResistanceForm)
{
    // The value is Vp/In with five decimals: 5/2 is 2.50000 and 5/-0.0002 is -25000.00000. With In
    // of 0.0001 or -0.0001 the value is written as 0.00 instead.
    const struct {
        float vp, in;
        const char* value;
    } cases[] = {
        {5, 2, " 2.50000 "},
        {5, -0.0002f, " -25000.00000 "},
        {5, 0.0001f, " 0.00 "},
        {5, -0.0001f, " 0.00 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        data.ClearRecords();
        rows.clear();
        AddCrossings({0, 5}, {0, 5});
        // Only the first row changes; the fragment looks for it after N's pair at (5,5).
        data.Record(0)->Vp = c.vp;
        data.Record(0)->In = c.in;
        TRes3dinvOptions options = Options();
        options.measurementType = 1;
        Export(options);
        EXPECT_TRUE(Text().contains(QByteArray("5.00  5.00") + c.value + "\r\n")) << Text().constData();
    }
}

// Pole-pole rows with B and N far away: B at the same place in every row.
TEST_F(Res3dinvExport, RemoteElectrodes)
{
    // farB lies past the remote limit. farN has x -500 but keeps one place in every row, so it is
    // flagged while lying at a usable place.
    const TXYZPoint farB{99999.5, 7, 1}, farN{-500, 3, 2};
    const auto addPolePole = [&](int code) {
        data.ClearRecords();
        rows.clear();
        // An unkept raw record first: the remote positions come from the
        // first kept row with true coordinates.
        Add({.code = code, .a = {1, 1, 1}, .b = {2, 2, 2}, .m = {3, 3, 3}, .n = {4, 4, 4}, .xyz = false, .kept = false});
        // Rho 10, 20 and 30 mark the three kept rows in the text.
        Add({.code = code, .a = {0, 0, 0}, .b = farB, .m = {5, 0, 0}, .n = farN, .rho = 10});
        Add({.code = code, .a = {0, 5, 0}, .b = farB, .m = {5, 5, 0}, .n = farN, .rho = 20});
        Add({.code = code, .a = {5, 0, 0}, .b = farB, .m = {0, 5, 0}, .n = farN, .rho = 30});
    };
    // All of a case's parts must occur in the text.
    const struct {
        const char* name;
        int code;
        bool apart;
        std::vector<QByteArray> parts;
    } cases[] = {
        // N is at a usable place: it stays a grid electrode.
        {"pole-pole in the grid", 2, false,
         {"\r\n11\r\n2\r\n", "\r\n2 0.00  0.00 5.00  0.00 10.00 \r\n", "\r\n2 5.00  0.00 0.00  5.00 30.00 \r\n"}},
        {"pole-pole apart", 2, true,
         {"\r\n11\r\n2\r\n", "Remote electrodes included\r\nC2 remote electrode X, Y, Z location\r\n"
                             "99999.50,7.00,1.00\r\nApproximate geometric factor used\r\n"
                             "Remote electrodes included\r\nP2 remote electrode X, Y, Z location\r\n"
                             "-500.00,3.00,2.00\r\nApproximate geometric factor used\r\n",
          "\r\n2 0.00  0.00 5.00  0.00 10.00 \r\n"}},
        // B apart turns the rows into pole-dipole ones; N is written.
        {"dipole rows apart", 0, true,
         {"\r\n11\r\n6\r\n", "\r\n3 0.00  0.00 5.00  0.00 -500.00  3.00 10.00 \r\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        addPolePole(c.code);
        TRes3dinvOptions options = Options(c.code);
        options.remoteApart = c.apart;
        // Three kept rows return 6; the unkept raw row adds nothing.
        EXPECT_EQ(Export(options), 6);
        for (const QByteArray& part : c.parts)
            EXPECT_TRUE(Text().contains(part)) << part.constData() << "\nin\n" << Text().constData();
        // With remoteApart, C2 and P2 each get their own block, so the phrase appears twice.
        EXPECT_EQ(Text().count("Remote electrodes included"), c.apart ? 2 : 0);
    }
}

TEST_F(Res3dinvExport, RemoteApartWithoutRemoteElectrodesChangesNothing)
{
    AddCrossings({0, 5}, {0, 5});
    TRes3dinvOptions options = Options();
    options.includeIp = true;
    options.remoteApart = true;
    EXPECT_EQ(Export(options), 8);
    // No electrode is fixed, so remoteApart leaves array 3 and the rows exactly as in the plain
    // export.
    EXPECT_TRUE(Text().contains("\r\n11\r\n3\r\n"));
    EXPECT_TRUE(Text().contains(kSquareRows));
}

TEST_F(Res3dinvExport, RemoteCurrentElectrodeApartNegatesTheValue)
{
    // A lies past the limit and at the same place in both rows. With remoteApart the row is
    // written with B, M and N, and the value turns negative.
    const TXYZPoint farA{99999.5, 0, 0};
    Add({.code = 1, .a = farA, .b = {0, 0, 0}, .m = {5, 0, 0}, .n = {10, 0, 0}, .rho = 10});
    Add({.code = 1, .a = farA, .b = {0, 5, 0}, .m = {5, 5, 0}, .n = {10, 5, 0}, .rho = 20});
    TRes3dinvOptions options = Options(1);
    options.remoteApart = true;
    EXPECT_EQ(Export(options), 4);
    EXPECT_TRUE(Text().contains("\r\n3 0.00  0.00 5.00  0.00 10.00  0.00 -10.00 \r\n")) << Text().constData();
    // Without remoteApart the same three pairs are written and the value stays positive.
    options.remoteApart = false;
    Export(options);
    EXPECT_TRUE(Text().contains("\r\n3 0.00  0.00 5.00  0.00 10.00  0.00 10.00 \r\n"))
        << Text().constData();
}

// Every form of a data row, with and without electrodes the detection flags
// remote: the inversion program reads as many positions as the count says,
// so a far electrode left unflagged must not shift the value.
TEST_F(Res3dinvExport, EveryRowFormCountsThePairsItWrites)
{
    // p0 to p3 are the corners of a 5 m square.
    const TXYZPoint p0{0, 0, 0}, p1{5, 0, 0}, p2{0, 5, 0}, p3{5, 5, 0};
    // Far electrodes: at one place in every row (flagged) or moving (not).
    const TXYZPoint farB{99999.99, 0, 0}, farN{99999.99, 7, 0}, farMoving0{99999.99, 0, 0}, farMoving1{99999.99, 5, 0};
    const struct {
        const char* name;
        int code;
        bool apart;
        std::vector<Quad> quads;
        QByteArray firstRow;
    } cases[] = {
        {"four regular, none flagged", 0, false,
         {{.a = p0, .b = p1, .m = p2, .n = p3}, {.a = p1, .b = p2, .m = p3, .n = p0}},
         "4 0.00  0.00 5.00  0.00 0.00  5.00 5.00  5.00 100.00 "},
        {"four regular, B and N flagged", 2, false,
         {{.a = p0, .b = p3, .m = p1, .n = p2}, {.a = p1, .b = p3, .m = p0, .n = p2}},
         "4 0.00  0.00 5.00  5.00 5.00  0.00 0.00  5.00 100.00 "},
        {"pole-pole, far B and N flagged", 2, false,
         {{.a = p0, .b = farB, .m = p1, .n = farN}, {.a = p2, .b = farB, .m = p3, .n = farN}},
         "2 0.00  0.00 5.00  0.00 100.00 "},
        {"pole-pole, far B flagged, far N moving", 2, false,
         {{.a = p0, .b = farB, .m = p1, .n = farMoving0}, {.a = p2, .b = farB, .m = p3, .n = farMoving1}},
         "2 0.00  0.00 5.00  0.00 100.00 "},
        {"pole-dipole, far B flagged", 1, false,
         {{.a = p0, .b = farB, .m = p1, .n = p2}, {.a = p1, .b = farB, .m = p2, .n = p3}},
         "3 0.00  0.00 5.00  0.00 0.00  5.00 100.00 "},
        {"pole-dipole, far B moving, none flagged", 1, false,
         {{.a = p0, .b = farMoving0, .m = p1, .n = p2}, {.a = p1, .b = farMoving1, .m = p2, .n = p3}},
         "3 0.00  0.00 5.00  0.00 0.00  5.00 100.00 "},
        {"pole-dipole, far N flagged", 1, false,
         {{.a = p0, .b = p1, .m = p2, .n = farN}, {.a = p1, .b = p2, .m = p3, .n = farN}},
         "3 0.00  0.00 5.00  0.00 0.00  5.00 100.00 "},
        {"dipole-dipole, far B flagged, in the grid", 0, false,
         {{.a = p0, .b = farB, .m = p1, .n = p2}, {.a = p1, .b = farB, .m = p2, .n = p3}},
         "3 0.00  0.00 5.00  0.00 0.00  5.00 100.00 "},
        {"dipole-dipole, far B flagged, apart", 0, true,
         {{.a = p0, .b = farB, .m = p1, .n = p2}, {.a = p1, .b = farB, .m = p2, .n = p3}},
         "3 0.00  0.00 5.00  0.00 0.00  5.00 100.00 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data.ClearRecords();
        rows.clear();
        // Each Quad is copied so that the case's code can be set on it.
        for (Quad q : c.quads) {
            q.code = c.code;
            Add(q);
        }
        TRes3dinvOptions options = Options(c.code);
        options.remoteApart = c.apart;
        options.allowArbitrary = true;
        const int written = int(c.quads.size());
        ASSERT_EQ(Export(options), 2 * written) << Text().constData();
        // The data rows come last, before the four closing zeros.
        const QList<QByteArray> lines = Text().split('\n');
        ASSERT_GT(lines.size(), written + 5);
        // The text ends in four zero lines and the empty piece after the final break, so the data
        // rows are the written ones just before those five elements.
        const QList<QByteArray> dataRows = lines.mid(lines.size() - 5 - written, written);
        EXPECT_EQ(dataRows.front(), c.firstRow + '\r') << Text().constData();
        for (const QByteArray& row : dataRows) {
            // simplified drops the '\r' and collapses the double spaces. A count of k then needs 1
            // + 2k + 1 fields: "2 0.00 0.00 5.00 0.00 100.00" has 6.
            const QList<QByteArray> fields = row.simplified().split(' ');
            // The count, its pairs and the value.
            EXPECT_EQ(fields.size(), 1 + 2 * fields.front().toInt() + 1) << row.constData();
        }
    }
}

TEST_F(Res3dinvExport, TopographyFromTheElectrodesAndFromAFile)
{
    QTemporaryDir dir;
    const QString withEnd = dir.filePath(QStringLiteral("end.txt"));
    const QString withoutEnd = dir.filePath(QStringLiteral("noend.txt"));
    // The points include a blank line and a field padded with spaces, both accepted; 9.125 prints
    // as 9.12.
    const QByteArray points = "#,X,Y,Z\r\n7,1.5,2,3\r\n\r\n8, 4.25 ,5,-6\r\n9,7,8,9.125";
    // The two files differ only in the final line end, and both list the same three points.
    for (const auto& [path, content] : {std::pair{withEnd, QByteArray(points + "\r\n")}, std::pair{withoutEnd, points}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // Read-only files are read as well.
        file.setPermissions(QFileDevice::ReadOwner);
    }
    AddCrossings({0, 5}, {0, 5});
    const QByteArray electrodes = "1,0.00,0.00,0.00\r\n2,5.00,0.00,0.00\r\n3,0.00,5.00,0.00\r\n4,5.00,5.00,0.00\r\n";
    // File points are numbered from first: 1 when they are listed alone and 5 after the four
    // electrodes in mode 3.
    const auto filePoints = [](int first) {
        return QByteArray(QByteArray::number(first) + ",1.50,2.00,3.00\r\n" + QByteArray::number(first + 1) +
                          ",4.25,5.00,-6.00\r\n" + QByteArray::number(first + 2) + ",7.00,8.00,9.12\r\n");
    };
    const auto Listed = [](const char* location, int count) {
        return QByteArray(QByteArray("Topography\r\n") + location +
                          "\r\nTopography in unstructured list\r\nNumber of points\r\n" + QByteArray::number(count) +
                          "\r\nList of topography data points ( index,x,y,z)\r\n");
    };
    const struct {
        const char* name;
        uint16_t mode;
        QString file;
        int xLocation;
        QByteArray list;
    } cases[] = {
        {"electrodes", 1, {}, 0, Listed(" 2", 4) + electrodes},
        {"file with final line end", 2, withEnd, 1, Listed(" 1", 3) + filePoints(1)},
        {"file without final line end", 2, withoutEnd, 0, Listed(" 2", 3) + filePoints(1)},
        {"both", 3, withEnd, 0, Listed(" 2", 7) + electrodes + filePoints(5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRes3dinvOptions options = Options();
        options.topographyMode = c.mode;
        options.topographyFile = c.file;
        options.xLocationMode = c.xLocation;
        EXPECT_EQ(Export(options), 8);
        EXPECT_TRUE(Text().endsWith(QByteArray(c.list + "0\r\n0\r\n0\r\n0\r\n"))) << Text().constData();
    }
}

TEST_F(Res3dinvExport, UnreadableTopographyFileRefuses)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.txt"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#,X,Y,Z\n1,2,3,4\n1,2,x,4\n");
    file.close();
    // A missing file and a folder are reported by their path.
    const struct {
        const char* name;
        QString file;
        QString message;
    } cases[] = {
        {"missing file", dir.filePath(QStringLiteral("none.txt")), QStringLiteral("none.txt")},
        {"folder", dir.path(), dir.path()},
        {"no number", bad, QStringLiteral("Line 3 of the topography file is not \"index,x,y,z\": \"1,2,x,4\"")},
    };
    AddCrossings({0, 5}, {0, 5});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data.FTextStream.Assign("before");
        TRes3dinvOptions options = Options();
        options.topographyMode = 2;
        options.topographyFile = c.file;
        ui.Expect(c.message);
        EXPECT_EQ(Export(options), 0);
        EXPECT_EQ(Text(), "before");
        EXPECT_TRUE(ui.AllAnswered());
    }
}

// The list is written with the inversion program's single precision in mind:
// a value beyond it is refused as a value that is no number is, nothing new
// in the stream.
TEST_F(Res3dinvExport, TopographyBeyondTheFloatRangeIsRefused)
{
    // 1e300 and 3.5e38 exceed single precision and are refused as out of range. 1e38 fits and
    // prints with all its digits, and 1e-300 becomes 0.00. 1e400, beyond even double, is reported
    // as a line that is not "index,x,y,z".
    const struct {
        const char* line;
        const char* listed;  // null: refused
        const char* message;
    } cases[] = {
        {"2,35.00,0,1e300", nullptr, "Line 3 of the topography file holds \"1e300\", which is out of range."},
        {"2,-1e300,0,1", nullptr, "Line 3 of the topography file holds \"-1e300\", which is out of range."},
        {"2,35.00, 3.5e38 ,1", nullptr, "Line 3 of the topography file holds \"3.5e38\", which is out of range."},
        {"2,35.00,0,-3.5e38", nullptr, "Line 3 of the topography file holds \"-3.5e38\", which is out of range."},
        {"2,35.00,0,1e38", "2,35.00,0.00,99999999999999997748809823456034029568.00\r\n", nullptr},
        {"2,35.00,0,1e-300", "2,35.00,0.00,0.00\r\n", nullptr},
        {"2,35.00,0,1e400", nullptr, "Line 3 of the topography file is not \"index,x,y,z\": \"2,35.00,0,1e400\""},
    };
    AddCrossings({0, 5}, {0, 5});
    TRes3dinvOptions options = Options();
    options.topographyMode = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        data.FTextStream.Assign("before");
        if (c.message)
            ui.Expect(QString::fromLatin1(c.message));
        const QByteArray file = QByteArray("#,X,Y,Z\r\n1,0,0,1\r\n") + c.line + "\r\n";
        // A listed case returns 8 for the four rows, and a refused one returns 0.
        EXPECT_EQ(ExportRes3dinv(data, rows, options, file), c.listed ? 8 : 0);
        if (c.listed)
            EXPECT_TRUE(Text().endsWith(QByteArray("1,0.00,0.00,1.00\r\n") + c.listed + "0\r\n0\r\n0\r\n0\r\n"))
                << Text().constData();
        else
            EXPECT_EQ(Text(), "before");
        EXPECT_TRUE(ui.AllAnswered());
    }
}

TEST_F(Res3dinvExport, ElectrodesBeyondTheNearLimitNeedLongSpacing)
{
    // Without Long Spacing, x 9999.5 is beyond the near limit, too few grid lines remain and the
    // export refuses with GridText::TooFewLines.
    AddCrossings({0, 9999.5}, {0, 5});
    geometry.longSpacing = false;
    ui.Expect(GridText::TooFewLines);
    EXPECT_EQ(Export(Options()), 0);
    geometry.longSpacing = true;
    EXPECT_EQ(Export(Options()), 8);
    // With Long Spacing the x spacing is the full 9999.50.
    EXPECT_TRUE(Text().startsWith("Grid\r\n2\r\n2\r\n9999.50\r\n5.00\r\n")) << Text().constData();
    EXPECT_TRUE(ui.AllAnswered());
}
