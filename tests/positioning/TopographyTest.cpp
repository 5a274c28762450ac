/*
 * Exercises the topography grid, whose rows hold X, Y and Z as text cells. The tests cover
 * conversion between float nodes and two-decimal text, cell errors that name their row and column,
 * and interpolation of zero elevations along each line. They also cover splitting the grid into
 * profile lines, the elevation axis margins, and reading and writing the node file. GPS elevations
 * are inserted through a matcher whose topography and import rules treat y differently. The last
 * fixture drives TTopographyCommand through a headless host and a scripted editor, checking which
 * kept electrodes take a node's elevation and when rho is recomputed and rows marked.
 */
#include "positioning/Topography.h"

#include "common/TKytralVorlex.h"
#include "positioning/TopographyCommand.h"
#include "processing/CorrectionCommands.h"
#include "tests/positioning/GpsLineEast.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/RegionalText.h"
#include "tests/support/ScriptedDialog.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct Node {
    float x;
    float y;
    float z;
};

// Flattens the nodes into consecutive x, y, z triples, the layout TopographyRows takes.
TTopographyRows Rows(const std::vector<Node>& nodes)
{
    std::vector<float> triples;
    for (const Node& n : nodes)
        triples.insert(triples.end(), {n.x, n.y, n.z});
    return TopographyRows(triples);
}

// Collects the Z column as text, so the comparisons also check how each elevation is formatted.
QStringList Elevations(const TTopographyRows& rows)
{
    QStringList texts;
    for (const auto& row : rows)
        texts << row[tcZ];
    return texts;
}

TEST(TopographyTest, CellsCarryTwoDecimalsAndAPointAndReadBackUnderAnyRegion)
{
    const TTopographyRows rows = Rows({{0.0f, -1.5f, 102.125f}});
    EXPECT_EQ(rows[0][tcX], QStringLiteral("0.00"));
    EXPECT_EQ(rows[0][tcY], QStringLiteral("-1.50"));
    EXPECT_EQ(rows[0][tcZ], QStringLiteral("102.12"));
    // The nodes are read back from the cell text, so z comes out as 102.12f and not the original
    // 102.125f.
    EXPECT_EQ(TopographyNodes(rows), (std::vector<float>{0.0f, -1.5f, 102.12f}));

    TTopographyRows typed = rows;
    // A cell typed in the regional form must still read as 7.5.
    typed[0][tcZ] = Regional("7.5");
    EXPECT_EQ(TopographyNumber(typed, 0, tcZ), 7.5f);
}

TEST(TopographyTest, AnyCellThatIsNoNumberNamesItsRowBeforeAnyNodeIsTaken)
{
    TTopographyRows rows = Rows({{0, 0, 1}, {5, 0, 2}, {10, 0, 3}});
    // Row index 1 is reported as "Row 2", because the message counts from one while Node() counts
    // from zero.
    rows[1][tcZ] = QStringLiteral("x");
    try {
        TopographyNodes(rows);
        FAIL() << "no error";
    } catch (const TopographyCellError& error) {
        EXPECT_EQ(error.Node(), 1);
        EXPECT_EQ(error.Column(), int(tcZ));
        EXPECT_EQ(error.Text(), QStringLiteral("Row 2, Z spacing: \"x\" is not a valid number"));
    }
    // The profile reads the same cells and fails on the same bad one.
    EXPECT_THROW(TopographyProfile(rows), TopographyCellError);
}

TEST(TopographyTest, InterpolationFillsEachLineBetweenItsKnownElevations)
{
    // selected is -1 when no row is selected; otherwise it names the row index that ends a run.
    const struct {
        const char* name;
        std::vector<Node> nodes;
        int selected;
        QStringList expected;
    } cases[] = {
        {"between two known", {{0, 0, 100}, {5, 0, 0}, {10, 0, 0}, {15, 0, 130}}, -1,
         {"100.00", "110.00", "120.00", "130.00"}},
        {"first node of 0 starts the run", {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {15, 0, 130}}, -1,
         {"0.00", "43.33", "86.67", "130.00"}},
        {"each line by itself",
         {{0, 0, 10}, {5, 0, 0}, {10, 0, 30}, {0, 5, 0}, {5, 5, 0}, {10, 5, 50}, {15, 5, 0}, {20, 5, 70}}, -1,
         {"10.00", "20.00", "30.00", "0.00", "0.00", "50.00", "60.00", "70.00"}},
        {"trailing zeros stay", {{0, 0, 10}, {5, 0, 20}, {10, 0, 0}, {15, 0, 0}}, -1,
         {"10.00", "20.00", "0.00", "0.00"}},
        {"the selected row closes the run before it", {{0, 0, 10}, {5, 0, 0}, {10, 0, 0}, {15, 0, 0}, {20, 0, 50}}, 2,
         {"10.00", "5.00", "0.00", "0.00", "50.00"}},
        {"equal x takes slope 1", {{5, 0, 10}, {5, 0, 0}, {5, 0, 20}}, -1, {"10.00", "10.00", "20.00"}},
        {"equal x side by side", {{5, 0, 10}, {5, 0, 20}}, -1, {"10.00", "20.00"}},
    };
    for (const auto& c : cases) {
        TTopographyRows rows = Rows(c.nodes);
        InterpolateTopography(rows, c.selected);
        EXPECT_EQ(Elevations(rows), c.expected) << c.name;
    }
}

TEST(TopographyTest, InterpolationStopsAtACellThatIsNoNumber)
{
    TTopographyRows rows = Rows({{0, 0, 10}, {5, 0, 0}, {10, 0, 30}, {15, 0, 0}, {20, 0, 0}});
    rows[3][tcZ] = QStringLiteral("a");
    // The bad cell is met after the run between 10 and 30 has been filled, so that run keeps its
    // 20 and nothing is undone.
    EXPECT_THROW(InterpolateTopography(rows, -1), TopographyCellError);
    EXPECT_EQ(rows[1][tcZ], QStringLiteral("20.00"));
}

TEST(TopographyTest, AProfileLineEndsWhereYRises)
{
    const std::vector<TProfileLine> lines =
        TopographyProfile(Rows({{0, 0, 1}, {5, 0, 2}, {0, 5, 3}, {5, 5, 4}, {10, 0, 5}}));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].title, QStringLiteral("Y = 0.00"));
    EXPECT_EQ(lines[0].points.size(), 2u);
    EXPECT_EQ(lines[1].title, QStringLiteral("Y = 5.00"));
    ASSERT_EQ(lines[1].points.size(), 3u);
    // Each profile point is stored as {x, z}.
    EXPECT_EQ(lines[1].points[2], (std::array<double, 2>{10.0, 5.0}));
    EXPECT_TRUE(TopographyProfile({}).empty());
}

TEST(TopographyTest, ElevationAxisRule)
{
    const struct {
        double minimum, maximum, lower, upper;
    } cases[] = {
        {0.0, 0.005, -0.5, 0.5},      // near zero
        {-0.01, 50.0, -0.5, 52.525},  // the maximum's margin from the new minimum
        {150.0, 250.0, 140.0, 260.0}, // above 100
        {20.0, 60.0, 18.0, 62.1},     // a twentieth of the span
        {-40.0, -20.0, -41.0, -18.95},
    };
    for (const auto& c : cases) {
        const TProfileRange range = ProfileElevationRange(c.minimum, c.maximum);
        EXPECT_DOUBLE_EQ(range.lower, c.lower) << c.minimum << " " << c.maximum;
        EXPECT_DOUBLE_EQ(range.upper, c.upper) << c.minimum << " " << c.maximum;
    }
}

TEST(TopographyTest, TheFileHoldsAHeaderAndOneLinePerNode)
{
    TTopographyRows rows = Rows({{0, 0, 102.5f}, {5, 0, 0}, {10, 0, 0}});
    rows[2][tcZ] = QStringLiteral("7");
    // The header is followed by one CRLF line per node, numbered from 1; the typed "7" is written
    // as it stands and not reformatted to two decimals.
    EXPECT_EQ(TopographyFile::Text(rows), QByteArray("#,X,Y,Z\r\n1,0.00,0.00,102.50\r\n2,5.00,0.00,0.00\r\n"
                                                     "3,10.00,0.00,7\r\n"));
}

TEST(TopographyTest, HeaderSearch)
{
    const struct {
        QStringList lines;
        std::optional<qsizetype> first;
    } cases[] = {
        {{"#,X,Y,Z", "1,0,0,1"}, 1},
        {{"survey 12", "#,A,B", "#,X,Y,Z", "1,0,0,1"}, 3},
        {{"X,Y,Z", "1,0,0,1"}, std::nullopt},
        {{"# remark", "#,X,Y,Z", "1,0,0,1"}, std::nullopt},
        {{"#,X,Y,Z"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TopographyFile::FirstNodeLine(c.lines), c.first) << c.lines.join(u'|').toStdString();
}

class TopographyLoadTest : public ::testing::Test {
protected:
    TTopographyLoad Load(const QByteArray& text) { return LoadTopographyText(rows, text, QStringLiteral("t.txt")); }

    // Three nodes at elevation 0; each load replaces only the Z texts of the rows it matches.
    TTopographyRows rows = Rows({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
};

TEST_F(TopographyLoadTest, MatchingLinesGiveTheirTextsAsTheyStand)
{
    // The line for node 3 still matches despite its spaces and quotes. "bad line" and the
    // three-field "2,5,0" are passed over without a problem, and the elevation texts are kept as
    // they stand.
    const TTopographyLoad load = Load("#,X,Y,Z\r\n1,0.00,0.00,102.5\r\n3, 10 ,0,\"99.25\"\r\nbad line\r\n2,5,0\r\n");
    EXPECT_TRUE(load.headerFound);
    EXPECT_TRUE(load.problem.isEmpty());
    EXPECT_EQ(load.matched, 2);
    EXPECT_EQ(Elevations(rows), (QStringList{"102.5", "0.00", "99.25"}));
}

TEST_F(TopographyLoadTest, AFileWithoutTheHeaderLoadsNothing)
{
    const TTopographyLoad load = Load("X,Y,Z\r\n1,0.00,0.00,102.5\r\n");
    EXPECT_FALSE(load.headerFound);
    EXPECT_EQ(Elevations(rows), (QStringList{"0.00", "0.00", "0.00"}));
}

TEST_F(TopographyLoadTest, ALineWhosePositionDiffersLeavesItsRow)
{
    // x 5.01 against 5, and y 1 against 0, are enough to leave each row untouched.
    Load("#,X,Y,Z\r\n2,5.01,0,50\r\n3,10,1,60\r\n");
    EXPECT_EQ(Elevations(rows), (QStringList{"0.00", "0.00", "0.00"}));
}

TEST_F(TopographyLoadTest, ALineThatCannotBeUsedEndsTheLoadKeepingTheRowsBefore)
{
    const struct {
        const char* line;
    } cases[] = {{"0,0,0,7"}, {"4,0,0,7"}, {"-1,0,0,7"}, {"a,0,0,7"}, {"3,x,0,7"}, {"3,10,y,7"}};
    for (const auto& c : cases) {
        rows = Rows({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
        const QByteArray text = QByteArray("#,X,Y,Z\r\n1,0,0,11\r\n") + c.line + "\r\n2,5,0,22\r\n";
        const TTopographyLoad load = Load(text);
        EXPECT_EQ(load.problem, QStringLiteral("Line 3 of t.txt cannot be used: %1").arg(QString::fromLatin1(c.line)));
        // Row 1 keeps the 11 read before the bad line, and the 22 for node 2 after it is never
        // applied.
        EXPECT_EQ(Elevations(rows), (QStringList{"11", "0.00", "0.00"})) << c.line;
    }
}

// Points due east of (45, 5), each the given metres away, with altitudes.
std::vector<GpsPoint> PointsEast(const std::vector<std::pair<double, float>>& metresAndAltitudes)
{
    std::vector<GpsPoint> points;
    for (const auto& [metres, altitude] : metresAndAltitudes)
        points.push_back(GpsLineEast::PointAt(metres, altitude));
    return points;
}

TGpsFrame EastFrame(const std::vector<GpsPoint>& points)
{
    return GpsLineEast::Frame(100.0f, points.back().longitude);
}

TEST(TopographyGpsTest, EachNodeTakesTheAltitudeOfItsPointInGeneralForm)
{
    const std::vector<GpsPoint> points = PointsEast({{0, 123.4f}, {50, 130.0f}, {100, 141.25f}});
    TTopographyRows rows = Rows({{0, 0, 0}, {50, 0, 0}, {100, 0, 7}, {300, 0, 9}});
    HeadlessHost::Progress progress;
    EXPECT_EQ(InsertGpsElevations(rows, EastFrame(points), points, progress), 3);
    // The node at x 300 has no point and keeps "9.00". Matched elevations are written in general
    // form: 123.4f widened to double shows as 123.400001525879, and 130 shows without decimals.
    EXPECT_EQ(Elevations(rows), (QStringList{"123.400001525879", "130", "141.25", "9.00"}));
    // The progress range and position count equal the four nodes, not the three matches.
    EXPECT_EQ(progress.range, (std::pair<int, int>{0, 4}));
    EXPECT_EQ(progress.positions, 4);
}

// While the nodes are matched the rows stay as they were, so what is read
// from the grid meanwhile (the editor's OK) is never half of it; a cancel
// leaves them so.
TEST(TopographyGpsTest, ACancelledMatchChangesNoNode)
{
    const std::vector<GpsPoint> points = PointsEast({{0, 123.4f}, {50, 130.0f}, {100, 141.25f}});
    TTopographyRows rows = Rows({{0, 0, 0}, {50, 0, 0}, {100, 0, 7}});
    const TTopographyRows before = rows;
    HeadlessHost::Progress progress;
    bool unchangedMeanwhile = true;
    // At every position the rows must still equal the original, and position 3 sets cancel; the
    // match then returns 0.
    progress.onPosition = [&](int position) {
        unchangedMeanwhile = unchangedMeanwhile && rows == before;
        progress.cancel = position == 3;
    };
    EXPECT_EQ(InsertGpsElevations(rows, EastFrame(points), points, progress), 0);
    EXPECT_TRUE(unchangedMeanwhile);
    EXPECT_EQ(rows, before);
}

TEST(TopographyGpsTest, ANodeThatIsNoNumberStopsTheMatchWithTheNodesBeforeItSet)
{
    const std::vector<GpsPoint> points = PointsEast({{0, 123.4f}, {50, 130.0f}, {100, 141.25f}});
    TTopographyRows rows = Rows({{0, 0, 0}, {50, 0, 0}, {100, 0, 7}});
    rows[1][tcX] = QStringLiteral("x");
    EXPECT_THROW(InsertGpsElevations(rows, EastFrame(points), points, NullProgress::Instance()), TopographyCellError);
    // Row 0 was already set when row 1's x failed, and row 2 keeps its 7.00.
    EXPECT_EQ(Elevations(rows), (QStringList{"123.400001525879", "0.00", "7.00"}));
}

TEST(TopographyGpsTest, PointsBeyondTheToleranceChangeNothing)
{
    const std::vector<GpsPoint> points = PointsEast({{500, 1.0f}, {600, 2.0f}, {700, 3.0f}});
    TGpsFrame frame = EastFrame(points);
    // Moving the direction point to the first track point at x 500 leaves every node at least 400
    // m from any point, so none is matched.
    frame.dirLongitude = points.front().longitude;
    frame.dirX = 500.0f;
    TTopographyRows rows = Rows({{0, 0, 0}, {50, 0, 5}, {100, 0, 0}});
    EXPECT_EQ(InsertGpsElevations(rows, frame, points, NullProgress::Instance()), 0);
    EXPECT_EQ(Elevations(rows), (QStringList{"0.00", "5.00", "0.00"}));
}

TEST(TopographyGpsTest, APointOnTheReferenceMeridianTakesTheRotationAloneAsBearing)
{
    // North of the reference, with the direction point north too: no rotation.
    const std::vector<GpsPoint> points{{45.0005f, 5.0f, 12.0f}};
    TGpsFrame frame;
    frame.refLatitude = 45.0f;
    frame.refLongitude = 5.0f;
    frame.dirY = 100.0f;
    frame.dirLatitude = 45.001f;
    frame.dirLongitude = 5.0f;
    frame.gpsError = 5.0f;
    // 0.0005 degrees of arc on the equatorial radius 6378137 m is about 55.66 m north of the
    // reference.
    const float metres = float(6378137.0 * 0.0005 * 3.141592653589793 / 180.0);
    const TGpsPointMatcher topography(frame, points, TGpsMatchRules::Topography);
    EXPECT_EQ(topography.BestPoint(metres, 0.0f), 0);
    // Given as the second argument, the same distance matches nothing under the topography rules
    // but does match under the import rules.
    EXPECT_EQ(topography.BestPoint(0.0f, metres), TGpsPointMatcher::kNone);
    const TGpsPointMatcher import(frame, points, TGpsMatchRules::Import);
    EXPECT_EQ(import.BestPoint(0.0f, metres), 0);
}

TEST(TopographyGpsTest, YIsLookedAtAlsoAtZero)
{
    // The points lie on the array's line y = 10: a node at y = 0 passes the
    // import's y test by its exception, never the editor's.
    const std::vector<GpsPoint> points = PointsEast({{50, 1.0f}, {100, 2.0f}});
    TGpsFrame frame = EastFrame(points);
    frame.gpsError = 2.0f;
    frame.refY = 10.0f;
    frame.dirY = 10.0f;
    const TGpsPointMatcher topography(frame, points, TGpsMatchRules::Topography);
    const TGpsPointMatcher import(frame, points, TGpsMatchRules::Import);
    EXPECT_EQ(topography.BestPoint(50.0f, 0.0f), TGpsPointMatcher::kNone);
    EXPECT_EQ(import.BestPoint(50.0f, 0.0f), 0);
}

// ---- The command ----

struct Row {
    float xA, xB, xM, xN;
};

// Builds kept records with fixed In and Vp so that RecomputeRho gives each row a Rho, then clears
// FChanged so that the tests see only the marks the command sets.
std::unique_ptr<TKytral> Rows4(const std::vector<Row>& rows)
{
    auto data = std::make_unique<TKytralVorlex>();
    for (const Row& row : rows) {
        TQuintMesure* r = data->AppendRecord();
        r->HasXyz = 1;
        r->xA = row.xA;
        r->xB = row.xB;
        r->xM = row.xM;
        r->xN = row.xN;
        r->In = 100.0f;
        r->Vp = 10.0f;
    }
    const TRowKeepList all(rows.size());
    data->RecomputeRho(all);
    data->FChanged.fill(false);
    return data;
}

class TopographyCommandTest : public ::testing::Test {
protected:
    TopographyCommandTest()
    {
        // Electrode M lies 0.0005 and 0.002 m from 10. Row 2 is not kept, but it repeats row 0's
        // electrodes.
        host.Load(Rows4({{0, 30, 10.0005f, 20}, {0, 30, 10.002f, 20}, {0, 30, 10.0005f, 20}}));
        host.rows[2].Kept = false;
        host.data->FChanged.fill(false);
    }

    // The editor answers OK with one node at (10, 0) of elevation 50.
    void Run(bool recompute)
    {
        // Records whether the busy panel was still shown while the editor was open, then answers
        // OK with the single node (10, 0, 50).
        editor.answer = [this, recompute](TTopographyValues& values) {
            panelWhileEditing = host.panelShown;
            values.nodes = {10.0f, 0.0f, 50.0f};
            values.recomputeRho = recompute;
            return true;
        };
        command.Inserttopograhy1Click();
    }

    HeadlessHost host;
    ScriptedDialog<TTopographyValues> editor;
    TTopographyCommand command{host, editor};
    bool panelWhileEditing = true;
};

TEST_F(TopographyCommandTest, ARowWithRawSpacingsStopsItBeforeTheEditor)
{
    // One row without positions stops the command before any panel or editor, and the data stays
    // marked saved.
    host.data->Record(2)->HasXyz = 0;
    host.ui.Expect(CorrectionText::NeedsPositions);
    command.Inserttopograhy1Click();
    EXPECT_TRUE(host.ui.AllAnswered());
    EXPECT_TRUE(editor.shown.empty());
    EXPECT_EQ(host.panelShows, 0);
    EXPECT_TRUE(host.saved);
}

TEST_F(TopographyCommandTest, TheEditorGetsTheNodesOfTheKeptRowsCollectedUnderTheBusyPanel)
{
    editor.answer = [](TTopographyValues&) { return false; };
    command.Inserttopograhy1Click();
    const TTopographyValues& offered = editor.Offered();
    // The distinct x values are 0, 10.0005, 10.002, 20 and 30, giving 5 nodes of 3 floats each.
    EXPECT_EQ(offered.nodes.size(), 5u * 3u);
    EXPECT_TRUE(offered.recomputeRho);
    EXPECT_EQ(host.panelShows, 1);
    EXPECT_EQ(host.panelCaption, TopographyText::Updating);
    EXPECT_FALSE(host.panelShown);
    offered.help();
    // The editor's help callback opens help topic 1700.
    EXPECT_EQ(host.helpTopics, (std::vector<int>{1700}));
}

TEST_F(TopographyCommandTest, CancelChangesNothing)
{
    editor.answer = [](TTopographyValues& values) {
        values.nodes = {10.0f, 0.0f, 50.0f};
        return false;
    };
    command.Inserttopograhy1Click();
    EXPECT_EQ(host.data->Record(0)->zM, 0.0f);
    EXPECT_EQ(host.refreshes, 0);
    EXPECT_TRUE(host.saved);
}

TEST_F(TopographyCommandTest, KeptElectrodesAtANodeTakeItsElevation)
{
    const float rho = host.data->Record(0)->Rho;
    Run(false);
    EXPECT_FALSE(panelWhileEditing);
    EXPECT_EQ(host.data->Record(0)->zM, 50.0f);  // 0.0005 from the node
    EXPECT_EQ(host.data->Record(1)->zM, 0.0f);   // 0.002 from it
    EXPECT_EQ(host.data->Record(2)->zM, 0.0f);   // not kept
    // Without recompute, Rho and the change mark stay as they were, yet the data is no longer
    // saved and the view is refreshed once.
    EXPECT_EQ(host.data->Record(0)->Rho, rho);
    EXPECT_FALSE(host.data->FChanged[0]);
    EXPECT_FALSE(host.saved);
    EXPECT_EQ(host.refreshes, 1);
}

TEST_F(TopographyCommandTest, RecomputeRhoMarksTheRowsWhoseFactorChanged)
{
    const float rho = host.data->Record(0)->Rho;
    Run(true);
    EXPECT_NE(host.data->Record(0)->Rho, rho);
    // Only row 0's electrode moved, so only its factor, Rho and mark change; row 1 is out of
    // tolerance and row 2 is not kept.
    EXPECT_TRUE(host.data->FChanged[0]);
    EXPECT_FALSE(host.data->FChanged[1]);
    EXPECT_FALSE(host.data->FChanged[2]);
}

}  // namespace
