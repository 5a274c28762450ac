// Sorting the records by a grid column, and the reordering of record slots that
// the sort and the duplicate removal share.
#include "common/TKytral.h"

#include "common/RecordColumns.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace {

// Sort column numbers (grid column number + 1) of the keys that are not plain
// record values.
constexpr int kArrayNameKey = 1;
constexpr int kNameKey = 69;
constexpr int kColeTauKey = 78;
constexpr int kLastKey = 80;

// Puts values[order[k]] into values[k] for each k of the permutation order,
// one cycle at a time, so that only one value is held aside.
template <typename Values>
void Permute(Values& values, const std::vector<int>& order)
{
    std::vector<char> placed(order.size(), 0);
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (placed[start])
            continue;
        auto held = values[start];
        std::size_t k = start;
        for (;;) {
            placed[k] = 1;
            const std::size_t from = std::size_t(order[k]);
            if (from == start) {
                values[k] = held;
                break;
            }
            values[k] = values[from];
            k = from;
        }
    }
}

// The slot order that sorts slots 0 .. count - 1 by key; equal keys keep their
// order. less(a, b) is the strict order of the wanted direction.
template <typename Key, typename Less>
std::vector<int> SortedOrder(const std::vector<Key>& keys, Less less)
{
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return less(keys[std::size_t(a)], keys[std::size_t(b)]); });
    return order;
}

}  // namespace

void TKytral::SortByColumn(int column, bool ascending)
{
    const std::size_t count = std::size_t(m_count);
    std::vector<int> order;
    if (column <= kArrayNameKey || column == kNameKey) {
        // Text keys: the array name in code-unit order, the record name byte by byte.
        std::vector<QByteArray> names;
        std::vector<QString> arrays;
        for (std::size_t row = 0; row < count; ++row) {
            const TQuintMesure& r = m_records[row];
            if (column == kNameKey)
                names.push_back(r.NameBytes());
            else
                arrays.push_back(ArrayName(r.ElArray));
        }
        const auto textLess = [ascending](const auto& a, const auto& b) { return ascending ? a < b : b < a; };
        order = column == kNameKey ? SortedOrder(names, textLess) : SortedOrder(arrays, textLess);
    } else {
        const int keyColumn = column > kLastKey ? kColeTauKey : column;
        std::vector<double> keys(count);
        for (std::size_t row = 0; row < count; ++row)
            keys[row] = RecordColumnValue(m_records[row], std::as_const(FColeCole)[row], keyColumn - 1);
        // A NaN read from a file goes last whichever the direction, so that the
        // order stays a total one.
        order = SortedOrder(keys, [ascending](double a, double b) {
            if (std::isnan(a) || std::isnan(b))
                return !std::isnan(a);
            return ascending ? a < b : a > b;
        });
    }
    ReorderRows(order, false);
}

bool TKytral::ReorderRows(const std::vector<int>& order, bool marksFollow)
{
    const std::size_t n = order.size();
    if (n > std::size_t(m_count))
        return false;
    std::vector<char> taken(n, 0);
    for (const int from : order) {
        if (from < 0 || std::size_t(from) >= n || taken[std::size_t(from)])
            return false;
        taken[std::size_t(from)] = 1;
    }

    Permute(m_records, order);
    if (FColeCole.IsAllocated())
        Permute(FColeCole, order);
    if (marksFollow && FChanged.IsAllocated())
        Permute(FChanged, order);
    std::vector<TWaveFileRef> references(static_cast<std::size_t>(m_count));
    for (std::size_t k = 0; k < references.size(); ++k) {
        const std::size_t from = k < n ? std::size_t(order[k]) : k;
        if (from < FWaveFileIndex.size())
            references[k] = FWaveFileIndex[from];
    }
    FWaveFileIndex = std::move(references);
    m_storedBytes.Reorder(order);
    return true;
}
