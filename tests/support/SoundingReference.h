#pragma once

#include "common/TKytral.h"

#include <cmath>
#include <utility>
#include <vector>

// The sounding extraction as the system first did it, pass after pass: the
// levels of the rows without a remote electrode, sorted, then one pass over
// all rows per level for its mean and its last depth. Tests and benchmarks
// hold the data set's own extraction against it.
inline std::vector<TKytral::TSoundingPair> ReferenceSounding(const TKytral& data, const TRowKeepList& rows, int row)
{
    if (!data.Record(row))
        return {};
    const bool longSpacing = data.Geometry().longSpacing;
    const auto present = [longSpacing](float x) {
        return std::fabs(x) < 99998.0f || (longSpacing && std::fabs(x) < 9999998.0f);
    };
    const float unit = data.GetMinSpacing(rows, false);
    const float loc = data.GetMidPointX(row) - data.MidpointOffset(row) / 2.0f;
    int count = 0;
    while (count < data.RecordCount() && std::size_t(count) < rows.size())
        ++count;
    const auto inWindow = [&](int r) {
        const float mid = data.GetMidPointX(r);
        const float half = data.MidpointOffset(r) / 2.0f + 0.001f;
        return loc - half <= mid && mid <= loc + half;
    };
    std::vector<float> levels;
    for (int r = 0; r < count; ++r) {
        const TQuintMesure& q = *data.Record(r);
        if (!rows[std::size_t(r)].Kept || !present(q.xA) || !present(q.xB) || !present(q.xM) || !present(q.xN) ||
            !inWindow(r))
            continue;
        const float level = float(data.GetLevel(r, unit));
        bool listed = false;
        for (float l : levels)
            listed = listed || l == level;
        if (!listed)
            levels.push_back(level);
    }
    for (std::size_t i = 0; i < levels.size(); ++i) {
        std::size_t smallest = i;
        for (std::size_t j = i + 1; j < levels.size(); ++j) {
            if (levels[j] < levels[smallest])
                smallest = j;
        }
        std::swap(levels[i], levels[smallest]);
    }
    std::vector<TKytral::TSoundingPair> pairs;
    for (float level : levels) {
        double sum = 0.0;
        int n = 0;
        TKytral::TSoundingPair pair;
        for (int r = 0; r < count; ++r) {
            if (!rows[std::size_t(r)].Kept || !inWindow(r) || float(data.GetLevel(r, unit)) != level)
                continue;
            sum += data.Record(r)->Rho;
            ++n;
            pair.depth = data.GetPseudoDepth(r);
        }
        pair.rho = float(sum / n);
        pairs.push_back(pair);
    }
    return pairs;
}
