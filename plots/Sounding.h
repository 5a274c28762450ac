#pragma once

#include "common/RowKeep.h"
#include "plots/ColumnGraph.h"

#include <cstdint>
#include <span>
#include <vector>

class TKytral;

// The sounding window's model: apparent resistivity (x, on a logarithmic top
// axis) against a depth-like distance (y), for one sounding or for every kept
// row, and the marks of the bad-point rejection.
namespace Sounding {

// The state a point's colour shows.
enum class Mark : uint8_t {
    Plain,     // a point of the single sounding: no step touches it
    Kept,      // examined by the reject step (blue)
    Marked,    // marked in this pass, by a click or the reject step (red)
    Earlier,   // marked in an earlier pass (fuchsia)
    Rejected,  // below 0.001 ohm.m, or rejected by OK (silver)
};

struct Point {
    double x = 0.0;
    double y = 0.0;
    Mark mark = Mark::Plain;
    int row = -1;  // the data row of a multi-sounding point; -1 for none
};

// Resistivities are drawn at 0.001 ohm.m at least.
inline constexpr double kSmallestRho = 0.001;

// The ranges each command starts from, which an axis keeps when there is no
// data to fit it to.
inline constexpr AxisLimits kSingleDefault{0.01, 1000000.0};
inline constexpr AxisLimits kMultiDefault{0.001, 1000000.0};
inline constexpr AxisLimits kDepthDefault{0.1, 2000000.0};

// The sounding at a row: one point per level, in ascending level order.
std::vector<Point> SinglePoints(const TKytral& data, const TRowKeepList& rows, int row);
// Every kept row at its pseudo depth, in row order.
std::vector<Point> MultiPoints(const TKytral& data, const TRowKeepList& rows);
// Sorted by x as the window's series keeps them; equal x keep their order.
void SortByRho(std::vector<Point>& points);

// The top axis over whole decades around the points' x.
AxisLimits SingleRhoAxis(std::span<const Point> points);
AxisLimits MultiRhoAxis(std::span<const Point> points);
// The depth axis: whole decades around the points' y when logarithmic, the
// span with a tenth of it on each side when linear.
AxisLimits DepthAxis(std::span<const Point> points, bool logarithmic);

// A click on a point: blue turns red, red or fuchsia turn blue.
Mark Clicked(Mark mark);

// The entries of one ordinate group: values ascending with their point index.
struct GroupEntry {
    double value = 0.0;
    int index = 0;
};
struct OrdinateGroup {
    double key = 0.0;
    std::vector<GroupEntry> entries;
};

// The blue points of first .. last grouped by ordinate (keys ascending); the
// red ones of that range become fuchsia on the way.
std::vector<OrdinateGroup> GroupByOrdinate(std::span<Point> points, int first, int last);
// The dispersion of a group's values (ascending); the values become their
// ratio to the group's centre when the group has one.
double Dispersion(std::vector<double>& values);
// The sum over all pairs p < q of (v(q) - v(p))^4.
double PairFourthPowers(std::span<const double> values);
// The dispersion of the three neighbours the marking judges entry p by.
double TripleDispersion(std::span<const double> values, int p);

// The reject step over first .. last: earlier marks become fuchsia, then each
// ordinate group's points are marked red where their neighbours spread more
// than the group does.
void RejectStep(std::span<Point> points, int first, int last);
// The undo step: the red marks of the range go back to blue, or when there are
// none the fuchsia ones.
void UndoStep(std::span<Point> points, int first, int last);
// The marks OK rejects.
bool Rejectable(Mark mark);

}  // namespace Sounding
