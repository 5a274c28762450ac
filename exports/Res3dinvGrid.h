#pragma once

#include "common/RowKeep.h"
#include "common/TXYZPoint.h"

#include <QString>
#include <vector>

class TKytral;
struct TRemoteElectrodes;

// The model grid of the 3-D inversion file: grid lines in x and y over the
// electrodes, the electrodes that lie off them, and whether the lines are
// evenly spaced.

enum class TGridType { Rectangular = 0, Trapezoidal = 1, Random = 2 };

// Coordinate bounds of a usable electrode, strictly inside; the wide one with
// Long Spacing.
inline constexpr double kGridNearLimit = 9999.0;
inline constexpr double kGridFarLimit = 9999998.0;
// Marker of a point-electrode coordinate not known yet.
inline constexpr double kGridMarker = 9999999.0;
// Neither axis may need more lines than this.
inline constexpr int kMaxGridLines = 2000;

struct TGridElectrodeCounts {
    int withCoordinates = 0;
    int withoutCoordinates = 0;
};

// The distinct electrode positions (within 0.001 m) of the kept rows with
// true coordinates, in order of first appearance, inside the usable bounds.
// With remoteApart the electrodes flagged remote are left out.
std::vector<TXYZPoint> CollectGridElectrodes(const TKytral& data, const TRowKeepList& rows, bool remoteApart,
                                             const TRemoteElectrodes& remote, TGridElectrodeCounts& counts);
// Whether a position may go into the electrode list.
bool UsableGridPosition(const TXYZPoint& p, bool longSpacing);

// Column (x) and row (y) positions: ascending, positions within 0.001 m of
// the first of their run merged into it. With allowArbitrary a position that
// holds a single electrode is left out and gives a marker entry in
// pointElectrodes: (x, marker, marker) or (marker, y, marker).
struct TGridPositions {
    std::vector<double> columns;
    std::vector<double> rows;
    std::vector<TXYZPoint> pointElectrodes;
};
TGridPositions BuildGridLines(const std::vector<TXYZPoint>& electrodes, bool allowArbitrary);

// Fills the marker coordinates from the electrodes they stand for, drops the
// entries that match none, and keeps one of the entries that lie within
// 0.001 m of each other in plan.
void ResolvePointElectrodes(std::vector<TXYZPoint>& pointElectrodes, const std::vector<TXYZPoint>& electrodes);

// Splits, again and again, every gap of lines (ascending) that holds the x
// (isX) or y of one of the points strictly inside while half the gap is
// larger than that point's distance in plan to its nearest other electrode.
// The gap is cut in its middle; no gap is cut below 0.001 m. Stops once the
// lines pass kMaxGridLines.
std::vector<double> RefineGridLines(const std::vector<double>& lines, bool isX, const std::vector<TXYZPoint>& electrodes,
                                    const std::vector<TXYZPoint>& pointElectrodes);
// The same around every electrode of the list.
std::vector<double> RefineRandomGridLines(const std::vector<double>& lines, bool isX,
                                          const std::vector<TXYZPoint>& electrodes);

// Narrowest and widest gap between neighbouring lines; 9999999 and 0 for
// fewer than two lines.
void GetGapRange(const std::vector<double>& lines, double& narrowest, double& widest);
// Halves the widest gaps until none is more than 50 times the narrowest, a
// gap would fall below 0.001 m, or the lines pass kMaxGridLines.
void EvenOutGridLines(std::vector<double>& lines);

struct TRes3dinvGrid {
    // The grid type the file follows: random where arbitrary positions leave
    // fewer than 5 columns or rows.
    TGridType type = TGridType::Rectangular;
    TGridPositions positions;
    std::vector<double> xLines;
    std::vector<double> yLines;
    bool uniform = false;
    double xSpacing = 0;
    double ySpacing = 0;
    // Why no grid could be built; empty when it was.
    QString refusal;
};

TRes3dinvGrid BuildRes3dinvGrid(const std::vector<TXYZPoint>& electrodes, TGridType type, bool allowArbitrary);

namespace GridText {
inline const QString TooFewLines = QStringLiteral("A RES3DINV grid needs two lines in x and in y at least");
inline const QString TooManyLines = QStringLiteral("The RES3DINV grid would need more than 2000 lines");
}  // namespace GridText
