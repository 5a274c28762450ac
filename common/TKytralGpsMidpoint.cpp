// Re-placing the GPS position of every record at its mid point: the records'
// own positions along the line, shifted to the first GPS x, form a table of
// (position, latitude, longitude, elevation); each record takes the entry
// nearest its mid point, or a linear interpolation between the two nearest.
#include "common/TKytral.h"

#include "common/PackedDegrees.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

struct GpsEntry {
    float p;
    float latitude;
    float longitude;
    float z;
};

// The table sorted by position, with the lowest table index of every distinct
// position: the nearest entry and the second one of a mid point are found by
// a binary search instead of a walk over the whole table.
class GpsTable {
public:
    explicit GpsTable(std::vector<GpsEntry> entries) : m_entries(std::move(entries))
    {
        std::vector<int> byPosition;
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (!std::isnan(m_entries[i].p))
                byPosition.push_back(int(i));
        }
        std::stable_sort(byPosition.begin(), byPosition.end(),
                         [&](int a, int b) { return m_entries[std::size_t(a)].p < m_entries[std::size_t(b)].p; });
        for (const int i : byPosition) {
            const float p = m_entries[std::size_t(i)].p;
            if (m_positions.empty() || m_positions.back() != p) {
                m_positions.push_back(p);
                m_firstIndex.push_back(i);  // the stable sort puts the lowest index first
            }
        }
    }

    const GpsEntry& Entry(int index) const { return m_entries[std::size_t(index)]; }

    // The entry nearest m (smallest |m - p|, the lowest index on ties) and the
    // entry with the smallest distance strictly greater than that (the lowest
    // index on ties), when there are such entries.
    struct Nearest {
        std::optional<int> first;
        std::optional<int> second;
    };
    Nearest Find(float m) const
    {
        Nearest result;
        if (std::isnan(m))
            return result;
        // Distances grow, never shrink, away from m on either side, so each side
        // offers its distances in ascending order: one level per distance.
        const std::size_t split =
            std::size_t(std::upper_bound(m_positions.begin(), m_positions.end(), m) - m_positions.begin());
        const Side below = Levels(m, split, -1);
        const Side above = Levels(m, split, +1);

        float best = std::numeric_limits<float>::infinity();
        for (const Side* side : {&below, &above}) {
            if (side->count > 0)
                best = std::min(best, side->levels[0].distance);
        }
        float next = std::numeric_limits<float>::infinity();
        bool hasNext = false;
        for (const Side* side : {&below, &above}) {
            for (int k = 0; k < side->count; ++k) {
                const Level& level = side->levels[k];
                if (level.distance == best)
                    result.first = std::min(result.first.value_or(level.index), level.index);
                else if (level.distance > best && (!hasNext || level.distance <= next)) {
                    next = level.distance;
                    hasNext = true;
                }
            }
        }
        if (!result.first)
            return result;  // every distance is infinite or not a number
        for (const Side* side : {&below, &above}) {
            for (int k = 0; k < side->count; ++k) {
                const Level& level = side->levels[k];
                if (hasNext && level.distance == next)
                    result.second = std::min(result.second.value_or(level.index), level.index);
            }
        }
        return result;
    }

private:
    struct Level {
        float distance;
        int index;  // lowest table index at that distance
    };
    struct Side {
        Level levels[2];
        int count = 0;
    };

    // The first two distances on one side of m, walking outward from split.
    Side Levels(float m, std::size_t split, int step) const
    {
        Side side;
        std::ptrdiff_t u = step < 0 ? std::ptrdiff_t(split) - 1 : std::ptrdiff_t(split);
        const auto inside = [&](std::ptrdiff_t v) { return v >= 0 && v < std::ptrdiff_t(m_positions.size()); };
        while (side.count < 2 && inside(u)) {
            const float distance = std::fabs(m - m_positions[std::size_t(u)]);
            if (std::isnan(distance))
                break;
            Level level{distance, m_firstIndex[std::size_t(u)]};
            for (u += step; inside(u) && std::fabs(m - m_positions[std::size_t(u)]) == distance; u += step)
                level.index = std::min(level.index, m_firstIndex[std::size_t(u)]);
            side.levels[side.count++] = level;
        }
        return side;
    }

    std::vector<GpsEntry> m_entries;
    std::vector<float> m_positions;  // distinct, ascending
    std::vector<int> m_firstIndex;   // lowest table index of each position
};

}  // namespace

void TKytral::AdjustGpsToMidpoint(float firstGpsX)
{
    const int count = m_count;
    if (count == 0)
        return;
    std::vector<GpsEntry> entries(static_cast<std::size_t>(count));
    const float firstXa = m_records[0].xA;
    for (int row = 0; row < count; ++row) {
        const TQuintMesure& r = m_records[std::size_t(row)];
        entries[std::size_t(row)] = {firstGpsX + (r.xA - firstXa), r.Latitude, r.Longitude, r.zA};
    }
    const GpsTable table(std::move(entries));

    for (int row = 0; row < count; ++row) {
        TQuintMesure& q = m_records[std::size_t(row)];
        FChanged[std::size_t(row)] = true;
        const float m = GetMidPointX(row);
        const GpsTable::Nearest nearest = table.Find(m);
        if (!nearest.first)
            continue;
        const GpsEntry& r = table.Entry(*nearest.first);
        // With no second, farther entry there is nothing to interpolate with:
        // the nearest entry is taken as it is.
        if (std::fabs(m - r.p) < 1.1 || !nearest.second) {
            q.zA = q.zB = q.zM = q.zN = r.z;
            q.Latitude = r.latitude;
            q.Longitude = r.longitude;
            continue;
        }
        const GpsEntry& s = table.Entry(*nearest.second);
        const float offset = m - r.p;
        const float span = r.p - s.p;
        const auto interpolate = [&](float rv, float sv) {
            const double dr = DecimalDegrees(rv);
            const double ds = DecimalDegrees(sv);
            return PackedDegrees(dr + offset * (dr - ds) / span);
        };
        q.Latitude = interpolate(r.latitude, s.latitude);
        q.Longitude = interpolate(r.longitude, s.longitude);
        q.zA = q.zB = q.zM = q.zN = r.z + offset * (r.z - s.z) / span;
    }
}
