#include "positioning/UtmConversion.h"

#include "common/RecordElectrodes.h"
#include "common/TKytral.h"
#include "platform/Interaction.h"
#include "positioning/GpsTrackFiles.h"
#include "positioning/KeptRecords.h"
#include "positioning/TGeoCoordinate.h"
#include "processing/ProcessingFrame.h"

#include <GeographicLib/Constants.hpp>
#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Math.hpp>
#include <GeographicLib/TransverseMercator.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Points are compared exactly, as pairs of doubles: latitude and longitude,
// or an electrode's x and y.
using Point = std::pair<double, double>;

// The direction of a line whose fixes all stand at one place along it, which
// has no direction of travel.
constexpr double kNorth = 1e-8;
// The grid column of the records' date-time, for the sort.
constexpr int kDateTimeColumn = 75;

Point Key(const Electrode& e)
{
    return {double(e.x), double(e.y)};
}

// The electrode with the smallest x (signed), the first on ties.
std::size_t SmallestX(const std::array<Electrode, 4>& electrodes)
{
    std::size_t best = 0;
    for (std::size_t k = 1; k < electrodes.size(); ++k) {
        if (electrodes[k].x < electrodes[best].x)
            best = k;
    }
    return best;
}

Point GpsOf(const TKytral& data, int row)
{
    Point g;
    GetGpsLatLong(data, row, g.first, g.second);
    return g;
}

bool IsValidGpsPosition(const TKytral& data, int row, const TQuintMesure& record)
{
    if (record.Latitude == 0 || record.Longitude == 0)
        return false;
    const Point g = GpsOf(data, row);
    return std::isfinite(g.first) && std::isfinite(g.second) && std::fabs(g.first) <= 90;
}

// What is known of a distinct GPS fix of the rows.
struct Fix {
    Point at;
    // The rows' references along the line.
    double referenceSum = 0;
    int rows = 0;
    // How far along the line from the fix the electrodes placed from it lie,
    // remote electrodes aside.
    double reach = 0;
    // The direction of travel there, degrees clockwise from north.
    double azimuth = kNorth;

    // Where along the line the fix stands.
    double X() const { return referenceSum / rows; }
};

// The stretch of the line over which the direction at a fix is taken, on each
// side, in reaches of its electrodes: the records keep a latitude in steps of
// up to a metre, and the longer the stretch, the more fixes even them out.
constexpr double kStretchInReaches = 3;
// Places along a line closer than this are one place.
constexpr double kOnePlace = 0.001;

// The fixes of one line in the order of their places along it, laid on a
// conformal plane, with running sums from which the straight line through
// any run of them is fitted by least squares against those places.
class LineFit {
public:
    // The members are indexes into fixes, each at a place that is a number;
    // they are taken by their places, the first given first on ties.
    LineFit(const std::vector<Fix>& fixes, std::vector<std::size_t> members) : m_members(std::move(members))
    {
        std::stable_sort(m_members.begin(), m_members.end(),
                         [&](std::size_t a, std::size_t b) { return fixes[a].X() < fixes[b].X(); });
        const GeographicLib::TransverseMercator& plane = GeographicLib::TransverseMercator::UTM();
        const Fix& origin = fixes[m_members.front()];
        Sums sums;
        for (const std::size_t member : m_members) {
            const Fix& fix = fixes[member];
            double east = 0, north = 0, convergence = 0, scale = 0;
            plane.Forward(origin.at.second, fix.at.first, fix.at.second, east, north, convergence, scale);
            m_x.push_back(fix.X());
            m_reach.push_back(fix.reach);
            m_convergence.push_back(convergence);
            // Sums from the first fix keep their digits.
            const double x = fix.X() - origin.X();
            if (m_sums.empty())
                m_originPlane = {east, north};
            east -= m_originPlane.first;
            north -= m_originPlane.second;
            sums = {sums.n + 1,         sums.x + x,     sums.xx + x * x,         sums.e + east,
                    sums.xe + x * east, sums.no + north, sums.xno + x * north};
            m_sums.push_back(sums);
        }
    }

    std::size_t Count() const { return m_members.size(); }
    // The index among the fixes of the i-th along the line.
    std::size_t Member(std::size_t i) const { return m_members[i]; }

    // The direction of travel at the i-th fix, degrees clockwise from north:
    // that of the straight line fitted through the fixes of its stretch. A
    // line whose fixes all stand within a millimetre along it runs north.
    double DirectionAt(std::size_t i) const
    {
        const auto [first, last] = Stretch(i);
        if (m_x[last] - m_x[first] < kOnePlace)
            return kNorth;
        const Sums s = Between(first, last);
        const double spread = s.xx - s.x * s.x / s.n;
        if (!(spread > 0))
            return kNorth;
        const double east = (s.xe - s.x * s.e / s.n) / spread;
        const double north = (s.xno - s.x * s.no / s.n) / spread;
        // The plane's north turns from the meridian's by the convergence.
        return GeographicLib::Math::atan2d(east, north) + m_convergence[i];
    }

private:
    // Counts and sums of places x, eastings e and northings no.
    struct Sums {
        double n = 0, x = 0, xx = 0, e = 0, xe = 0, no = 0, xno = 0;
    };

    // The first and last of the fixes from the last one at least the stretch
    // behind the i-th to the first one at least the stretch ahead, with all
    // that share their places; where the track ends sooner, to its end.
    std::pair<std::size_t, std::size_t> Stretch(std::size_t i) const
    {
        const double x = m_x[i];
        const double stretch = kStretchInReaches * m_reach[i];
        const auto begin = m_x.begin(), end = m_x.end();
        // From within on, the fixes lie less than the stretch behind or at the
        // fix's own place; from beyond on, at least the stretch ahead of it.
        const auto within = std::min(std::upper_bound(begin, end, x - stretch), std::lower_bound(begin, end, x));
        const auto beyond = std::max(std::lower_bound(begin, end, x + stretch), std::upper_bound(begin, end, x));
        const auto first = within == begin ? begin : std::lower_bound(begin, end, *(within - 1));
        const auto last = beyond == end ? end - 1 : std::upper_bound(begin, end, *beyond) - 1;
        return {std::size_t(first - begin), std::size_t(last - begin)};
    }

    Sums Between(std::size_t first, std::size_t last) const
    {
        const Sums& to = m_sums[last];
        if (first == 0)
            return to;
        const Sums& before = m_sums[first - 1];
        return {to.n - before.n,   to.x - before.x,   to.xx - before.xx,  to.e - before.e,
                to.xe - before.xe, to.no - before.no, to.xno - before.xno};
    }

    std::vector<std::size_t> m_members;
    std::vector<double> m_x;
    std::vector<double> m_reach;
    std::vector<double> m_convergence;
    std::pair<double, double> m_originPlane;
    std::vector<Sums> m_sums;
};

// Classes of fixes joined through their rows' shared electrodes.
class Lines {
public:
    explicit Lines(std::size_t fixes) : m_parent(fixes)
    {
        for (std::size_t i = 0; i < fixes; ++i)
            m_parent[i] = i;
    }

    void Join(std::size_t a, std::size_t b) { m_parent[Root(a)] = Root(b); }

    // The fixes of each line, in the order of their indexes.
    std::vector<std::vector<std::size_t>> Members()
    {
        std::map<std::size_t, std::vector<std::size_t>> byRoot;
        for (std::size_t i = 0; i < m_parent.size(); ++i)
            byRoot[Root(i)].push_back(i);
        std::vector<std::vector<std::size_t>> members;
        for (auto& [root, fixes] : byRoot)
            members.push_back(std::move(fixes));
        return members;
    }

private:
    std::size_t Root(std::size_t i)
    {
        while (m_parent[i] != i)
            i = m_parent[i] = m_parent[m_parent[i]];
        return i;
    }

    std::vector<std::size_t> m_parent;
};

struct NewCoordinates {
    std::optional<std::pair<float, float>> xy;
    std::optional<float> z;
};

// The conversion, computed whole before any record changes: what each
// electrode position becomes.
class UtmPlan {
public:
    UtmPlan(TKytral& data, const TRowKeepList& rows, bool midPoint, double distance)
        : m_data(data), m_rows(rows), m_midPoint(midPoint), m_distance(midPoint ? 0 : distance),
          m_geodesic(GeographicLib::Constants::WGS84_a(), GeographicLib::Constants::WGS84_f())
    {
    }

    // Throws the library's error when a position cannot be computed.
    std::map<Point, NewCoordinates> Compute(bool round)
    {
        FollowTrack();
        SetDirectionsOfTravel(MeasureReachesAndFindLines());
        PlaceElectrodes();
        InterpolateHeights();
        std::map<Point, NewCoordinates> plan;
        for (const auto& [key, position] : m_positions) {
            const TGeoCoordinate point(position.first, position.second);
            float x = float(point.GetEasting());
            float y = float(point.GetNorthing());
            if (round) {
                x = RoundToMetre(x);
                y = RoundToMetre(y);
            }
            plan[key].xy = std::pair{x, y};
        }
        for (const auto& [key, heights] : m_heightLists) {
            double sum = 0;
            for (const double h : heights)
                sum += h;
            plan[key].z = float(sum / double(heights.size()));
        }
        return plan;
    }

    // The heights of anchors, written into the records as each row met them.
    const std::vector<std::pair<std::pair<int, std::size_t>, float>>& AnchorHeights() const { return m_anchorHeights; }

private:
    template <typename Work>
    void ForEachKept(Work work)
    {
        ForEachKeptRecord(m_data, m_rows, m_data.Progress(), work);
    }

    // Where along the line a row's fix was taken: its mid point, or the
    // distance ahead of its smallest-x electrode.
    double ReferenceX(int row, const std::array<Electrode, 4>& electrodes) const
    {
        if (m_midPoint)
            return double(m_data.GetMidPointX(row));
        return double(electrodes[SmallestX(electrodes)].x) + m_distance;
    }

    bool IsRemote(const Electrode& e) const { return m_data.IsRemoteCoordinate(e.x) || m_data.IsRemoteCoordinate(e.y); }

    // The rows' distinct fixes; the row that brings a new fix makes its
    // smallest-x electrode a height anchor. Rows sharing a fix (matched to one
    // GPS point, or a device that stood still) cannot all stand where their
    // references say: the fix stands at their mean.
    void FollowTrack()
    {
        ForEachKept([&](int row, TQuintMesure& record) {
            const auto electrodes = Electrodes(record);
            const Point at = GpsOf(m_data, row);
            const auto [entry, isNew] = m_fixIndex.try_emplace(at, m_fixes.size());
            if (isNew) {
                m_fixes.push_back({at});
                const Electrode& anchor = electrodes[SmallestX(electrodes)];
                m_anchorHeight[Key(anchor)] = double(anchor.z);
            }
            Fix& fix = m_fixes[entry->second];
            fix.referenceSum += ReferenceX(row, electrodes);
            ++fix.rows;
        });
    }

    // Each electrode is placed from the fix of the first row that holds it,
    // which gives each fix its reach. Fixes whose rows share an electrode lie
    // on one line: a survey of several lines has a track along each.
    std::vector<std::vector<std::size_t>> MeasureReachesAndFindLines()
    {
        Lines lines(m_fixes.size());
        std::map<Point, std::size_t> placedFrom;
        ForEachKept([&](int row, TQuintMesure& record) {
            const std::size_t fix = m_fixIndex.at(GpsOf(m_data, row));
            for (const Electrode& e : Electrodes(record)) {
                if (IsRemote(e))
                    continue;
                const auto [entry, isNew] = placedFrom.try_emplace(Key(e), fix);
                if (!isNew) {
                    lines.Join(fix, entry->second);
                    continue;
                }
                Fix& from = m_fixes[fix];
                from.reach = std::max(from.reach, std::fabs(double(e.x) - from.X()));
            }
        });
        return lines.Members();
    }

    // A single step between two fixes points up to ten degrees aside of the
    // line, as the records keep latitudes to about a metre: the direction at
    // a fix is taken over its line, three times as far on each side as its
    // electrodes reach.
    void SetDirectionsOfTravel(const std::vector<std::vector<std::size_t>>& lines)
    {
        for (const std::vector<std::size_t>& line : lines) {
            std::vector<std::size_t> placed;
            for (const std::size_t fix : line) {
                if (std::isfinite(m_fixes[fix].X()))
                    placed.push_back(fix);
            }
            if (placed.empty())
                continue;
            const LineFit fit(m_fixes, std::move(placed));
            for (std::size_t i = 0; i < fit.Count(); ++i)
                m_fixes[fit.Member(i)].azimuth = fit.DirectionAt(i);
        }
    }

    void PlaceElectrodes()
    {
        ForEachKept([&](int row, TQuintMesure& record) {
            const auto electrodes = Electrodes(record);
            const Point at = GpsOf(m_data, row);
            const Fix& fix = m_fixes[m_fixIndex.at(at)];
            const double fixX = fix.X();
            for (std::size_t k = 0; k < electrodes.size(); ++k) {
                const Electrode& e = electrodes[k];
                const Point key = Key(e);
                // A shared electrode is placed once, from the first row that
                // holds it: each later row's fix would move it again.
                if (!m_positions.contains(key)) {
                    Point& position = m_positions[key];
                    m_geodesic.Direct(at.first, at.second, fix.azimuth, double(e.x) - fixX, position.first,
                                      position.second);
                }
                const auto height = m_anchorHeight.find(key);
                if (height != m_anchorHeight.end()) {
                    m_anchorHeights.push_back({{row, k}, float(height->second)});
                    m_anchorOrder.push_back(key);
                } else {
                    m_heightLists[key] = {double(e.z)};
                }
            }
        });
    }

    // An electrode between two anchors met one after the other takes the
    // height on the straight line between theirs.
    void InterpolateHeights()
    {
        std::map<double, std::optional<double>> byX;
        const auto heightAt = [&](double x) -> std::optional<double> {
            const auto known = byX.find(x);
            if (known != byX.end())
                return known->second;
            std::optional<double> height;
            for (std::size_t i = 1; i < m_anchorOrder.size(); ++i) {
                const Point& a0 = m_anchorOrder[i - 1];
                const Point& a1 = m_anchorOrder[i];
                if (a0.first == x)
                    break;
                if (a0.first < x && x < a1.first) {
                    const double z0 = m_anchorHeight.at(a0);
                    const double z1 = m_anchorHeight.at(a1);
                    height = z0 + (z1 - z0) * (x - a0.first) / (a1.first - a0.first);
                    break;
                }
            }
            byX.emplace(x, height);
            return height;
        };
        ForEachKept([&](int, TQuintMesure& record) {
            for (const Electrode& e : Electrodes(record)) {
                if (const std::optional<double> height = heightAt(double(e.x)))
                    m_heightLists[Key(e)] = {*height};
            }
        });
    }

    TKytral& m_data;
    const TRowKeepList& m_rows;
    bool m_midPoint;
    double m_distance;
    GeographicLib::Geodesic m_geodesic;

    std::vector<Fix> m_fixes;
    std::map<Point, std::size_t> m_fixIndex;
    std::map<Point, double> m_anchorHeight;
    std::map<Point, Point> m_positions;
    std::map<Point, std::vector<double>> m_heightLists;
    std::vector<Point> m_anchorOrder;
    std::vector<std::pair<std::pair<int, std::size_t>, float>> m_anchorHeights;
};

double SmallestAbsoluteX(const TQuintMesure& r)
{
    return std::min({std::fabs(double(r.xA)), std::fabs(double(r.xB)), std::fabs(double(r.xM)), std::fabs(double(r.xN))});
}

}  // namespace

QString UtmConversionText::NoValidPosition(int rows)
{
    return QStringLiteral("%1 kept rows have no valid GPS position: nothing was converted.").arg(rows);
}

float RoundToMetre(float value)
{
    return std::round(value);
}

bool ConvertGpsToUtm(TKytral& data, const TRowKeepList& rows, bool round, bool midPoint, double distance)
{
    int invalid = 0;
    ForEachKeptRecord(data, rows, data.Progress(), [&](int row, const TQuintMesure& record) {
        if (!IsValidGpsPosition(data, row, record))
            ++invalid;
    });
    if (invalid > 0) {
        data.UserInteraction().ShowMessage(UtmConversionText::NoValidPosition(invalid));
        return false;
    }

    UtmPlan plan(data, rows, midPoint, distance);
    std::map<Point, NewCoordinates> coordinates;
    try {
        coordinates = plan.Compute(round);
    } catch (const GeographicLib::GeographicErr& e) {
        data.UserInteraction().ShowMessage(QString::fromUtf8(e.what()));
        return false;
    }

    const int count = std::min<int>(int(rows.size()), TKytral::kMaxRecords);
    for (int row = 0; row < count; ++row)
        data.FChanged.Set(std::size_t(row), false);
    for (const auto& [where, z] : plan.AnchorHeights())
        Electrodes(*data.Record(where.first))[where.second].z = z;
    if (coordinates.empty())
        return true;
    ForEachKeptRecord(data, rows, data.Progress(), [&](int row, TQuintMesure& record) {
        for (const Electrode& e : Electrodes(record)) {
            const auto planned = coordinates.find(Key(e));
            if (planned == coordinates.end())
                continue;
            if (planned->second.xy) {
                e.x = planned->second.xy->first;
                e.y = planned->second.xy->second;
                data.FChanged.Set(std::size_t(row), true);
            }
            if (planned->second.z) {
                e.z = *planned->second.z;
                data.FChanged.Set(std::size_t(row), true);
            }
        }
    });
    return true;
}

double ProposeGpsDistance(const TKytral& data, const TRowKeepList& rows)
{
    std::optional<double> proposal;
    double firstTime = 0;
    const int count = std::min<int>(int(rows.size()), TKytral::kMaxRecords);
    for (int row = 0; row < count; ++row) {
        const TQuintMesure* r = data.Record(row);
        if (!r)
            break;
        if (!rows[std::size_t(row)].Kept)
            continue;
        if (!proposal) {
            firstTime = r->DateTime;
            proposal = SmallestAbsoluteX(*r);
            continue;
        }
        if (r->DateTime != firstTime)
            break;
        proposal = std::min(*proposal, SmallestAbsoluteX(*r));
    }
    return proposal.value_or(0);
}

void TTrueGpsPositions::trueGPSpositions1Click()
{
    TKytral* data = m_host.Data();
    if (!data)
        return;
    data->SortByColumn(kDateTimeColumn, true);
    // The marks belong to the records, which the sort moved: none is shown.
    for (int row = 0; row < data->SlotCount(); ++row)
        data->FChanged.Set(std::size_t(row), false);
    data->SaveToStream(2, false, 0, 0);
    m_host.RefreshDisplay(false);

    TTrueGpsPosValues values;
    values.distance = ProposeGpsDistance(*data, m_host.RowKeep());
    if (!m_dialog.Execute(values) || m_host.Data() != data)
        return;
    if (!ConvertGpsToUtm(*data, m_host.RowKeep(), values.round, values.midPoint, values.distance))
        return;
    TProcessingFrame(m_host).Commit();
    m_host.SetLongSpacing(true);
}
