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

// The direction of a track of one fix, which has no direction of travel.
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
    // The direction of travel there, degrees clockwise from north.
    double azimuth = 0;
    // The rows' references along the line.
    double referenceSum = 0;
    int rows = 0;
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
        SetDirectionsOfTravel();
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

    // The track is the rows' distinct fixes in row order; the row that brings
    // a new fix makes its smallest-x electrode a height anchor. Rows sharing a
    // fix (matched to one GPS point, or a device that stood still) cannot all
    // stand where their references say: the fix stands at their mean.
    void FollowTrack()
    {
        ForEachKept([&](int row, TQuintMesure& record) {
            const auto electrodes = Electrodes(record);
            const Point fix = GpsOf(m_data, row);
            const auto [entry, isNew] = m_fixes.try_emplace(fix);
            entry->second.referenceSum += ReferenceX(row, electrodes);
            ++entry->second.rows;
            if (!isNew)
                return;
            m_track.push_back(fix);
            const Electrode& anchor = electrodes[SmallestX(electrodes)];
            m_anchorHeight[Key(anchor)] = double(anchor.z);
        });
    }

    // The direction of travel at a fix is that of the segment into it; the
    // first fix has none coming in and takes its outgoing segment's.
    void SetDirectionsOfTravel()
    {
        if (m_track.size() == 1)
            m_fixes.at(m_track.front()).azimuth = kNorth;
        for (std::size_t i = 1; i < m_track.size(); ++i) {
            const Point& from = m_track[i - 1];
            const Point& to = m_track[i];
            double s12 = 0, leaving = 0, arriving = 0;
            m_geodesic.Inverse(from.first, from.second, to.first, to.second, s12, leaving, arriving);
            if (i == 1)
                m_fixes.at(from).azimuth = leaving;
            m_fixes.at(to).azimuth = arriving;
        }
    }

    void PlaceElectrodes()
    {
        ForEachKept([&](int row, TQuintMesure& record) {
            const auto electrodes = Electrodes(record);
            const Point at = GpsOf(m_data, row);
            const Fix& fix = m_fixes.at(at);
            const double fixX = fix.referenceSum / fix.rows;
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

    std::vector<Point> m_track;
    std::map<Point, double> m_anchorHeight;
    std::map<Point, Fix> m_fixes;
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
