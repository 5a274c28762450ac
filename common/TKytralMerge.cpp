// Merges of electrode positions that stand for one place in the field: GPS
// positions of one electrode seldom agree to the millimetre.
#include "common/TKytral.h"

#include "common/DistinctPositions.h"
#include "common/RecordElectrodes.h"
#include "common/RowLoops.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace {

TXYZPoint PositionOf(const Electrode& e) { return {e.x, e.y, e.z}; }

// A row whose consecutive electrodes stand at one place in plan measures
// nothing (a dipole of no length has no geometric factor): once a merge moved
// any of its electrodes, it is ignored.
void IgnoreWhenElectrodesCoincide(TQuintMesure& r)
{
    const std::array<Electrode, 4> e = Electrodes(r);
    for (std::size_t l = 1; l < e.size(); ++l) {
        if (e[l - 1].x == e[l].x && e[l - 1].y == e[l].y) {
            r.Ignored = 1;
            return;
        }
    }
}

// Moves each electrode of the kept rows for which place gives a new position,
// marks the rows it changed, and checks each of them.
template <typename NewPlace>
void MoveElectrodes(TKytral& data, const TRowKeepList& rows, NewPlace place)
{
    ForEachKeptRow(data, rows, [&](int row, TQuintMesure& r) {
        bool moved = false;
        for (const Electrode& e : Electrodes(r)) {
            if (place(e))
                moved = true;
        }
        if (!moved)
            return;
        data.FChanged[std::size_t(row)] = true;
        IgnoreWhenElectrodesCoincide(r);
    });
}

// One pass over every pair of targets in list order; a merged pair is seen
// with its new values by the comparisons after it. Returns whether a pair
// was merged.
// Nothing when the progress asks to stop.
std::optional<bool> MergePass(std::vector<TXYZPoint>& targets, double distance, const ProgressReporter& progress)
{
    bool changed = false;
    for (std::size_t c = 0; c < targets.size(); ++c) {
        if (progress.CancelRequested())
            return std::nullopt;
        for (std::size_t f = c + 1; f < targets.size(); ++f) {
            TXYZPoint& a = targets[c];
            TXYZPoint& b = targets[f];
            if (DistanceXY(a, b) <= distance && !(a == b)) {
                const TXYZPoint mean{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
                a = mean;
                b = mean;
                changed = true;
            }
        }
    }
    return changed;
}

}  // namespace

bool TKytral::MergeElectrodesAuto(const TRowKeepList& rows, int distance, ProgressReporter& progress)
{
    DistinctPositions sources;
    ForEachKeptRow(*this, rows, [&](int, TQuintMesure& r) {
        for (const Electrode& e : Electrodes(r))
            sources.Insert(PositionOf(e));
    });
    std::vector<TXYZPoint> targets = sources.Points();
    for (;;) {
        const std::optional<bool> changed = MergePass(targets, double(distance), progress);
        if (!changed)
            return false;
        if (!*changed)
            break;
    }

    std::vector<int> equal;
    MoveElectrodes(*this, rows, [&](const Electrode& e) {
        sources.FindAll(PositionOf(e), equal);
        for (const int m : equal) {
            const TXYZPoint& target = targets[std::size_t(m)];
            if (target == sources.Points()[std::size_t(m)])
                continue;
            e.x = float(target.x);
            e.y = float(target.y);
            e.z = float(target.z);
            return true;
        }
        return false;
    });
    return true;
}

void TKytral::MergeElectrodes3D(const TRowKeepList& rows, const std::vector<TXYZPoint>& selection)
{
    if (selection.empty())
        return;
    TXYZPoint sum;
    for (const TXYZPoint& p : selection)
        sum = {sum.x + p.x, sum.y + p.y, sum.z + p.z};
    const double count = double(selection.size());
    const TXYZPoint centroid{sum.x / count, sum.y / count, sum.z / count};

    MoveElectrodes(*this, rows, [&](const Electrode& e) {
        const TXYZPoint p = PositionOf(e);
        if (std::find(selection.begin(), selection.end(), p) == selection.end())
            return false;
        e.x = float(centroid.x);
        e.y = float(centroid.y);
        e.z = float(centroid.z);
        return true;
    });
}

void TKytral::MergeElectrodes2D(const TRowKeepList& rows, const std::vector<TMapPoint>& selection)
{
    if (selection.empty())
        return;
    float sumX = 0.0f;
    float sumY = 0.0f;
    for (const TMapPoint& p : selection) {
        sumX += p.x;
        sumY += p.y;
    }
    const float count = float(selection.size());
    const TMapPoint centroid{sumX / count, sumY / count};

    MoveElectrodes(*this, rows, [&](const Electrode& e) {
        const TMapPoint p{e.x, e.y};
        const auto same = [&](const TMapPoint& s) { return SameMapPoint(s, p); };
        if (std::none_of(selection.begin(), selection.end(), same))
            return false;
        e.x = centroid.x;
        e.y = centroid.y;
        return true;
    });
}
