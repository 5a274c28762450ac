// Removal of repeated measurements: every repeat of a kept row's electrode
// geometry is moved right behind its first occurrence and only one of the group
// stays kept, chosen by the deviation or by the user.
#include "common/DuplicateChooser.h"
#include "common/TKytral.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Coordinates = std::array<float, 12>;

Coordinates CoordinatesOf(const TQuintMesure& r)
{
    return {r.xA, r.xB, r.xM, r.xN, r.yA, r.yB, r.yM, r.yN, r.zA, r.zB, r.zM, r.zN};
}

// Each coordinate differs by less than a millimetre. A coordinate that is not
// a finite number matches nothing, not even itself.
bool SameGeometry(const TQuintMesure& a, const TQuintMesure& b)
{
    const Coordinates ca = CoordinatesOf(a);
    const Coordinates cb = CoordinatesOf(b);
    for (std::size_t k = 0; k < ca.size(); ++k) {
        const double d = double(ca[k] - cb[k]);
        if (!(d > -0.001 && d < 0.001))
            return false;
    }
    return true;
}

// Distinct irrational weights of the coordinates in a row's key, so that
// different geometries on a regular grid seldom share a key.
constexpr std::array<double, 12> kKeyWeights = {
    1.4142135623730951, 1.7320508075688772, 2.2360679774997898, 2.6457513110645907,
    3.3166247903554000, 3.6055512754639891, 4.1231056256176606, 4.3588989435406740,
    4.7958315233127191, 5.3851648071345037, 5.5677643628300215, 6.0827625302982193};

// How far apart the keys of two rows of the same geometry can lie: each
// coordinate differs by less than 0.001 (0.002 leaves room for the rounding of
// the float difference), and keys of coordinates below 1e9 carry rounding
// errors far below the added margin.
constexpr double KeyWindow()
{
    double sum = 0.0;
    for (const double w : kKeyWeights)
        sum += w;
    return 0.002 * sum + 0.01;
}
constexpr double kKeyWindow = KeyWindow();

// Finds the repeats of a row among the rows after it without comparing every
// pair: rows are sorted by a weighted sum of their coordinates, and two rows of
// the same geometry lie within a small window of that sum. The exact test then
// decides. Rows with a coordinate of 1e9 or more are compared among themselves:
// floats that large are 64 apart, so they only match rows with the very same
// coordinate, which are as large.
class RepeatFinder {
public:
    RepeatFinder(const TKytral& data, int count) : m_data(data), m_keys(std::size_t(count))
    {
        for (int row = 0; row < count; ++row) {
            const Coordinates c = CoordinatesOf(*data.Record(row));
            if (!std::all_of(c.begin(), c.end(), [](float v) { return std::isfinite(v); }))
                continue;  // matches nothing
            if (std::any_of(c.begin(), c.end(), [](float v) { return std::fabs(v) >= kLarge; })) {
                m_largeRows.push_back(row);
                continue;
            }
            const double key = Key(c);
            m_keys[std::size_t(row)] = key;
            m_sorted.push_back({key, row});
        }
        std::sort(m_sorted.begin(), m_sorted.end());
        std::sort(m_largeRows.begin(), m_largeRows.end());
    }

    // The rows after row and below the count, not yet placed, whose geometry
    // is row's; ascending.
    std::vector<int> Repeats(int row, const std::vector<char>& placed) const
    {
        std::vector<int> found;
        const TQuintMesure& r = *m_data.Record(row);
        const auto consider = [&](int other) {
            if (other > row && !placed[std::size_t(other)] && SameGeometry(r, *m_data.Record(other)))
                found.push_back(other);
        };
        if (std::binary_search(m_largeRows.begin(), m_largeRows.end(), row)) {
            std::for_each(m_largeRows.begin(), m_largeRows.end(), consider);
            return found;
        }
        const Coordinates c = CoordinatesOf(r);
        if (!std::all_of(c.begin(), c.end(), [](float v) { return std::isfinite(v); }))
            return found;
        const double key = m_keys[std::size_t(row)];
        auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), Entry{key - kKeyWindow, -1});
        for (; it != m_sorted.end() && it->key <= key + kKeyWindow; ++it)
            consider(it->row);
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    struct Entry {
        double key;
        int row;
        bool operator<(const Entry& other) const
        {
            return key < other.key || (key == other.key && row < other.row);
        }
    };

    static constexpr float kLarge = 1e9f;

    static double Key(const Coordinates& c)
    {
        double key = 0.0;
        for (std::size_t k = 0; k < c.size(); ++k)
            key += kKeyWeights[k] * double(c[k]);
        return key;
    }

    const TKytral& m_data;
    std::vector<double> m_keys;
    std::vector<Entry> m_sorted;
    std::vector<int> m_largeRows;
};

// The new slot order, built row by row as the walk places them.
class Placement {
public:
    explicit Placement(int count) : m_placed(std::size_t(count), 0) { m_order.reserve(std::size_t(count)); }

    void Place(int row)
    {
        m_order.push_back(row);
        m_placed[std::size_t(row)] = 1;
    }
    bool IsPlaced(int row) const { return m_placed[std::size_t(row)] != 0; }
    const std::vector<char>& Placed() const { return m_placed; }
    const std::vector<int>& Order() const { return m_order; }

private:
    std::vector<int> m_order;
    std::vector<char> m_placed;
};

}  // namespace

std::vector<int> TKytral::FindSameGeometry(int row, const TRowKeepList& rows, int from) const
{
    std::vector<int> found;
    const TQuintMesure* r = Record(row);
    if (!r)
        return found;
    const int end = std::min(int(rows.size()), m_count);
    for (int other = std::max(from, 0); other < end; ++other) {
        if (SameGeometry(*r, m_records[std::size_t(other)]))
            found.push_back(other);
    }
    return found;
}

void TKytral::RemoveDuplicatesAuto(const TRowKeepList& rows)
{
    const int count = std::min(int(rows.size()), m_count);
    bool noIp = true;
    for (int row = 0; row < count && noIp; ++row)
        noIp = m_records[std::size_t(row)].M == 0.0f;
    // Whether the repeat d measured better than the best so far.
    const auto better = [&](int d, int best) {
        const TQuintMesure& c = m_records[std::size_t(d)];
        const TQuintMesure& b = m_records[std::size_t(best)];
        if (c.Dev == 0.0f)
            return false;
        if (b.Dev == 0.0f)
            return true;
        if (noIp)
            return b.Dev > c.Dev;
        return std::fabs(b.Dev / (b.M + 0.0001f)) > std::fabs(c.Dev / (c.M + 0.0001f));
    };

    const RepeatFinder finder(*this, count);
    Placement placement(count);
    for (int pos = 0; pos < count; ++pos) {
        if (placement.IsPlaced(pos))
            continue;
        const std::vector<int> repeats =
            IsRowKept(rows, pos) ? finder.Repeats(pos, placement.Placed()) : std::vector<int>();
        placement.Place(pos);
        if (repeats.empty())
            continue;
        int best = pos;
        for (const int d : repeats) {
            if (IsRowKept(rows, d) && better(d, best))
                best = d;
        }
        // Keep states first: setting one clears the row's mark, and every row of
        // the group is to show as changed.
        SetRowKept(pos, pos == best);
        for (const int d : repeats)
            SetRowKept(d, d == best);
        FChanged[std::size_t(pos)] = true;
        for (const int d : repeats) {
            placement.Place(d);
            FChanged[std::size_t(d)] = true;
        }
    }
    ReorderRows(placement.Order(), true);
}

void TKytral::RemoveDuplicatesManual(const TRowKeepList& rows, DuplicateChooser& chooser)
{
    const int count = std::min(int(rows.size()), m_count);
    const RepeatFinder finder(*this, count);
    Placement placement(count);
    bool stopped = false;
    for (int pos = 0; pos < count; ++pos) {
        if (placement.IsPlaced(pos))
            continue;
        placement.Place(pos);
        if (!IsRowKept(rows, pos))
            continue;
        std::vector<int> repeats;
        if (!stopped) {
            repeats = finder.Repeats(pos, placement.Placed());
            std::erase_if(repeats, [&](int d) { return !IsRowKept(rows, d); });
        }
        std::vector<int> grouped;
        int current = pos;
        for (const int d : repeats) {
            const int answer = chooser.Choose(*this, current, d);
            if (answer == DuplicateChooser::KeepCurrent) {
                SetRowKept(d, false);
                SetRowKept(current, true);
            } else if (answer == DuplicateChooser::KeepCandidate) {
                SetRowKept(d, true);
                SetRowKept(current, false);
                current = d;
            } else {
                stopped = true;
                break;
            }
            grouped.push_back(d);
        }
        FChanged[std::size_t(pos)] = !grouped.empty();
        for (const int d : grouped) {
            placement.Place(d);
            FChanged[std::size_t(d)] = true;
        }
    }
    ReorderRows(placement.Order(), true);
}
