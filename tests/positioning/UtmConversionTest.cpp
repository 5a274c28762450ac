#include "positioning/UtmConversion.h"

#include "common/RecordElectrodes.h"
#include "platform/Progress.h"
#include "positioning/GpsImport.h"
#include "tests/positioning/GpsLineEast.h"
#include "tests/positioning/GpsRows.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/OutsideTool.h"
#include "tests/support/ScriptedDialog.h"
#include "tests/support/SurveyBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <numbers>
#include <optional>
#include <set>

namespace {

// A row of four electrodes A, B, M, N on a line along y = 0.
struct Line {
    std::array<float, 4> x;
    std::array<float, 4> z{};
    float latitude = 4500;  // 45 degrees
    float longitude = 500;  // 5 degrees
    double dateTime = 0;
    bool kept = true;
};

class Survey {
public:
    explicit Survey(std::initializer_list<Line> lines)
    {
        data->SetServices({&ui, nullptr, nullptr});
        for (const Line& line : lines) {
            TQuintMesure& r = *data->AppendRecord();
            r.HasXyz = 1;
            r.xA = line.x[0], r.xB = line.x[1], r.xM = line.x[2], r.xN = line.x[3];
            r.zA = line.z[0], r.zB = line.z[1], r.zM = line.z[2], r.zN = line.z[3];
            r.Latitude = line.latitude;
            r.Longitude = line.longitude;
            r.DateTime = line.dateTime;
            r.Ignored = line.kept ? 0 : 1;
            rows.push_back({line.kept, {}});
        }
    }

    TQuintMesure& Row(int row) { return *data->Record(row); }

    ScriptedInteraction ui;
    std::unique_ptr<TKytral> data = std::make_unique<TKytral>();
    TRowKeepList rows;
};

// The geodesy tools' answer for each input line ("lat lon azimuth distance"
// for GeodSolve, "lat lon" for GeoConvert -u), as numbers.
std::vector<std::vector<double>> Tool(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    const ToolRun run = RunTool(program, arguments, input);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    std::vector<std::vector<double>> lines;
    for (const QByteArray& line : run.out.trimmed().split('\n')) {
        std::vector<double> numbers;
        for (const QByteArray& field : line.simplified().split(' '))
            numbers.push_back(field.toDouble());
        lines.push_back(numbers);
    }
    EXPECT_EQ(lines.size(), std::size_t(input.count('\n'))) << program.toStdString() << " answered for another count";
    return lines;
}

struct LatLon {
    double latitude;
    double longitude;
};

// A point the given metres from a start along an azimuth.
struct DirectProblem {
    LatLon from;
    double azimuth;
    double metres;
};

// Numbers for the tools in fixed notation: they read "1e-8" as degrees with
// the hemisphere "e".
QByteArray Fixed(double value)
{
    return QByteArray::number(value, 'f', 12);
}

std::vector<LatLon> DirectByTool(const std::vector<DirectProblem>& problems)
{
    QByteArray input;
    for (const DirectProblem& p : problems)
        input += Fixed(p.from.latitude) + ' ' + Fixed(p.from.longitude) + ' ' + Fixed(p.azimuth) + ' ' +
                 Fixed(p.metres) + '\n';
    std::vector<LatLon> ends;
    for (const auto& line : Tool(QStringLiteral("GeodSolve"), {QStringLiteral("-p"), QStringLiteral("9")}, input))
        ends.push_back({line.at(0), line.at(1)});
    return ends;
}

// Easting and northing in each point's standard zone.
std::vector<std::pair<double, double>> UtmByTool(const std::vector<LatLon>& points)
{
    QByteArray input;
    for (const LatLon& p : points)
        input += Fixed(p.latitude) + ' ' + Fixed(p.longitude) + '\n';
    std::vector<std::pair<double, double>> utm;
    for (const auto& line : Tool(QStringLiteral("GeoConvert"),
                                 {QStringLiteral("-u"), QStringLiteral("-p"), QStringLiteral("9")}, input))
        utm.push_back({line.at(1), line.at(2)});  // "31n E N"
    return utm;
}

// Easting and northing of the points the tools reach from (45, 5) going due
// north over each distance.
std::vector<std::pair<double, double>> UtmFromFix(const std::vector<double>& distances)
{
    std::vector<DirectProblem> problems;
    for (const double d : distances)
        problems.push_back({{45, 5}, 0.00000001, d});
    return UtmByTool(DirectByTool(problems));
}

void ExpectFloatOf(float stored, double expected)
{
    const float nearest = float(expected);
    EXPECT_LE(std::fabs(stored - nearest), std::nextafter(std::fabs(nearest), INFINITY) - std::fabs(nearest))
        << stored << " for " << expected;
}

// A lone fix gives no direction of travel: the line runs north from it.
struct LoneFixCase {
    const char* what;
    bool midPoint;
    double distance;
    // How far north of the fix A, B, M and N at x 0, 5, 10, 15 lie.
    std::vector<double> metres;
};

void PrintTo(const LoneFixCase& c, std::ostream* os)
{
    *os << c.what;
}

class LoneFix : public testing::TestWithParam<LoneFixCase> {};

TEST_P(LoneFix, PlacesEachElectrodeItsOffsetFromTheFixNorthward)
{
    Survey survey({Line{{0, 5, 10, 15}}});
    ASSERT_TRUE(ConvertGpsToUtm(*survey.data, survey.rows, false, GetParam().midPoint, GetParam().distance));
    const auto expected = UtmFromFix(GetParam().metres);
    const TQuintMesure& r = survey.Row(0);
    const std::array<std::pair<float, float>, 4> stored{{{r.xA, r.yA}, {r.xB, r.yB}, {r.xM, r.yM}, {r.xN, r.yN}}};
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        ExpectFloatOf(stored[k].first, expected.at(k).first);
        ExpectFloatOf(stored[k].second, expected.at(k).second);
    }
    EXPECT_TRUE(survey.data->FChanged[0]);
    EXPECT_EQ(r.Latitude, 4500);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, LoneFix,
    testing::Values(LoneFixCase{"AtTheFirstElectrode", false, 0, {0, 5, 10, 15}},
                    LoneFixCase{"TwoMetresAheadOfIt", false, 2, {-2, 3, 8, 13}},
                    // The distance counts for nothing: the fix is at x 7.5.
                    LoneFixCase{"AtTheMidPoint", true, 2, {-7.5, -2.5, 2.5, 7.5}}),
    [](const testing::TestParamInfo<LoneFixCase>& info) { return std::string(info.param.what); });

TEST(ConvertGpsToUtm, RoundsToTheMetreHalvesAwayFromZero)
{
    EXPECT_EQ(RoundToMetre(0.5f), 1.0f);
    EXPECT_EQ(RoundToMetre(-0.5f), -1.0f);
    EXPECT_EQ(RoundToMetre(2.5f), 3.0f);
    EXPECT_EQ(RoundToMetre(5410984.5f), 5410985.0f);

    Survey survey({Line{{0, 5, 10, 15}}});
    ASSERT_TRUE(ConvertGpsToUtm(*survey.data, survey.rows, true, false, 0));
    const TQuintMesure& r = survey.Row(0);
    for (const float v : {r.xA, r.yA, r.xB, r.yB, r.xM, r.yM, r.xN, r.yN})
        EXPECT_EQ(v, std::trunc(v));
}

TEST(ConvertGpsToUtm, FixesAtOnePlaceAlongTheLineGiveNoDirection)
{
    // The device stood still for a repeated measurement and its second fix
    // came out about a metre to the north-east: no direction of travel in that.
    Survey survey({Line{{0, 5, 10, 15}}, Line{{0, 5, 10, 15}, {}, 4500.0005f, 500.0005f}});
    ASSERT_TRUE(ConvertGpsToUtm(*survey.data, survey.rows, false, false, 0));
    const auto expected = UtmFromFix({0, 5, 10, 15});
    for (int row = 0; row < 2; ++row) {
        const auto electrodes = Electrodes(survey.Row(row));
        for (std::size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(testing::Message() << "row " << row << " electrode " << k);
            ExpectFloatOf(electrodes[k].x, expected.at(k).first);
            ExpectFloatOf(electrodes[k].y, expected.at(k).second);
        }
    }
}

TEST(ConvertGpsToUtm, AnElectrodeMetAgainKeepsItsFirstPosition)
{
    // Three fixes a metre apart going north; the electrode at x 3 belongs to
    // all three rows. Placing it anew on each later row's fix would put it on
    // the last one; it stays 3 m north of the first.
    Survey survey({Line{{0, 1, 2, 3}}, Line{{1, 2, 3, 4}, {}, 4500.0005f}, Line{{2, 3, 4, 5}, {}, 4500.001f}});
    ASSERT_TRUE(ConvertGpsToUtm(*survey.data, survey.rows, false, false, 0));
    const auto expected = UtmFromFix({3});
    for (const auto& [x, y] : {std::pair{survey.Row(0).xN, survey.Row(0).yN}, std::pair{survey.Row(1).xM, survey.Row(1).yM},
                               std::pair{survey.Row(2).xB, survey.Row(2).yB}}) {
        ExpectFloatOf(x, expected.at(0).first);
        ExpectFloatOf(y, expected.at(0).second);
    }
}

TEST(ConvertGpsToUtm, RowsSharingAFixStandAtTheMeanOfTheirReferences)
{
    // References 0 and 5 at one fix: measured from each row's own reference,
    // x 5 would land on x 0 and x 6 on x 1.
    Survey survey({Line{{0, 1, 2, 3}}, Line{{5, 6, 7, 8}}});
    ASSERT_TRUE(ConvertGpsToUtm(*survey.data, survey.rows, false, false, 0));
    const auto expected = UtmFromFix({-2.5, -1.5, -0.5, 0.5, 2.5, 3.5, 4.5, 5.5});
    for (int row = 0; row < 2; ++row) {
        const auto electrodes = Electrodes(survey.Row(row));
        for (std::size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(testing::Message() << "row " << row << " electrode " << k);
            ExpectFloatOf(electrodes[k].x, expected.at(std::size_t(row) * 4 + k).first);
            ExpectFloatOf(electrodes[k].y, expected.at(std::size_t(row) * 4 + k).second);
        }
    }
}

TEST(ConvertGpsToUtm, HeightsBetweenTwoAnchorsLieOnTheLineBetweenThem)
{
    // Each row's own fix makes its smallest-x electrode an anchor: x 0 at
    // height 100 and x 10 at 90.
    Survey survey({Line{{0, 5, 12, 13}, {100, 70, 60, 50}}, Line{{10, 11, 12, 13}, {90, 90, 60, 50}, 4500.001f}});
    ASSERT_TRUE(ConvertGpsToUtm(*survey.data, survey.rows, false, false, 0));
    EXPECT_EQ(survey.Row(0).zA, 100.0f);
    EXPECT_EQ(survey.Row(0).zB, 95.0f);
    EXPECT_EQ(survey.Row(1).zA, 90.0f);
    // Beyond the last anchor: its own height.
    EXPECT_EQ(survey.Row(1).zN, 50.0f);
}

TEST(ConvertGpsToUtm, TwoRowsAtOneFixMakeOneTrackPointAndOneAnchor)
{
    // Had the second row's x 5 become an anchor at height 20, x 1 would lie
    // between two anchors and take 12.
    Survey survey({Line{{0, 1, 2, 3}, {10, 10, 10, 10}}, Line{{5, 6, 7, 8}, {20, 20, 20, 20}}});
    ASSERT_TRUE(ConvertGpsToUtm(*survey.data, survey.rows, false, false, 0));
    EXPECT_EQ(survey.Row(0).zB, 10.0f);
    EXPECT_EQ(survey.Row(1).zA, 20.0f);
}

TEST(ConvertGpsToUtm, RowsThatAreNotKeptStayAsTheyWere)
{
    Survey survey({Line{{0, 5, 10, 15}}, Line{{20, 25, 30, 35}, {}, 4500, 500, 0, false}});
    ASSERT_TRUE(ConvertGpsToUtm(*survey.data, survey.rows, false, false, 0));
    EXPECT_EQ(survey.Row(1).xA, 20.0f);
    EXPECT_FALSE(survey.data->FChanged[1]);
}

// The 48-electrode dipole-dipole line 5 m apart of the samples, 8 levels,
// every row kept; each electrode belongs to many rows.
SurveyBuilder SampleLineSurvey()
{
    return SurveyBuilder().Electrodes(48, 5.0f).Array(0).Levels(8);
}

std::unique_ptr<TKytral> SampleLine()
{
    return SampleLineSurvey().Build();
}

std::vector<TQuintMesure> Records(const TKytral& data)
{
    std::vector<TQuintMesure> records;
    for (int row = 0; row < data.RecordCount(); ++row)
        records.push_back(*data.Record(row));
    return records;
}

float SmallestX(const TQuintMesure& r)
{
    return std::min({r.xA, r.xB, r.xM, r.xN});
}

// Where along the line a row's GPS device stands for the conversion.
double FixX(const TKytral& data, int row, bool midPoint, double distance)
{
    return midPoint ? double(data.GetMidPointX(row)) : double(SmallestX(*data.Record(row))) + distance;
}

// The fix as "Import GPS..." stores it.
void SetFix(TQuintMesure& r, double latitude, double longitude)
{
    r.Latitude = DegreesMinutesForm(float(latitude));
    r.Longitude = DegreesMinutesForm(float(longitude));
}

using Place = std::pair<float, float>;

// An electrode by its line and its place along it: y and x before.
using ElectrodeKey = std::pair<float, float>;
using ElectrodePlaces = std::map<ElectrodeKey, std::set<Place>>;

// The easting and northing each electrode got.
ElectrodePlaces PlacesOfElectrodes(const std::vector<TQuintMesure>& before, TKytral& after)
{
    ElectrodePlaces places;
    for (int row = 0; row < after.RecordCount(); ++row) {
        TQuintMesure original = before[std::size_t(row)];
        const auto was = Electrodes(original);
        const auto is = Electrodes(*after.Record(row));
        for (std::size_t k = 0; k < 4; ++k)
            places[{was[k].y, was[k].x}].insert({is[k].x, is[k].y});
    }
    return places;
}

// One place per electrode, a place of its own, and the electrodes of each
// line in the order of their x along it: no fold.
void ExpectOnePlacePerElectrodeInOrder(const ElectrodePlaces& places)
{
    std::set<Place> distinct;
    std::optional<float> line;
    Place start;
    double lastAlong = -1;
    for (const auto& [key, at] : places) {
        EXPECT_EQ(at.size(), 1u) << "electrode at x " << key.second << " y " << key.first;
        const Place& p = *at.begin();
        distinct.insert(p);
        if (line != key.first) {
            line = key.first;
            start = p;
            lastAlong = -1;
        }
        const double along = std::hypot(double(p.first) - start.first, double(p.second) - start.second);
        EXPECT_GT(along, lastAlong) << "the line folds back at x " << key.second << " y " << key.first;
        lastAlong = along;
    }
    EXPECT_EQ(distinct.size(), places.size());
}

// The largest distance of an electrode from the easting and northing of its
// true place (in the order of the electrodes' keys).
double LargestError(const ElectrodePlaces& places, const std::vector<std::pair<double, double>>& truth)
{
    double largest = 0;
    std::size_t i = 0;
    for (const auto& [key, at] : places) {
        for (const Place& p : at)
            largest = std::max(largest, std::hypot(p.first - truth.at(i).first, p.second - truth.at(i).second));
        ++i;
    }
    return largest;
}

// Near the equator, where the records' single-precision degrees and minutes
// keep a fix to a few centimetres (at 45 degrees north to about a metre), so
// the placement alone is measured.
constexpr LatLon kOrigin{1, 1};

// A survey line as it lies on the ground from its origin: straight along a
// bearing, or on a circle of the radius around the origin, starting at the
// bearing from the centre and going clockwise.
struct GroundLine {
    const char* name;
    double bearing;
    double radius = 0;
    LatLon origin = kOrigin;
};

DirectProblem PlaceOf(const GroundLine& line, double x)
{
    if (line.radius == 0)
        return {line.origin, line.bearing, x};
    return {line.origin, line.bearing + x / line.radius * 180 / std::numbers::pi, line.radius};
}

void PrintTo(const GroundLine& line, std::ostream* os)
{
    *os << line.name;
}

// Gives each row the fix where its line (by the y of its electrodes) lies on
// the ground, converts, checks that each electrode has one place of its own
// in order along its line, and returns the largest distance of an electrode
// from its true place.
double LargestErrorOnTheGround(TKytral& data, const std::map<float, GroundLine>& lineAtY, bool midPoint)
{
    constexpr double kDistance = 2;
    const int count = data.RecordCount();
    std::vector<DirectProblem> fixes;
    for (int row = 0; row < count; ++row)
        fixes.push_back(PlaceOf(lineAtY.at(data.Record(row)->yA), FixX(data, row, midPoint, kDistance)));
    const std::vector<LatLon> fixPlaces = DirectByTool(fixes);
    if (fixPlaces.size() != std::size_t(count))
        return INFINITY;
    for (int row = 0; row < count; ++row)
        SetFix(*data.Record(row), fixPlaces[std::size_t(row)].latitude, fixPlaces[std::size_t(row)].longitude);
    const std::vector<TQuintMesure> before = Records(data);

    EXPECT_TRUE(ConvertGpsToUtm(data, TRowKeepList(std::size_t(count)), false, midPoint, kDistance));

    const auto places = PlacesOfElectrodes(before, data);
    ExpectOnePlacePerElectrodeInOrder(places);
    std::vector<DirectProblem> truePlaces;
    for (const auto& [key, at] : places)
        truePlaces.push_back(PlaceOf(lineAtY.at(key.first), key.second));
    return LargestError(places, UtmByTool(DirectByTool(truePlaces)));
}

class LineOnTheGround : public testing::TestWithParam<std::tuple<GroundLine, bool>> {};

TEST_P(LineOnTheGround, EachElectrodeLiesWithinAMetreOfItsPlace)
{
    const auto& [line, midPoint] = GetParam();
    const std::unique_ptr<TKytral> data = SampleLine();
    EXPECT_LE(LargestErrorOnTheGround(*data, {{0.0f, line}}, midPoint), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Lines, LineOnTheGround,
                         testing::Combine(testing::Values(GroundLine{"North", 0}, GroundLine{"Bearing60", 60},
                                                          GroundLine{"Bearing135", 135},
                                                          GroundLine{"Bearing250", 250},
                                                          GroundLine{"CurveOfRadius500", 250, 500}),
                                          testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_FixAtTheMidPoint" : "_FixAheadOfTheFirstElectrode");
                         });

TEST(ConvertGpsToUtm, RowsMeasuredBackAlongTheLineKeepItsDirection)
{
    // The last electrodes' rows first: the fixes in row order run against x.
    const std::vector<TQuintMesure> records = SampleLineSurvey().Records();
    TKytral data;
    for (auto r = records.rbegin(); r != records.rend(); ++r)
        *data.AppendRecord() = *r;
    EXPECT_LE(LargestErrorOnTheGround(data, {{0.0f, GroundLine{"Bearing135", 135}}}, true), 1.0);
}

TEST(ConvertGpsToUtm, EachLineOfASurveyKeepsItsOwnDirection)
{
    // Two lines of one survey, the second 10 m beside the first in the array
    // but laid due east on the ground from a point 110 m north of it.
    const std::unique_ptr<TKytral> data = SampleLineSurvey().Lines(2, 10.0f).Build();
    const GroundLine first{"Bearing60", 60};
    const GroundLine second{"East", 90, 0, {1.001, 1}};
    EXPECT_LE(LargestErrorOnTheGround(*data, {{0.0f, first}, {10.0f, second}}, true), 1.0);
}

// The tour: fixes matched by "Import GPS..." from a track with a point every
// 5 m due east along the line, to each row's mid point, or to its first
// electrode with the distance 0. The first level's mid points fall halfway
// between two track points and the import takes either, so neighbouring rows
// may share a fix or err 2.5 m either way.
class ImportedFixes : public testing::TestWithParam<bool> {};

TEST_P(ImportedFixes, PlaceEachElectrodeWithinHalfTheTrackSpacingAndAMetre)
{
    const bool midPoint = GetParam();
    const std::unique_ptr<TKytral> data = SampleLine();
    const TRowKeepList rows(std::size_t(data->RecordCount()));
    std::vector<GpsPoint> track;
    for (int k = 0; k < 48; ++k)
        track.push_back(GpsLineEast::PointAt(5.0 * k));
    const TGpsFrame frame = GpsLineEast::Frame(235.0f, track.back().longitude);
    if (midPoint) {
        MatchRowsToGpsPoints(*data, rows, frame, track, NullProgress::Instance());
    } else {
        const TGpsPointMatcher matcher(frame, track);
        for (int row = 0; row < data->RecordCount(); ++row) {
            const int best = matcher.BestPoint(SmallestX(*data->Record(row)), 0);
            ASSERT_NE(best, TGpsPointMatcher::kNone) << row;
            SetFix(*data->Record(row), track[std::size_t(best)].latitude, track[std::size_t(best)].longitude);
        }
    }
    const std::vector<TQuintMesure> before = Records(*data);

    ASSERT_TRUE(ConvertGpsToUtm(*data, rows, false, midPoint, 0));

    const auto places = PlacesOfElectrodes(before, *data);
    ASSERT_EQ(places.size(), track.size());
    ExpectOnePlacePerElectrodeInOrder(places);
    std::vector<LatLon> truePlaces;
    for (const GpsPoint& p : track)
        truePlaces.push_back({p.latitude, p.longitude});
    const double error = LargestError(places, UtmByTool(truePlaces));
    EXPECT_LE(error, 2.5 + 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, ImportedFixes, testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "AtTheMidPoint" : "AtTheFirstElectrode");
});

// How far the electrodes of a line lie from where they belong.
struct LineErrors {
    // The largest distance of an electrode from the straight line nearest to
    // all of them.
    double bend = 0;
    // The largest error across the true line, and along it.
    double across = 0;
    double along = 0;
};

using Vector = std::pair<double, double>;

double Cross(Vector u, Vector v)
{
    return u.first * v.second - u.second * v.first;
}

double Dot(Vector u, Vector v)
{
    return u.first * v.first + u.second * v.second;
}

// The unit vector of the straight line nearest to the places, through their
// centroid (also given back) along the axis of their largest spread.
std::pair<Vector, Vector> NearestLine(const ElectrodePlaces& places)
{
    Vector centroid{0, 0};
    for (const auto& [key, at] : places) {
        centroid.first += at.begin()->first;
        centroid.second += at.begin()->second;
    }
    centroid.first /= double(places.size());
    centroid.second /= double(places.size());
    double xx = 0, yy = 0, xy = 0;
    for (const auto& [key, at] : places) {
        const Vector d{at.begin()->first - centroid.first, at.begin()->second - centroid.second};
        xx += d.first * d.first;
        yy += d.second * d.second;
        xy += d.first * d.second;
    }
    const double axis = std::atan2(2 * xy, xx - yy) / 2;
    return {{std::cos(axis), std::sin(axis)}, centroid};
}

LineErrors ErrorsAlongAStraightLine(const ElectrodePlaces& places, const std::vector<Vector>& truth)
{
    const auto [nearest, centroid] = NearestLine(places);
    const double length = std::hypot(truth.back().first - truth.front().first, truth.back().second - truth.front().second);
    const Vector trueLine{(truth.back().first - truth.front().first) / length,
                          (truth.back().second - truth.front().second) / length};
    LineErrors errors;
    std::size_t i = 0;
    for (const auto& [key, at] : places) {
        const Place& p = *at.begin();
        errors.bend = std::max(errors.bend, std::fabs(Cross(nearest, {p.first - centroid.first, p.second - centroid.second})));
        const Vector error{p.first - truth.at(i).first, p.second - truth.at(i).second};
        errors.across = std::max(errors.across, std::fabs(Cross(trueLine, error)));
        errors.along = std::max(errors.along, std::fabs(Dot(trueLine, error)));
        ++i;
    }
    return errors;
}

// The way a surveyor goes: a straight track at bearing 60 from (45, 5) with a
// point every few metres, "Import GPS..." matching each row's mid point to
// its nearest track point, then the conversion with the fix at the mid point.
// At 45 degrees north the records keep a fix in steps of about a metre of
// latitude, so a single step between two fixes 5 m apart may point 10
// degrees aside.
class TrackAtBearing60 : public testing::TestWithParam<double> {};

TEST_P(TrackAtBearing60, KeepsTheLineStraightAndEachElectrodeNearItsPlace)
{
    const double spacing = GetParam();
    constexpr double kLength = 235;
    constexpr LatLon kStart{45, 5};
    std::vector<DirectProblem> trackPoints;
    for (int k = 0; k * spacing <= kLength; ++k)
        trackPoints.push_back({kStart, 60, k * spacing});
    std::vector<GpsPoint> track;
    for (const LatLon& p : DirectByTool(trackPoints))
        track.push_back({float(p.latitude), float(p.longitude), 0.0f});
    ASSERT_EQ(track.size(), trackPoints.size());
    // The track's first point at the array's origin, its last at its end.
    TGpsFrame frame;
    frame.refLatitude = float(kStart.latitude);
    frame.refLongitude = float(kStart.longitude);
    frame.dirX = float(kLength);
    frame.dirLatitude = track.back().latitude;
    frame.dirLongitude = track.back().longitude;
    frame.gpsError = 5;

    const std::unique_ptr<TKytral> data = SampleLine();
    const TRowKeepList rows(std::size_t(data->RecordCount()));
    MatchRowsToGpsPoints(*data, rows, frame, track, NullProgress::Instance());
    const std::vector<TQuintMesure> before = Records(*data);
    ASSERT_TRUE(ConvertGpsToUtm(*data, rows, false, true, 0));

    const auto places = PlacesOfElectrodes(before, *data);
    ASSERT_EQ(places.size(), 48u);
    ExpectOnePlacePerElectrodeInOrder(places);
    std::vector<DirectProblem> truePlaces;
    for (const auto& [key, at] : places)
        truePlaces.push_back({kStart, 60, double(key.second)});
    const LineErrors errors = ErrorsAlongAStraightLine(places, UtmByTool(DirectByTool(truePlaces)));
    RecordProperty("bend", std::to_string(errors.bend));
    RecordProperty("across", std::to_string(errors.across));
    RecordProperty("along", std::to_string(errors.along));
    // The fixes alone stand up to about 0.9 m across the line, and the
    // stored northings keep 0.5 m steps.
    EXPECT_LE(errors.bend, 1.0);
    EXPECT_LE(errors.across, 1.0);
    // A row's track point lies up to half the spacing from its mid point, and
    // the stored latitude's steps (up to 1.2 m) lie half along this line.
    EXPECT_LE(errors.along, spacing / 2 + 0.6);
}

INSTANTIATE_TEST_SUITE_P(Spacings, TrackAtBearing60, testing::Values(5.0, 1.0), [](const auto& info) {
    return "PointEvery" + std::to_string(int(info.param)) + "m";
});

TEST(ConvertGpsToUtm, AnElectrodeOfManyRowsIsPlacedFromTheFirstOfThem)
{
    // Each row's fix stands 0, 1 or 2 m beyond its first electrode along a
    // line due east, so where an electrode lies tells which row placed it.
    const std::unique_ptr<TKytral> data = SampleLine();
    const int count = data->RecordCount();
    const auto standOff = [](int row) { return double(row % 3); };
    std::vector<DirectProblem> fixes;
    std::map<float, int> firstRow;
    for (int row = 0; row < count; ++row) {
        fixes.push_back({kOrigin, 90, double(SmallestX(*data->Record(row))) + standOff(row)});
        for (const Electrode& e : Electrodes(*data->Record(row)))
            firstRow.emplace(e.x, row);
    }
    const std::vector<LatLon> fixPlaces = DirectByTool(fixes);
    for (int row = 0; row < count; ++row)
        SetFix(*data->Record(row), fixPlaces[std::size_t(row)].latitude, fixPlaces[std::size_t(row)].longitude);
    const std::vector<TQuintMesure> before = Records(*data);

    ASSERT_TRUE(ConvertGpsToUtm(*data, TRowKeepList(std::size_t(count)), false, false, 0));

    const auto places = PlacesOfElectrodes(before, *data);
    ExpectOnePlacePerElectrodeInOrder(places);
    std::vector<DirectProblem> fromFirstRow;
    for (const auto& [x, row] : firstRow)
        fromFirstRow.push_back({kOrigin, 90, double(x) + standOff(row)});
    EXPECT_LE(LargestError(places, UtmByTool(DirectByTool(fromFirstRow))), 0.3);
}

struct InvalidCase {
    const char* what;
    float latitude;
    float longitude;
};

class InvalidGpsPosition : public testing::TestWithParam<InvalidCase> {};

TEST_P(InvalidGpsPosition, ChangesNothingAndSaysHowManyRows)
{
    Survey survey({Line{{0, 5, 10, 15}}, Line{{5, 10, 15, 20}, {}, GetParam().latitude, GetParam().longitude}});
    survey.data->FChanged.Set(0, true);
    survey.ui.Expect(QStringLiteral("1 kept rows have no valid GPS position: nothing was converted."));
    EXPECT_FALSE(ConvertGpsToUtm(*survey.data, survey.rows, false, false, 0));
    EXPECT_EQ(survey.Row(0).xB, 5.0f);
    EXPECT_TRUE(survey.data->FChanged[0]);
    EXPECT_TRUE(survey.ui.AllAnswered());
}

INSTANTIATE_TEST_SUITE_P(Rows, InvalidGpsPosition,
                         testing::Values(InvalidCase{"NoPosition", 0, 0}, InvalidCase{"NoLatitude", 0, 500},
                                         InvalidCase{"BeyondThePole", 9100, 500}),
                         [](const testing::TestParamInfo<InvalidCase>& info) { return std::string(info.param.what); });

TEST(ProposeGpsDistance, IsTheSmallestAbsoluteXOfTheFirstMeasurementTime)
{
    Survey survey({Line{{-20, 5, 10, 40}, {}, 4500, 500, 1.5}, Line{{8, 9, 10, 11}, {}, 4500, 500, 1.5},
                   Line{{1, 2, 3, 4}, {}, 4500, 500, 2.5}});
    EXPECT_EQ(ProposeGpsDistance(*survey.data, survey.rows), 5.0);
    survey.rows[0].Kept = false;
    EXPECT_EQ(ProposeGpsDistance(*survey.data, survey.rows), 8.0);
    survey.rows[1].Kept = survey.rows[2].Kept = false;
    EXPECT_EQ(ProposeGpsDistance(*survey.data, survey.rows), 0.0);
}

// The command on the window.
class TrueGpsPositions : public testing::Test {
protected:
    void Load(std::initializer_list<Line> lines)
    {
        Survey survey(lines);
        host.Load(std::move(survey.data));
        host.data->FDeviceType = DeviceType::Kytral;
    }

    HeadlessHost host;
    ScriptedDialog<TTrueGpsPosValues> dialog;
    TTrueGpsPositions command{host, dialog};
};

TEST_F(TrueGpsPositions, CancelLeavesTheRowsSortedByTimeWithoutMarksAndSaved)
{
    Load({Line{{10, 11, 12, 13}, {}, 4500, 500, 2.0}, Line{{7.8f, 9, 10, 11}, {}, 4500, 500, 1.0}});
    host.data->FChanged.Set(0, true);
    dialog.answer = [](TTrueGpsPosValues&) { return false; };
    command.trueGPSpositions1Click();
    EXPECT_EQ(dialog.Offered().distance, double(7.8f));
    EXPECT_EQ(host.data->Record(0)->DateTime, 1.0);
    EXPECT_FALSE(host.data->FChanged[0]);
    EXPECT_FALSE(host.data->FChanged[1]);
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_TRUE(host.saved);
    EXPECT_EQ(host.data->Record(0)->xA, 7.8f);
}

TEST_F(TrueGpsPositions, OkConvertsCommitsAndChecksLongSpacing)
{
    Load({Line{{0, 5, 10, 15}}});
    host.geometry.longSpacing = false;
    dialog.answer = [](TTrueGpsPosValues&) { return true; };
    command.trueGPSpositions1Click();
    EXPECT_GT(host.data->Record(0)->xA, 100000.0f);
    EXPECT_FALSE(host.saved);
    EXPECT_TRUE(host.geometry.longSpacing);
    EXPECT_TRUE(host.data->FChanged[0]);
}

TEST_F(TrueGpsPositions, MidPointModeUsesNoDistance)
{
    const auto convert = [this](double distance) {
        Load({Line{{0, 5, 10, 15}}});
        dialog.answer = [distance](TTrueGpsPosValues& values) {
            values.midPoint = true;
            values.distance = distance;
            return true;
        };
        command.trueGPSpositions1Click();
        return std::pair{host.data->Record(0)->xA, host.data->Record(0)->yA};
    };
    EXPECT_EQ(convert(50), convert(0));
}

TEST_F(TrueGpsPositions, ARowWithoutPositionLeavesTheDataSaved)
{
    Load({Line{{0, 5, 10, 15}, {}, 0, 0}});
    dialog.answer = [](TTrueGpsPosValues&) { return true; };
    host.ui.Expect(QStringLiteral("no valid GPS position"));
    command.trueGPSpositions1Click();
    EXPECT_EQ(host.data->Record(0)->xB, 5.0f);
    EXPECT_TRUE(host.saved);
    EXPECT_TRUE(host.ui.AllAnswered());
}

TEST_F(TrueGpsPositions, NothingWithoutADataSet)
{
    command.trueGPSpositions1Click();
    EXPECT_TRUE(dialog.shown.empty());
}

}  // namespace
