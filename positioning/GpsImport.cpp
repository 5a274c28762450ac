/*
 * Places the points of a GPS file on the kept rows of a data set. ImportGps reads the whole file
 * through ReadGpsFileContent and reports what the read gave. It then fills the dialog with the
 * smallest and largest unique mid points, and once the dialog is accepted, MatchRowsToGpsPoints
 * gives each kept record the latitude and longitude of its best point. TGpsPointMatcher turns
 * every file point into array coordinates: its haversine distance from the frame's reference, and
 * its bearing less the rotation between the geographic and array directions of the
 * reference-to-direction pair. It keeps these sorted by distance, so each lookup only weighs
 * points whose distance lies within gpsError of the query's.
 */
#include "positioning/GpsImport.h"

#include "common/TKytral.h"
#include "platform/FileDialog.h"
#include "platform/Interaction.h"
#include "platform/NumberFormat.h"
#include "platform/Progress.h"
#include "positioning/FileImportCommand.h"
#include "positioning/KeptRecords.h"
#include "processing/ProcessingFrame.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// The sphere's radius in metres, used by both haversine forms.
constexpr double kEarthRadius = 6378137.0;
constexpr double kPi = 3.141592653589793;
// Mid point values at or above this count as none: they stay out of the unique lists and fill the
// unused slots of midPoints.
constexpr float kNoMidPoint = 1e8f;
// BestPoint stops at a candidate within this of the query on both axes.
constexpr float kCloseEnough = 0.1f;
// A candidate's y offset may exceed the best one so far by less than this.
constexpr double kYSlack = 1.0;

// The haversine term sin² of half an angle, e.g. 1 for a half angle of π/2.
double SquaredSine(double halfAngle)
{
    const double s = std::sin(halfAngle);
    return s * s;
}

// A file point's angle in radians: the point's degrees times the double pi,
// over a float 180.
float FileRadians(float degrees)
{
    return float(double(degrees) * kPi / 180.0f);
}

float Atan2(float y, float x)
{
    return float(std::atan2(double(y), double(x)));
}

double Direction(double dy, double dx)
{
    return std::atan2(dy, dx);
}

// No direction between two equal points, whatever the signs of the zeros.
double DirectionOrZero(double dy, double dx)
{
    // atan2(0.0, -0.0) alone gives π, which would turn every point by a half circle.
    return dy == 0.0 && dx == 0.0 ? 0.0 : std::atan2(dy, dx);
}

// The haversine distance with the sines and cosines taken in float.
float HaversineMetresFloatTrig(float latitude1, float longitude1, float latitude2, float longitude2)
{
    // Example: two points 0.001 radians apart on one meridian give h ≈ 2.5e-7 and about 6378 m.
    const float latitudeSine = std::sin((latitude2 - latitude1) / 2);
    const float longitudeSine = std::sin((longitude2 - longitude1) / 2);
    const double h = double(latitudeSine) * latitudeSine +
                     double(std::cos(latitude2)) * double(std::cos(latitude1)) * longitudeSine * longitudeSine;
    return float(kEarthRadius * 2 * std::atan2(std::sqrt(h), std::sqrt(1.0 - h)));
}

// Where a point lands in the array by the import's rules: the bearing in
// float, its sine and cosine in double. A point on the reference's meridian
// takes the atan2 of the differences too: straight north or south before the
// rotation.
std::pair<float, float> ImportPosition(const TGpsFrame& frame, float distance, float dLatitude, float dLongitude,
                                       float rotation)
{
    // Below a millimetre the bearing is 0 and the point lands on the reference. With dLatitude 0,
    // dLongitude above 0 and rotation 0, the bearing is 0 and the point lands at refX + distance,
    // refY.
    const float bearing = distance >= 0.001f ? float(double(Atan2(dLatitude, dLongitude)) - rotation) : 0.0f;
    return {float(frame.refX + std::cos(double(bearing)) * distance),
            float(frame.refY + std::sin(double(bearing)) * distance)};
}

// The same by the topography editor's rules: all in float, and a point on the
// reference's meridian takes the bearing of the rotation alone.
std::pair<float, float> TopographyPosition(const TGpsFrame& frame, float distance, float dLatitude,
                                           float dLongitude, float rotation)
{
    float bearing = 0.0f;
    if (distance >= 0.001f)
        bearing = dLongitude == 0.0f ? -rotation : Atan2(dLatitude, dLongitude) - rotation;
    return {frame.refX + distance * std::cos(bearing), frame.refY + distance * std::sin(bearing)};
}

using MidPointOf = float (TKytral::*)(int row) const;

// midPoints must hold kMaxRecords values, and the row i of rows is the row i of data. Example:
// kept mid points 3, 1, 3 give 1, 3 and a count of 2.
int UniqueMidPoints(const TKytral& data, float* midPoints, const TRowKeepList& rows, MidPointOf midPoint)
{
    std::vector<float> values;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].Kept)
            continue;
        const float v = (data.*midPoint)(int(i));
        if (v < kNoMidPoint)
            values.push_back(v);
    }
    // Stable, so of 0 and -0 the first seen stays.
    std::stable_sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    const std::size_t count = std::min<std::size_t>(values.size(), TKytral::kMaxRecords);
    // Every slot from count on reads kNoMidPoint.
    std::fill(midPoints, midPoints + TKytral::kMaxRecords, kNoMidPoint);
    std::copy_n(values.begin(), count, midPoints);
    return int(count);
}

}  // namespace

// The term a is summed in double and rounded to float before the square roots; the angles are in
// radians.
float HaversineMetres(double latitude1, double longitude1, double latitude2, double longitude2)
{
    const float a = float(SquaredSine((latitude2 - latitude1) / 2) +
                          std::cos(latitude2) * std::cos(latitude1) *
                              SquaredSine((longitude2 - longitude1) / 2));
    return float(kEarthRadius * 2 * std::atan2(std::sqrt(double(a)), std::sqrt(1.0 - double(a))));
}

float DialogRadians(float degrees)
{
    return float(double(degrees) * kDialogRadiansPerDegree);
}

float DegreesMinutesForm(float degrees)
{
    // Packs degrees as degrees and minutes: 12.5 gives 12 + 0.3, so 1230, and -12.5 gives -1230,
    // as trunc keeps the sign.
    const float whole = std::trunc(degrees);
    const float minutes = float(double(degrees - whole) * 0.6);
    return float(double(whole + minutes) * 100.0);
}

TGpsPointMatcher::TGpsPointMatcher(const TGpsFrame& frame, const std::vector<GpsPoint>& points,
                                   TGpsMatchRules rules)
    : m_frame(frame), m_rules(rules)
{
    const bool topography = rules == TGpsMatchRules::Topography;
    const float refLatitude = DialogRadians(frame.refLatitude);
    const float refLongitude = DialogRadians(frame.refLongitude);
    const auto direction = topography ? DirectionOrZero : Direction;
    const auto position = topography ? TopographyPosition : ImportPosition;
    // The rotation turns the geographic bearing of the direction point into its bearing in the
    // array, with latitude as y and longitude as x.
    const float rotation = float(direction(double(DialogRadians(frame.dirLatitude) - refLatitude),
                                           double(DialogRadians(frame.dirLongitude) - refLongitude)) -
                                 direction(double(frame.dirY - frame.refY), double(frame.dirX - frame.refX)));
    m_byDistance.reserve(points.size());
    for (std::size_t j = 0; j < points.size(); ++j) {
        const float latitude = FileRadians(points[j].latitude);
        const float longitude = FileRadians(points[j].longitude);
        const float distance = topography ? HaversineMetresFloatTrig(refLatitude, refLongitude, latitude, longitude)
                                          : HaversineMetres(refLatitude, refLongitude, latitude, longitude);
        // Dropped points leave m_byDistance shorter than points; index keeps each one's place in
        // the file.
        if (std::isnan(distance))
            continue;  // passes no distance test
        const auto [x, y] = position(frame, distance, latitude - refLatitude, longitude - refLongitude, rotation);
        m_byDistance.push_back({distance, x, y, int(j)});
    }
    // BestPoint's partition_point needs ascending distances; stable order keeps equal ones in file
    // order.
    std::stable_sort(m_byDistance.begin(), m_byDistance.end(),
                     [](const Projected& a, const Projected& b) { return a.distance < b.distance; });
}

int TGpsPointMatcher::BestPoint(float x, float y) const
{
    const float dx = x - m_frame.refX;
    const float dy = y - m_frame.refY;
    // The query's distance from the reference, in the array's units.
    const float d0 = float(std::sqrt(double(dx * dx + dy * dy)));
    const float error = m_frame.gpsError;
    // |d0 - distance| < error holds on one run of the points by distance,
    // as d0 - distance falls with the distance.
    const auto first = std::partition_point(m_byDistance.begin(), m_byDistance.end(),
                                            [&](const Projected& p) { return d0 - p.distance >= error; });
    std::vector<const Projected*> candidates;
    // Example: d0 100 and error 5 take the points with distances strictly between 95 and 105. With
    // error 0 or less no point is taken and the result is kNone.
    for (auto p = first; p != m_byDistance.end() && d0 - p->distance > -error; ++p)
        candidates.push_back(&*p);
    // Only a strictly smaller x offset replaces the best, so file order decides between equal
    // candidates.
    std::sort(candidates.begin(), candidates.end(),
              [](const Projected* a, const Projected* b) { return a->index < b->index; });

    float bestDx = error;
    float bestDy = error;
    int best = kNone;
    for (const Projected* p : candidates) {
        const float offX = std::fabs(x - p->x);
        const float offY = std::fabs(y - p->y);
        // By the import's rules, a query at y 0 passes the y test whatever its offset.
        const bool yPassed = m_rules == TGpsMatchRules::Import && y == 0.0f;
        // The x offset must shrink with each point taken, while the y bound may grow by up to
        // kYSlack each time. With error 5, a first candidate at offsets 3 and 5.5 is taken (5.5 <
        // 6); the next then needs an x offset below 3 and a y offset below 6.5.
        if (offX < bestDx && (offY < bestDy + kYSlack || yPassed)) {
            bestDx = offX;
            bestDy = offY;
            best = p->index;
            if (bestDx < kCloseEnough && bestDy < kCloseEnough)
                break;
        }
    }
    return best;
}

int GetUniqueMidPointsX(const TKytral& data, float* midPoints, const TRowKeepList& rows)
{
    return UniqueMidPoints(data, midPoints, rows, &TKytral::GetMidPointX);
}

int GetUniqueMidPointsY(const TKytral& data, float* midPoints, const TRowKeepList& rows)
{
    return UniqueMidPoints(data, midPoints, rows, &TKytral::GetMidPointY);
}

void MatchRowsToGpsPoints(TKytral& data, const TRowKeepList& rows, const TGpsFrame& frame,
                          const std::vector<GpsPoint>& points, ProgressReporter& progress)
{
    const TGpsPointMatcher matcher(frame, points);
    ForEachKeptRecord(data, rows, progress, [&](int i, TQuintMesure& record) {
        // Cleared first, so a kept record with no match ends at 0, 0, yet FChanged is set only on
        // a match.
        record.Latitude = 0;
        record.Longitude = 0;
        const int best = matcher.BestPoint(data.GetMidPointX(i), data.GetMidPointY(i));
        if (best == TGpsPointMatcher::kNone)
            return;
        record.Latitude = DegreesMinutesForm(points[std::size_t(best)].latitude);
        record.Longitude = DegreesMinutesForm(points[std::size_t(best)].longitude);
        data.FChanged[std::size_t(i)] = true;
    });
}

GpsFileContent ReadGpsFileContent(const QString& fileName, ProgressReporter& progress)
{
    auto list = std::make_shared<GpsPointList>();
    GpsFilePoints read = ReadGpsPoints(fileName, std::numeric_limits<qsizetype>::max(), progress, list.get());
    return {std::move(read.points), std::move(list), std::move(read.problem), read.cancelled};
}

bool TellWhatTheReadGave(const GpsFileContent& content, Interaction& ui)
{
    // A stopped read ends the import with no message.
    if (content.cancelled)
        return false;
    if (!content.problem.isEmpty())
        ui.ShowMessage(content.problem);
    else if (content.points.empty())
        ui.ShowMessage(GpsImportText::NoValidValue);
    // A file with a problem and some points shows the problem and still goes on.
    return !content.points.empty();
}

void TGpsImport::ImportGPS1Click()
{
    m_openDialog.fileName.clear();
    RunFileImport(m_host, m_openDialog, GpsImportText::FileTypes,
                  [this](const QString& fileName) { return ImportGps(fileName) != 0; });
}

int TGpsImport::ImportGps(const QString& fileName)
{
    TKytral* const data = m_host.Data();
    GpsFileContent content;
    m_host.RunLong(
        [&] {
            const TBusyPanelScope panel(m_host, GpsImportText::Reading);
            // The data set's progress moves with the read when there is a data set.
            content = ReadGpsFileContent(fileName, data ? data->Progress() : NullProgress::Instance());
        },
        true);
    // 0 tells RunFileImport's callback that nothing was imported.
    if (!TellWhatTheReadGave(content, m_host.UserInteraction()))
        return 0;
    TInsertGpsValues values;
    values.pointList = content.list;
    values.electrodeBrowse = false;
    if (data) {
        std::vector<float> xs(TKytral::kMaxRecords);
        std::vector<float> ys(TKytral::kMaxRecords);
        // Sorted, so front and the last stored value are the smallest and largest.
        const int nx = GetUniqueMidPointsX(*data, xs.data(), m_host.RowKeep());
        const int ny = GetUniqueMidPointsY(*data, ys.data(), m_host.RowKeep());
        // With no kept row the fields keep their "0".
        const NumberSeparators regional = NumberSeparators::Regional();
        if (nx > 0) {
            values.positions[0] = FloatToText(xs.front(), regional);
            values.positions[4] = FloatToText(xs[std::size_t(nx - 1)], regional);
        }
        if (ny > 0) {
            values.positions[1] = FloatToText(ys.front(), regional);
            values.positions[5] = FloatToText(ys[std::size_t(ny - 1)], regional);
        }
    }
    // A refused dialog still counts as an import done.
    if (!m_dialog.Execute(values))
        return 1;
    m_host.RunLong([&] {
        // The modal dialog kept the data set in place.
        if (data && m_host.Data() == data)
            MatchRowsToGpsPoints(*data, m_host.RowKeep(), values.frame, content.points, data->Progress());
    });
    return 1;
}
