#pragma once

#include <array>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

// What the histogram frame shows, without the widgets: the bars of the last
// fill, the two bounds, the two marker lines (the user's draft of the bounds)
// and the pick of a line with the mouse.
class BarPlotModel {
public:
    static constexpr int MinLine = 0;
    static constexpr int MaxLine = 1;

    struct Bars {
        std::vector<double> centres;  // single-precision values, as the chart takes them
        std::vector<double> counts;
        double width = 0.0;
    };

    struct Range {
        double lower = 0.0;
        double upper = 0.0;
    };

    // Counts the values between lo and hi (both included, in either order)
    // into FBinCount bins. A range
    // without width (or without a finite width) changes nothing but FDataMin
    // and FDataMax, and gives false: the previous bars stay. Values outside
    // the range, NaN and infinities are not counted.
    bool CountValues(const std::vector<float>& values, double lo, double hi);

    const Bars& GetBars() const { return m_bars; }
    // No bars, the bounds and the range of the last fill back at 0.
    void Forget();

    // FMin - pad .. FMax + pad with pad a hundredth of the last fill's range:
    // the view follows the bounds, not the data.
    Range VisibleXRange() const;

    // The bounds that two box numbers give: in order, and never equal.
    static std::pair<double, double> OrderedBounds(double a, double b);

    // The marker lines: both at the bounds, or one moved by the user.
    void PlaceLinesAtBounds();
    double LinePosition(int line) const { return m_lines[line]; }
    void MoveLine(int line, double x) { m_lines[line] = x; }

    // The pick of a line. Picking works only when none is picked; placing and
    // cancelling only when one is. Each says whether the state changed.
    bool PickLine(int line);
    // Moves the picked line to x and returns its index.
    std::optional<int> PlacePickedLine(double x);
    bool CancelPick();
    bool LinePicked() const { return FSelectedLine >= 0; }

    int FSelectedLine = -1;
    int FBinCount = 50;
    double FMin = 0.0;
    double FMax = 0.0;
    double FDataMin = 0.0;
    double FDataMax = 0.0;

private:
    std::mutex FFillMutex;
    Bars m_bars;
    std::array<double, 2> m_lines{0.0, 0.0};
};
