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

// The azimuth of the track's ends, and of any start that is not on it.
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

struct NewCoordinates {
    std::optional<std::pair<float, float>> xy;
    std::optional<float> z;
};

// The conversion, computed whole before any record changes: what each
// electrode position becomes.
class UtmPlan {
public:
    UtmPlan(TKytral& data, const TRowKeepList& rows, bool midPoint, double distance)
        : m_data(data), m_rows(rows), m_midPoint(midPoint), m_distance(distance),
          m_geodesic(GeographicLib::Constants::WGS84_a(), GeographicLib::Constants::WGS84_f())
    {
    }

    // Throws the library's error when a position cannot be computed.
    std::map<Point, NewCoordinates> Compute(bool round)
    {
        PlaceTrack();
        SetAzimuths();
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

    Point Direct(const Point& from, double azimuth, double metres) const
    {
        Point to;
        m_geodesic.Direct(from.first, from.second, azimuth, metres, to.first, to.second);
        return to;
    }

    // Each row's fix moved back by the distance gives a track point; a new
    // one makes the row's smallest-x electrode an anchor on it.
    void PlaceTrack()
    {
        ForEachKept([&](int row, TQuintMesure& record) {
            const Point t = Direct(GpsOf(m_data, row), kNorth, -m_distance);
            if (!m_trackIndex.emplace(t, int(m_track.size())).second)
                return;
            m_track.push_back(t);
            const auto electrodes = Electrodes(record);
            const Electrode& anchor = electrodes[SmallestX(electrodes)];
            m_anchors[Key(anchor)] = t;
            m_anchorHeight[Key(anchor)] = double(anchor.z);
        });
    }

    // The direction of travel at each inner track point; the ends point north.
    void SetAzimuths()
    {
        if (m_track.empty())
            return;
        m_azimuths[m_track.front()] = kNorth;
        for (std::size_t i = 1; i + 1 < m_track.size(); ++i) {
            double s12 = 0, azi1 = 0, azi2 = 0;
            m_geodesic.Inverse(m_track[i - 1].first, m_track[i - 1].second, m_track[i].first, m_track[i].second, s12,
                               azi1, azi2);
            m_azimuths[m_track[i]] = azi1;
        }
        m_azimuths[m_track.back()] = kNorth;
    }

    void PlaceElectrodes()
    {
        ForEachKept([&](int row, TQuintMesure& record) {
            const auto electrodes = Electrodes(record);
            const float reference =
                m_midPoint ? float(m_data.GetMidPointX(row)) : electrodes[SmallestX(electrodes)].x;
            const Point g = GpsOf(m_data, row);
            for (std::size_t k = 0; k < electrodes.size(); ++k) {
                const Electrode& e = electrodes[k];
                const Point key = Key(e);
                const auto anchor = m_anchors.find(key);
                const Point start = anchor == m_anchors.end() ? g : anchor->second;
                // An electrode met again keeps its first position: placing it
                // on a later row's fix would fold the line onto the fixes.
                if (!m_positions.contains(key)) {
                    const auto azimuth = m_azimuths.find(start);
                    double az = azimuth == m_azimuths.end() ? 0 : azimuth->second;
                    if (az == 0)
                        az = kNorth;
                    m_positions[key] = Direct(start, az, -m_distance + (double(e.x) - double(reference)));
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
    std::map<Point, int> m_trackIndex;
    std::map<Point, Point> m_anchors;
    std::map<Point, double> m_anchorHeight;
    std::map<Point, double> m_azimuths;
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
    // The distance field is off in mid-point mode: the distance the user sees there is none.
    const double distance = values.midPoint ? 0 : values.distance;
    if (!ConvertGpsToUtm(*data, m_host.RowKeep(), values.round, values.midPoint, distance))
        return;
    TProcessingFrame(m_host).Commit();
    m_host.SetLongSpacing(true);
}
