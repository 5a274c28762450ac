// Smoothing of Rho and M over neighbouring measurements: despiking, the sliding
// and median averages and the two-pass automatic filter.
//
// Results must be those of the plain computation, which scans every row of the
// keep list for every row: float sums run in row order, ties go to the earlier
// row, and where the neighbours are too many the first ones in row order
// count. The index below only narrows that scan; it hands the neighbours back
// in row order and applies the same window test to the same float values.
// Rows whose windows hold the same rows (the same level, mid point and side,
// or any window over a whole level) share what is computed from them.
#include "common/TKytral.h"

#include "common/PlanIndex.h"
#include "platform/Progress.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace {

// Neighbours counted by despiking and the sliding average, and by the median
// and the automatic filter.
constexpr std::size_t kAllNeighbours = TKytral::kMaxRecords;
constexpr std::size_t kSortedNeighbours = 4096;
// Neighbours kept from one pass for the next, at most (16 MB).
constexpr std::size_t kKeptRowsBound = std::size_t(1) << 22;

// The open square of the given side around a mid point, widened by 0.01 on
// every edge. The bounds are computed in single precision like the mid points
// (a side of -0.02 cancels the margins and leaves nothing inside).
OpenRect Window(float x, float y, float side)
{
    const float half = side / 2.0f;
    return {x - half - 0.01f, x + half + 0.01f, y - half - 0.01f, y + half + 0.01f};
}

// A row's neighbours: the rows themselves, in row order, and whether they are
// every row of the level that can lie in a window at all, as they are for any
// window that holds the level's mid points.
struct Neighbours {
    std::span<const int> rows;
    bool wholeLevel = false;
};

// The rows an operation treats (kept, with a record) with their level and mid
// point, indexed per level on both coordinates of the mid point: one window
// search costs about what the window holds, for lines in any direction.
class Neighbourhood {
public:
    Neighbourhood(const TKytral& data, const TRowKeepList& rows)
        : m_count(int(std::min(rows.size(), std::size_t(TKytral::kMaxRecords)))),
          m_level(std::size_t(m_count), 0),
          m_x(std::size_t(m_count), 0.0f),
          m_y(std::size_t(m_count), 0.0f),
          m_firstAtPoint(std::size_t(m_count), -1),
          m_levels(1)
    {
        const float unit = data.GetMinSpacing(rows, false);
        // As many levels as the rows reach: a small data set spans a few of
        // the thousands there may be.
        std::vector<std::vector<PlanIndex::Point>> points(1);
        std::unordered_map<PointKey, int, PointKeyHash> firstRows;
        firstRows.reserve(std::size_t(m_count));
        for (int r = 0; r < m_count; ++r) {
            if (!rows[std::size_t(r)].Kept || !data.Record(r))
                continue;
            const int level = data.GetLevel(r, unit);
            const float x = data.GetMidPointX(r);
            const float y = data.GetMidPointY(r);
            m_level[std::size_t(r)] = level;
            m_x[std::size_t(r)] = x;
            m_y[std::size_t(r)] = y;
            m_firstAtPoint[std::size_t(r)] = firstRows.try_emplace(PointKey(level, x, y), r).first->second;
            // A NaN coordinate lies in no window.
            if (std::size_t(level) >= m_levels.size()) {
                m_levels.resize(std::size_t(level) + 1);
                points.resize(std::size_t(level) + 1);
            }
            if (!std::isnan(x) && !std::isnan(y)) {
                m_levels[std::size_t(level)].located.push_back(r);
                points[std::size_t(level)].push_back({x, y, r});
            }
        }
        for (std::size_t level = 0; level < points.size(); ++level) {
            if (!points[level].empty())
                m_levels[level].index = PlanIndex(std::move(points[level]));
        }
    }

    // Rows of the keep list, at most one per slot.
    int RowCount() const { return m_count; }
    bool IsTreated(int row) const { return m_level[std::size_t(row)] != 0; }
    int Level(int row) const { return m_level[std::size_t(row)]; }
    // One past the highest level of a row.
    std::size_t LevelCount() const { return m_levels.size(); }
    float X(int row) const { return m_x[std::size_t(row)]; }
    float Y(int row) const { return m_y[std::size_t(row)]; }
    // The first treated row of the same level with the very same mid point:
    // with the same window side, its window and neighbours are the row's own.
    int FirstAtPoint(int row) const { return m_firstAtPoint[std::size_t(row)]; }

    // The treated rows of row's level inside the window of the given side
    // around its mid point: the first `limit` of them, in row order. found
    // holds them unless they are the whole level.
    Neighbours Find(int row, float side, std::size_t limit, std::vector<int>& found) const
    {
        found.clear();
        const OpenRect window = Window(X(row), Y(row), side);
        const LevelRows& rowsOfLevel = m_levels[std::size_t(Level(row))];
        if (rowsOfLevel.index.AllInside(window)) {
            const std::span<const int> all(rowsOfLevel.located);
            return {all.first(std::min(limit, all.size())), true};
        }
        if (const auto kept = KeptList(row, side, limit))
            return {*kept, false};
        rowsOfLevel.index.Find(window, found);
        if (found.size() > limit) {
            std::nth_element(found.begin(), found.begin() + std::ptrdiff_t(limit), found.end());
            found.resize(limit);
        }
        std::sort(found.begin(), found.end());
        KeepList(row, side, limit, found);
        return {found, false};
    }

    // From now on every list found is kept, and found again at no cost for
    // the same row, window side and limit (the automatic filter's two passes
    // use the same windows).
    void KeepFoundLists() { m_kept.assign(std::size_t(m_count), KeptFind{}); }

private:
    struct KeptFind {
        std::uint32_t side = 0;
        std::size_t limit = 0;
        std::size_t offset = 0, count = 0;
        bool found = false;
    };

    std::optional<std::span<const int>> KeptList(int row, float side, std::size_t limit) const
    {
        if (m_kept.empty())
            return std::nullopt;
        const KeptFind& kept = m_kept[std::size_t(row)];
        if (!kept.found || kept.side != std::bit_cast<std::uint32_t>(side) || kept.limit != limit)
            return std::nullopt;
        return std::span<const int>(m_keptRows).subspan(kept.offset, kept.count);
    }

    void KeepList(int row, float side, std::size_t limit, const std::vector<int>& found) const
    {
        // Crowded windows would keep too much: past the bound, lists are found anew.
        if (m_kept.empty() || m_keptRows.size() + found.size() > kKeptRowsBound)
            return;
        m_kept[std::size_t(row)] = {std::bit_cast<std::uint32_t>(side), limit, m_keptRows.size(), found.size(), true};
        m_keptRows.insert(m_keptRows.end(), found.begin(), found.end());
    }

    // A level and the bits of a mid point.
    struct PointKey {
        std::uint64_t point;
        int level;

        PointKey(int level, float x, float y)
            : point(std::uint64_t(std::bit_cast<std::uint32_t>(x)) << 32 | std::bit_cast<std::uint32_t>(y)),
              level(level)
        {
        }
        bool operator==(const PointKey&) const = default;
    };
    struct PointKeyHash {
        std::size_t operator()(const PointKey& key) const
        {
            return std::hash<std::uint64_t>()(key.point * 0x9E3779B97F4A7C15ull ^ std::uint64_t(key.level));
        }
    };
    struct LevelRows {
        std::vector<int> located;  // the rows with both coordinates, in row order
        PlanIndex index;
    };

    int m_count;
    std::vector<int> m_level;  // 0 for a row not treated; levels start at 1
    std::vector<float> m_x, m_y;
    std::vector<int> m_firstAtPoint;
    std::vector<LevelRows> m_levels;
    // The lists kept, by row (none unless asked for), and their rows one
    // after another; filled by the const searches.
    mutable std::vector<KeptFind> m_kept;
    mutable std::vector<int> m_keptRows;
};

// What a pass computes from a row's neighbours, once for all the rows that
// have the same neighbours: the rows of a level whose windows hold all of it,
// and the rows of a level at one mid point with one window side (lines along
// y put every row on one level, each mid point shared by a row of each
// dipole separation). compute(neighbours) gives nothing where the neighbours
// are too few.
template <typename T>
class SharedResults {
public:
    explicit SharedResults(const Neighbourhood& around)
        : m_around(around),
          m_levelKnown(around.LevelCount(), false),
          m_wholeLevel(around.LevelCount()),
          m_atPoint(std::size_t(around.RowCount()))
    {
    }

    template <typename Compute>
    std::optional<T> Of(int row, float side, std::size_t limit, Compute compute)
    {
        std::optional<AtPoint>& shared = m_atPoint[std::size_t(m_around.FirstAtPoint(row))];
        if (shared && std::bit_cast<std::uint32_t>(shared->side) == std::bit_cast<std::uint32_t>(side))
            return shared->value;
        const Neighbours neighbours = m_around.Find(row, side, limit, m_found);
        std::optional<T> value;
        if (neighbours.wholeLevel) {
            const std::size_t level = std::size_t(m_around.Level(row));
            if (!m_levelKnown[level]) {
                m_wholeLevel[level] = compute(neighbours.rows);
                m_levelKnown[level] = true;
            }
            value = m_wholeLevel[level];
        } else {
            value = compute(neighbours.rows);
        }
        if (!shared)
            shared = AtPoint{side, value};
        return value;
    }

private:
    struct AtPoint {
        float side;
        std::optional<T> value;
    };

    const Neighbourhood& m_around;
    std::vector<int> m_found;
    std::vector<bool> m_levelKnown;
    std::vector<std::optional<T>> m_wholeLevel;
    std::vector<std::optional<AtPoint>> m_atPoint;  // by the first row at each point
};

// Rho and M of every row of the keep list (0 for the rows not treated).
struct Values {
    std::vector<float> rho, m;

    Values(const TKytral& data, const Neighbourhood& around)
        : rho(std::size_t(around.RowCount()), 0.0f), m(std::size_t(around.RowCount()), 0.0f)
    {
        for (int r = 0; r < around.RowCount(); ++r) {
            if (around.IsTreated(r)) {
                rho[std::size_t(r)] = data.Record(r)->Rho;
                m[std::size_t(r)] = data.Record(r)->M;
            }
        }
    }
};

// Progress of one pass: position start + row / divisor for every row of the
// keep list, kept or not.
struct PassProgress {
    int start = 0;
    int divisor = 1;
};

// Runs compute(row, newRho, newM) for each treated row whose level is selected
// (no level table: every level). Returns the last position reported.
template <typename Compute>
int ComputePass(const Neighbourhood& around, Values& result, ProgressReporter& progress, PassProgress positions,
                const TKytral::TKeyArray* levels, Compute compute)
{
    int position = positions.start;
    for (int r = 0; r < around.RowCount(); ++r) {
        position = positions.start + r / positions.divisor;
        progress.SetPosition(position);
        if (!around.IsTreated(r) || (levels && (*levels)[std::size_t(around.Level(r))] == -1))
            continue;
        compute(r, result.rho[std::size_t(r)], result.m[std::size_t(r)]);
    }
    return position;
}

// Writes the new values into the treated rows before `end`.
void WriteBack(TKytral& data, const Neighbourhood& around, int end, const Values& values, bool markChanged)
{
    for (int r = 0; r < end; ++r) {
        if (!around.IsTreated(r))
            continue;
        TQuintMesure& record = *data.Record(r);
        const float ratio = record.Vp != 0.0f ? record.Rho / record.Vp : 0.0f;
        record.Rho = values.rho[std::size_t(r)];
        if (ratio != 0.0f)
            record.Vp = record.Rho / ratio;
        record.M = values.m[std::size_t(r)];
        if (markChanged)
            data.FChanged[std::size_t(r)] = true;
    }
}

float Mean(std::span<const int> neighbours, const std::vector<float>& values)
{
    float sum = 0.0f;
    for (int k : neighbours)
        sum += values[std::size_t(k)];
    return sum / float(neighbours.size());
}

float HalfSum(float a, float b)
{
    return float(double(a + b) / 2.0);
}

// Ascending by exchanges: for each position, every later element smaller than
// it takes its place.
void ExchangeSort(std::vector<float>& values)
{
    for (std::size_t i = 0; i < values.size(); ++i) {
        for (std::size_t j = i; j < values.size(); ++j) {
            if (values[i] > values[j])
                std::swap(values[i], values[j]);
        }
    }
}

// Whether the values alone fix every position of the sorted list: not so with
// a NaN (it compares with nothing) or with zeros of both signs (equal, but not
// the same value).
bool SortIsUnique(const std::vector<float>& values)
{
    bool negativeZero = false, positiveZero = false;
    for (float v : values) {
        if (std::isnan(v))
            return false;
        if (v == 0.0f)
            (std::signbit(v) ? negativeZero : positiveZero) = true;
    }
    return !(negativeZero && positiveZero);
}

// Median of at least one value, as the exchange sort places them: the middle
// one of an odd count, the mean of the two middle ones of an even count.
float Median(std::vector<float>& values)
{
    const std::size_t n = values.size();
    if (!SortIsUnique(values)) {
        ExchangeSort(values);
        return n % 2 == 1 ? values[n / 2] : HalfSum(values[n / 2 - 1], values[n / 2]);
    }
    const auto upper = values.begin() + std::ptrdiff_t(n / 2);
    std::nth_element(values.begin(), upper, values.end());
    if (n % 2 == 1)
        return *upper;
    return HalfSum(*std::max_element(values.begin(), upper), *upper);
}

float MedianOf(std::span<const int> neighbours, const std::vector<float>& values, std::vector<float>& buffer)
{
    buffer.clear();
    for (int k : neighbours)
        buffer.push_back(values[std::size_t(k)]);
    return Median(buffer);
}

// One quantity of despiking: v against the nearest value a and the farthest b.
float Despiked(float v, float a, float b, float factor, float span, float offset)
{
    const bool spike = (a > v * factor && b > v * factor) || (v > a * factor && v > b * factor);
    if (!spike)
        return v;
    if (span > 0.001)
        return a + (b - a) / span * offset;
    return HalfSum(a, b);
}

// New Rho and M from the neighbours: the passes of the two averages and of the
// automatic filter. side(row) gives the window side of a row.
template <typename Side, typename FromNeighbours>
int NeighbourPass(const Neighbourhood& around, Values& result, ProgressReporter& progress, PassProgress positions,
                  const TKytral::TKeyArray* levels, std::size_t limit, Side side, FromNeighbours fromNeighbours)
{
    SharedResults<std::pair<float, float>> shared(around);
    return ComputePass(around, result, progress, positions, levels, [&](int r, float& rho, float& m) {
        const auto values = shared.Of(r, side(r), limit, [&](std::span<const int> neighbours) {
            // No neighbour at all only where the window misses the row itself
            // (NaN or huge coordinates, a negative side): the row keeps its values.
            return neighbours.empty() ? std::nullopt : std::optional(fromNeighbours(neighbours));
        });
        if (values)
            std::tie(rho, m) = *values;
    });
}

template <typename Side>
int MedianPass(const Neighbourhood& around, const Values& old, Values& result, ProgressReporter& progress,
               PassProgress positions, const TKytral::TKeyArray* levels, Side side)
{
    std::vector<float> buffer;
    return NeighbourPass(around, result, progress, positions, levels, kSortedNeighbours, side,
                         [&](std::span<const int> neighbours) {
                             return std::pair{MedianOf(neighbours, old.rho, buffer), MedianOf(neighbours, old.m, buffer)};
                         });
}

template <typename Side>
int MeanPass(const Neighbourhood& around, const Values& old, Values& result, ProgressReporter& progress,
             PassProgress positions, const TKytral::TKeyArray* levels, std::size_t limit, Side side)
{
    return NeighbourPass(around, result, progress, positions, levels, limit, side, [&](std::span<const int> neighbours) {
        return std::pair{Mean(neighbours, old.rho), Mean(neighbours, old.m)};
    });
}

// Which rows a pass writes back: despiking and the sliding average stop at the
// first empty slot, the median average and the automatic filter run to the
// end of the keep list.
enum class WriteTo { FirstEmptySlot, EndOfKeepList };

// One pass: pass(old, result) computes the new values from the old ones, which
// are then written back to the treated rows. Returns what the pass returns.
template <typename Pass>
int RunPass(TKytral& data, const Neighbourhood& around, WriteTo writeTo, bool markChanged, Pass pass)
{
    const Values old(data, around);
    Values result = old;
    const int position = pass(old, result);
    const int end = writeTo == WriteTo::FirstEmptySlot ? std::min(around.RowCount(), data.RecordCount())
                                                       : around.RowCount();
    WriteBack(data, around, end, result, markChanged);
    return position;
}

// The rows and the progress bar of one operation.
struct Operation {
    Neighbourhood around;
    ProgressReporter& progress;

    Operation(const TKytral& data, const TRowKeepList& rows) : around(data, rows), progress(data.Progress())
    {
        progress.SetRange(0, around.RowCount());
    }
};

}  // namespace

void TKytral::Despike(const TKeyArray& levels, float distance, float spikeFactor, const TRowKeepList& rows)
{
    const Operation run(*this, rows);
    const Neighbourhood& around = run.around;
    // Distance of each mid point from the origin.
    std::vector<float> origin(std::size_t(around.RowCount()), 0.0f);
    for (int r = 0; r < around.RowCount(); ++r) {
        if (around.IsTreated(r))
            origin[std::size_t(r)] = std::sqrt(around.X(r) * around.X(r) + around.Y(r) * around.Y(r));
    }
    // The neighbours nearest to and farthest from the origin. Both start at
    // the first neighbour, so that they are found wherever the window lies,
    // also around negative coordinates.
    const auto extremes = [&origin](std::span<const int> neighbours) {
        int nearest = neighbours.front(), farthest = neighbours.front();
        for (int k : neighbours) {
            const float d = origin[std::size_t(k)];
            if (d > origin[std::size_t(farthest)])
                farthest = k;
            if (origin[std::size_t(nearest)] > d)
                nearest = k;
        }
        return std::pair{nearest, farthest};
    };
    SharedResults<std::pair<int, int>> shared(around);
    RunPass(*this, around, WriteTo::FirstEmptySlot, true, [&](const Values& old, Values& result) {
        return ComputePass(around, result, run.progress, {}, &levels, [&](int r, float& rho, float& m) {
            const auto found = shared.Of(r, distance, kAllNeighbours, [&](std::span<const int> neighbours) {
                return neighbours.size() <= 2 ? std::nullopt : std::optional(extremes(neighbours));
            });
            if (!found)
                return;
            const auto [nearest, farthest] = *found;
            const float nearestDistance = origin[std::size_t(nearest)];
            const float span = origin[std::size_t(farthest)] - nearestDistance;
            const float offset = origin[std::size_t(r)] - nearestDistance;
            rho = Despiked(old.rho[std::size_t(r)], old.rho[std::size_t(nearest)], old.rho[std::size_t(farthest)],
                           spikeFactor, span, offset);
            m = Despiked(old.m[std::size_t(r)], old.m[std::size_t(nearest)], old.m[std::size_t(farthest)],
                         spikeFactor, span, offset);
        });
    });
}

void TKytral::SlidingAverage(const TKeyArray& levels, float distance, const TRowKeepList& rows)
{
    const Operation run(*this, rows);
    RunPass(*this, run.around, WriteTo::FirstEmptySlot, true, [&](const Values& old, Values& result) {
        return MeanPass(run.around, old, result, run.progress, {}, &levels, kAllNeighbours,
                        [distance](int) { return distance; });
    });
}

void TKytral::MedianAverage(const TKeyArray& levels, float distance, const TRowKeepList& rows)
{
    const Operation run(*this, rows);
    RunPass(*this, run.around, WriteTo::EndOfKeepList, true, [&](const Values& old, Values& result) {
        return MedianPass(run.around, old, result, run.progress, {}, &levels, [distance](int) { return distance; });
    });
}

void TKytral::AutomaticFilter(float medianSpacings, float sliceSpacings, const TRowKeepList& rows)
{
    Operation run(*this, rows);
    if (medianSpacings > 0.01 && sliceSpacings > 0.01 && medianSpacings == sliceSpacings)
        run.around.KeepFoundLists();
    // The mean pass carries the bar on from where the median pass left it.
    int position = 0;
    if (medianSpacings > 0.01) {
        position = RunPass(*this, run.around, WriteTo::EndOfKeepList, false, [&](const Values& old, Values& result) {
            return MedianPass(run.around, old, result, run.progress, {0, 2}, nullptr,
                              [&](int r) { return GetRowSpacing(r) * medianSpacings; });
        });
    }
    if (sliceSpacings > 0.01) {
        RunPass(*this, run.around, WriteTo::EndOfKeepList, true, [&](const Values& old, Values& result) {
            return MeanPass(run.around, old, result, run.progress, {position, 2}, nullptr, kSortedNeighbours,
                            [&](int r) { return GetRowSpacing(r) * sliceSpacings; });
        });
    }
}
