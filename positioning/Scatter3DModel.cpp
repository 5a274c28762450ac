/*
 * Builds the 3D view's subsets and axis ranges from the electrodes of the kept rows. Each distinct
 * electrode goes to one subset, chosen by selection membership first and by its place in the
 * quadripole otherwise. The three ranges grow over the drawn electrodes only. Highlight points are
 * added afterwards and do not affect the ranges. The WidenTo steps give all three axes the largest
 * span, each still centred on its own data.
 */
#include "positioning/Scatter3DModel.h"

#include "common/DistinctPositions.h"
#include "common/RecordElectrodes.h"
#include "common/RowLoops.h"

#include <algorithm>

namespace {

bool AtRemote(const std::optional<TMapPoint>& remote, double x, double y)
{
    // The coordinates are narrowed to float before the exact comparison with the remote.
    return remote && float(x) == remote->x && float(y) == remote->y;
}

// Widens range to the span of other when that is larger, by half the
// difference at each end.
void WidenTo(Scatter3DModel::Range& range, const Scatter3DModel::Range& other)
{
    // Example: range 0 .. 2 and other 0 .. 6 give a difference of 4, so range becomes -2 .. 4.
    const double difference = other.Span() - range.Span();
    if (difference <= 0)
        return;
    range.lower -= difference / 2;
    range.upper += difference / 2;
}

}  // namespace

Scatter3DModel BuildScatter3DModel(const TKytral& data, const TRowKeepList& rows,
                                   const std::vector<TXYZPoint>& selection, const std::vector<TXYZPoint>& highlight,
                                   const std::optional<TMapPoint>& hiddenRemote)
{
    Scatter3DModel model;
    DistinctPositions drawn;
    bool first = true;
    ForEachKeptRow(data, rows, [&](int, const TQuintMesure& r) {
        const std::array<TXYZPoint, 4> electrodes = ElectrodePositions(r);
        for (std::size_t k = 0; k < electrodes.size(); ++k) {
            const TXYZPoint& p = electrodes[k];
            if (AtRemote(hiddenRemote, p.x, p.y))
                continue;
            // An electrode drawn already holds is skipped, so the first row to reach a position
            // decides its subset.
            if (!drawn.Insert(p))
                continue;
            const bool selected = std::find(selection.begin(), selection.end(), p) != selection.end();
            // Membership in the selection wins over the electrode's role; k below 2 is A or B.
            const auto subset = selected ? Scatter3DModel::Selected
                                         : (k < 2 ? Scatter3DModel::Current : Scatter3DModel::Potential);
            model.subsets[subset].push_back(p);
            // The first drawn electrode seeds all three ranges, so the zero defaults never pull a
            // range towards the origin; with nothing drawn they stay zero.
            if (first) {
                model.x = {p.x, p.x};
                model.y = {p.y, p.y};
                model.z = {p.z, p.z};
                first = false;
            }
            model.x = {std::min(model.x.lower, p.x), std::max(model.x.upper, p.x)};
            model.y = {std::min(model.y.lower, p.y), std::max(model.y.upper, p.y)};
            model.z = {std::min(model.z.lower, p.z), std::max(model.z.upper, p.z)};
        }
    });

    // At most four highlight points are used; any beyond the fourth are ignored.
    for (std::size_t j = 0; j < std::min<std::size_t>(highlight.size(), 4); ++j) {
        const TXYZPoint& p = highlight[j];
        // Only the A and B highlight points are tested against the hidden remote.
        if (j < 2 && AtRemote(hiddenRemote, p.x, p.y))
            continue;
        model.subsets[j < 2 ? Scatter3DModel::HighlightAB : Scatter3DModel::HighlightMN].push_back(p);
    }

    // Each pair in the order the view has always widened them; all three end
    // at the largest span.
    WidenTo(model.y, model.z);
    WidenTo(model.y, model.x);
    WidenTo(model.z, model.x);
    WidenTo(model.z, model.y);
    // Example: spans x 1, y 2, z 3: y reaches 3 in the first step, and x only reaches it here.
    WidenTo(model.x, model.z);
    WidenTo(model.x, model.y);
    return model;
}
