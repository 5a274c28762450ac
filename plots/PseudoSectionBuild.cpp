/*
 * Analyses the kept rows into the sections of the three planes a pseudo-section view can show.
 * Builder::Run reads each kept record once into a PlottedRow holding its keys, plane membership
 * and value, widening the value range and the plane bounds as it goes. Only after that is the
 * display factor chosen, since it depends on the whole range. Each plane then sorts its rows by
 * section, level and position. Each section's distinct positions become grid columns, which the
 * rows of a level share out by nearest position. Run moves the finished build into a shared
 * immutable object, so a Builder is run once.
 */
#include "plots/PseudoSection.h"

#include "common/TKytral.h"
#include "platform/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace {

// Keys stay far enough inside 64 bits that the sum of two never overflows.
constexpr double kKeyLimit = 2.0e18;
// A key above this puts a row in every plane: an electrode from 999.985 m on
// counts as remote here.
constexpr int64_t kRemoteKey = 99998;
// A row with this ElArray joins both vertical planes, whatever its electrode keys.
constexpr int kMixedArray = 10;
constexpr float kNullValue = -9e30f;
constexpr float kDrawnNullValue = -8e30f;

// A real value equal to the null marker is moved to -8e30, so a measured cell is never taken for
// an undrawn one.
float Drawable(float value) { return value == kNullValue ? kDrawnNullValue : value; }

float QuantityOf(const TQuintMesure& r, TPlotQuantity quantity)
{
    switch (quantity) {
    case pqSP:
        return r.Sp;
    case pqM:
        return r.M;
    case pqRho:
        break;
    }
    return r.Rho;
}

// Small ranges are scaled up for display. For example, Rho from 1.2 to 3.5 (span 2.3, |max| 3.5)
// is shown times 100. SP needs a span below 5 and gets 1000.
float ValueFactor(TPlotQuantity quantity, float min, float max)
{
    const float span = std::fabs(max - min);
    if (quantity == pqRho && span < 8.0f && std::fabs(max) < 10.0f)
        return 100.0f;
    if (quantity == pqSP && span < 5.0f && std::fabs(max) < 10.0f)
        return 1000.0f;
    return 1.0f;
}

// What a plotted row contributes to the three planes, its geometry taken once.
struct PlottedRow {
    int Row = 0;
    // Elevation is the pseudo depth minus the ground z; it is the vertical coordinate used with
    // topography.
    float X = 0, Y = 0, Depth = 0, Elevation = 0;
    int64_t KeyX = 0, KeyY = 0, KeyDepth = 0;
    // Membership in the vertical planes; every plotted row is in XY.
    bool InYZ = false;
    bool InXZ = false;
    float Value = 0;
};

// One row's place in a plane: its section, level and position keys.
struct PlaneItem {
    int64_t Section;
    int64_t Level;
    int64_t Position;
    int Index;  // into the plotted rows

    // Index comes last, so rows with equal keys keep their plotted order, which is row order.
    auto Order() const { return std::tie(Section, Level, Position, Index); }
};

bool AllEqual(const std::array<int64_t, 4>& keys)
{
    return keys[0] == keys[1] && keys[1] == keys[2] && keys[2] == keys[3];
}

// Fails at the first coordinate without a key; xs and ys may then be partly written.
bool ElectrodeKeys(const TQuintMesure& r, std::array<int64_t, 4>& xs, std::array<int64_t, 4>& ys)
{
    const std::array<float, 4> x = {r.xA, r.xB, r.xM, r.xN};
    const std::array<float, 4> y = {r.yA, r.yB, r.yM, r.yN};
    for (std::size_t e = 0; e < 4; ++e) {
        if (!SectionKey(x[e], xs[e]) || !SectionKey(y[e], ys[e]))
            return false;
    }
    return true;
}

class Builder {
public:
    Builder(const TKytral& data, const TRowKeepList& rows, TPlotQuantity quantity, bool withGapFillers)
        : m_data(data), m_rows(rows), m_withGapFillers(withGapFillers)
    {
        m_build.Quantity = quantity;
    }

    std::shared_ptr<const TPseudoSectionBuild> Run()
    {
        TKytral::BadPointScope oneMessage(m_data);
        ReadRows();
        // Chosen only here, because it needs the value range of every plotted row.
        m_build.FPlotValueFactor = ValueFactor(m_build.Quantity, m_build.FPlotValueMin, m_build.FPlotValueMax);
        for (TSectionPlane plane : {spYZ, spXZ, spXY})
            BuildPlane(plane);
        // Tabs are listed in the order XZ, YZ, XY, so SelectedPlane prefers XZ whenever it has
        // sections.
        for (TSectionPlane plane : {spXZ, spYZ, spXY}) {
            if (!m_build.Plane[plane].Empty())
                m_build.Planes.push_back(plane);
        }
        return std::make_shared<const TPseudoSectionBuild>(std::move(m_build));
    }

private:
    void ReadRows()
    {
        // Only rows present both in the keep list and in the data are read.
        const int n = int(std::min<std::size_t>(m_rows.size(), std::size_t(m_data.RecordCount())));
        m_plotted.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i) {
            const TQuintMesure& r = *m_data.Record(i);
            // Gap-filler rows are skipped unless withGapFillers is set.
            if (!m_rows[std::size_t(i)].Kept || !(m_withGapFillers || !r.Status.GapFiller()))
                continue;
            // Counted before the M test, so rows set aside by M count too.
            if (r.Vp == 0.0f && r.In == 0.0f)
                ++m_build.TimeLapseRows;
            // A chargeability of 9999 sets the measurement aside in every view.
            if (r.M < 9999.0f)
                ReadPlottedRow(i, r);
        }
    }

    void ReadPlottedRow(int i, const TQuintMesure& r)
    {
        PlottedRow p;
        p.Row = i;
        std::array<int64_t, 4> xs{}, ys{};
        p.X = m_data.GetMidPointX(i);
        p.Y = m_data.GetMidPointY(i);
        const float z = m_data.GetMidPointZ(i);
        p.Depth = m_data.GetPseudoDepth(i);
        // For example, depth 5 under a mid point at z 100 gives an elevation of -95.
        p.Elevation = p.Depth - z;
        const bool finite = ElectrodeKeys(r, xs, ys) && SectionKey(p.X, p.KeyX) && SectionKey(p.Y, p.KeyY) &&
                            SectionKey(p.Depth, p.KeyDepth) && std::isfinite(p.Elevation);
        // A row at the bad depth is reported but still placed. A row without finite keys is
        // reported and left out.
        if (!finite || p.Depth == TKytral::kBadDepth)
            m_build.RowsWithoutReportPoint.push_back(i);
        if (!finite)
            return;

        // A key above 99998 marks a remote electrode, which puts the row in every plane.
        const bool remote = std::any_of(xs.begin(), xs.end(), [](int64_t k) { return k > kRemoteKey; });
        const bool mixed = r.ElArray == kMixedArray;
        // A YZ section lies at one x, so a row belongs there when its four electrodes share one x
        // key; for example, all at key 1000 puts it in section X 10.
        p.InYZ = AllEqual(xs) || remote || mixed;
        p.InXZ = AllEqual(ys) || remote || mixed;
        p.Value = Drawable(QuantityOf(r, m_build.Quantity));
        // The range is taken before the factor, which is only known afterwards.
        m_build.FPlotValueMin = std::min(m_build.FPlotValueMin, p.Value);
        m_build.FPlotValueMax = std::max(m_build.FPlotValueMax, p.Value);

        auto& bounds = m_build.PlaneBounds;
        bounds[pbElevation].Widen(p.Elevation);
        if (p.InYZ) {
            bounds[pbYZHorizontal].Widen(p.Y);
            bounds[pbYZVertical].Widen(p.Depth);
        }
        if (p.InXZ) {
            bounds[pbXZHorizontal].Widen(p.X);
            bounds[pbXZVertical].Widen(p.Depth);
        }
        bounds[pbXYHorizontal].Widen(p.X);
        bounds[pbXYVertical].Widen(p.Y);
        m_plotted.push_back(p);
    }

    std::vector<PlaneItem> ItemsOf(TSectionPlane plane) const
    {
        std::vector<PlaneItem> items;
        items.reserve(m_plotted.size());
        for (std::size_t i = 0; i < m_plotted.size(); ++i) {
            const PlottedRow& p = m_plotted[i];
            const int index = int(i);
            if (plane == spYZ && p.InYZ)
                items.push_back({p.KeyX, p.KeyDepth, p.KeyY, index});
            else if (plane == spXZ && p.InXZ)
                items.push_back({p.KeyY, p.KeyDepth, p.KeyX, index});
            else if (plane == spXY)
                items.push_back({p.KeyDepth, p.KeyY, p.KeyX, index});
        }
        std::sort(items.begin(), items.end(), [](const PlaneItem& a, const PlaneItem& b) { return a.Order() < b.Order(); });
        return items;
    }

    void BuildPlane(TSectionPlane plane)
    {
        const std::vector<PlaneItem> items = ItemsOf(plane);
        TPlaneSections& out = m_build.Plane[plane];
        out.Rows.reserve(items.size());
        // Each section appends its end, so FirstRow holds Sections.size() + 1 offsets.
        out.FirstRow.push_back(0);
        for (auto begin = items.begin(); begin != items.end();) {
            // The items are sorted, so one section is a contiguous run; find_if returns the run's
            // end.
            const auto end = std::find_if(begin, items.end(), [&](const PlaneItem& i) { return i.Section != begin->Section; });
            BuildSection(plane, {begin, end}, out);
            begin = end;
        }
    }

    // The grid of one section: its distinct positions are the columns, and along
    // each level every column takes the nearest measured position of that level
    // (a column exactly half way goes to the left one).
    void BuildSection(TSectionPlane plane, std::span<const PlaneItem> items, TPlaneSections& out)
    {
        // m_positions is shared with AddLevel and LastColumnBefore, and it is rebuilt for each
        // section.
        m_positions.clear();
        for (const PlaneItem& item : items)
            m_positions.push_back(item.Position);
        std::sort(m_positions.begin(), m_positions.end());
        m_positions.erase(std::unique(m_positions.begin(), m_positions.end()), m_positions.end());

        const std::size_t firstRow = out.Rows.size();
        int levelCount = 0;
        for (auto begin = items.begin(); begin != items.end(); ++levelCount) {
            const auto end = std::find_if(begin, items.end(), [&](const PlaneItem& i) { return i.Level != begin->Level; });
            AddLevel(plane, {begin, end}, levelCount, out);
            begin = end;
        }
        // Rows were added level by level; only this section's rows are re-sorted by record row, so
        // RowsOf returns row order.
        std::sort(out.Rows.begin() + std::ptrdiff_t(firstRow), out.Rows.end(),
                  [](const TSectionRow& a, const TSectionRow& b) { return a.Row < b.Row; });
        out.FirstRow.push_back(int(out.Rows.size()));

        const int64_t key = items.front().Section;
        out.Sections.push_back({key, levelCount, int(m_positions.size())});
        // The key goes back to metres: key 1050 in YZ reads "X 10.5", with the regional
        // separators.
        out.ItemTexts.push_back(ItemPrefix(plane) + FormatFloat(u"0.##", double(key) * 0.01, m_separators));
    }

    // Rows of one level, ordered by position: the distinct positions Q of the
    // level decide which columns each row covers.
    void AddLevel(TSectionPlane plane, std::span<const PlaneItem> level, int levelIndex, TPlaneSections& out)
    {
        int lastColumn = -1;
        for (auto begin = level.begin(); begin != level.end();) {
            const auto end =
                std::find_if(begin, level.end(), [&](const PlaneItem& i) { return i.Position != begin->Position; });
            // The columns tile the level without gaps: each position group starts after the
            // previous group's last column, and the level's last group reaches the final column.
            const int firstColumn = lastColumn + 1;
            lastColumn = end == level.end() ? int(m_positions.size()) - 1 : LastColumnBefore(*begin, *end);
            for (auto item = begin; item != end; ++item)
                out.Rows.push_back(SectionRow(plane, *item, levelIndex, firstColumn, lastColumn));
            begin = end;
        }
    }

    int LastColumnBefore(const PlaneItem& here, const PlaneItem& next) const
    {
        // For example, with section positions 0, 100, 200, 300 and a level at 0 and 200, the
        // middle is 100 and upper_bound gives 2. Position 0 then covers columns 0..1, so the tie
        // at 100 goes left, and 200 covers 2..3.
        const int64_t middle = (here.Position + next.Position) / 2;
        const auto beyond = std::upper_bound(m_positions.begin(), m_positions.end(), middle);
        return std::max(int(beyond - m_positions.begin()) - 1, 0);
    }

    TSectionRow SectionRow(TSectionPlane plane, const PlaneItem& item, int level, int firstColumn, int lastColumn) const
    {
        const PlottedRow& p = m_plotted[std::size_t(item.Index)];
        TSectionRow row;
        row.Row = p.Row;
        row.Level = level;
        row.FirstColumn = firstColumn;
        row.LastColumn = lastColumn;
        // The factor is applied here, and the null guard is applied again because the product
        // could land on the marker.
        row.Value = Drawable(p.Value * m_build.FPlotValueFactor);
        row.H = plane == spYZ ? p.Y : p.X;
        // XY has no depth axis: its vertical coordinate is y, with or without topography.
        row.V = plane == spXY ? p.Y : p.Depth;
        row.VTopography = plane == spXY ? p.Y : p.Elevation;
        return row;
    }

    static QString ItemPrefix(TSectionPlane plane)
    {
        switch (plane) {
        case spYZ:
            return QStringLiteral("X ");
        case spXZ:
            return QStringLiteral("Y ");
        case spXY:
            break;
        }
        return QStringLiteral("Z ");
    }

    const TKytral& m_data;
    const TRowKeepList& m_rows;
    const bool m_withGapFillers;
    const NumberSeparators m_separators = NumberSeparators::Regional();
    TPseudoSectionBuild m_build;
    std::vector<PlottedRow> m_plotted;
    std::vector<int64_t> m_positions;  // of the section being built
};

}  // namespace

void TFloatRange::Widen(float value)
{
    // A NaN value leaves both bounds unchanged, because std::min and std::max return the first
    // argument when the comparison fails.
    Min = std::min(Min, value);
    Max = std::max(Max, value);
}

std::span<const TSectionRow> TPlaneSections::RowsOf(int section) const
{
    // at() raises std::out_of_range for a section outside 0..Sections.size()-1.
    const auto first = std::size_t(FirstRow.at(std::size_t(section)));
    const auto last = std::size_t(FirstRow.at(std::size_t(section) + 1));
    return std::span<const TSectionRow>(Rows).subspan(first, last - first);
}

bool SectionKey(float metres, int64_t& key)
{
    // The product is rounded to float first, as the grid's mid-y bands do, so
    // that a typed 1.005 m lies in the hundredth the user reads (101).
    const float hundredths = metres * 100.0f;
    // Half-up rounding: 10.5 m gives 1050.0, plus 0.5, truncated to 1050.
    const double rounded = std::trunc(double(hundredths) + 0.5);
    // Keys beyond 2e18 are refused, so adding two keys, as the midpoint does, cannot overflow.
    if (!std::isfinite(rounded) || std::fabs(rounded) > kKeyLimit)
        return false;
    key = int64_t(rounded);
    return true;
}

std::shared_ptr<const TPseudoSectionBuild> BuildPseudoSection(const TKytral& data, const TRowKeepList& rows,
                                                              TPlotQuantity quantity, bool withGapFillers)
{
    return Builder(data, rows, quantity, withGapFillers).Run();
}

void StorePlotValues(const TPseudoSectionBuild& build, TPlotFields& fields)
{
    // Only the range and factor are copied; the section-scale fields are left as they are.
    fields.FPlotValueMin = build.FPlotValueMin;
    fields.FPlotValueMax = build.FPlotValueMax;
    fields.FPlotValueFactor = build.FPlotValueFactor;
}
