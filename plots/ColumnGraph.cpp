/*
 * Builds the data for a graph of one record column. BuildColumnGraph makes one series per level
 * found among the kept rows and colours the series along a hue scale from LevelHue through
 * HueToColor. It then adds one point per kept record, holding its x, the graphed column value and
 * a label of electrode positions. GraphedColumnValue picks the y value, computing a few columns
 * itself and reading the rest through RecordColumnValue. FlatAxisRange gives an axis range when
 * the data hold a single value.
 */
#include "plots/ColumnGraph.h"

#include "common/RecordColumns.h"
#include "common/TKytral.h"
#include "platform/NumberFormat.h"

#include <cmath>

// This is the usual HSL helper: t is wrapped into 0 to 1, then gives one channel from the ramp
// between p and q.
float HueToChannel(float p, float q, float t)
{
    if (t < 0.0f)
        t += 1.0f;
    if (t > 1.0f)
        t -= 1.0f;
    if (t < 1.0f / 6.0f)
        return p + (q - p) * 6.0f * t;
    if (t < 0.5f)
        return q;
    if (t < 2.0f / 3.0f)
        return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
    return p;
}

uint32_t HueToColor(float hue)
{
    const float l = 0.55f;
    const float s = 0.98f;
    // The conversion uses a fixed lightness of 0.55 and saturation of 0.98. Since l ≥ 0.5, q =
    // 0.55 + 0.98 − 0.539 = 0.991 and p = 0.109.
    const float q = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
    const float p = 2.0f * l - q;
    const auto channel = [&](float t) { return uint32_t(int(255.0f * HueToChannel(p, q, t))) & 0xFFu; };
    // Red goes in the low byte and blue in the third, giving the order 0x00BBGGRR.
    return channel(hue + 1.0f / 3.0f) | channel(hue) << 8 | channel(hue - 1.0f / 3.0f) << 16;
}

float LevelHue(int series, int count)
{
    // Series 0 gets 20/20×0.85+0.1495 = 0.9995 and series 19 gets 0.192, so the first 20 series
    // run down the hue scale.
    if (series < 20)
        return float(20 - series) / 20.0f * 0.85f + 0.1495f;
    // Bands after the second are as wide again as all before them.
    for (int end = 40; end <= 2560; end *= 2) {
        // The bands are 20–39 with width 20, 40–79 with width 40, and so on up to 2559. For series
        // 30, end is 40 and width is 20, giving a hue of 10/20×0.85+0.1495 = 0.5745.
        const int width = end == 40 ? 20 : end / 2;
        if (series < end)
            return float(end - series) / float(width) * 0.85f + 0.1495f;
    }
    // This is reached only from series 2560 on, where the hue is spread over the full count
    // instead.
    return float(count - series) / float(count) * 0.85f + 0.15f;
}

double GraphedColumnValue(const TQuintMesure& r, const TColeColeEntry& cole, int column)
{
    switch (column) {
    // An M of 9999 graphs as 0.
    case 7: return r.M == 9999.0f ? 0.0 : double(r.M);
    case 65: {
        // The value is Vab / |In|. A Vab above 99998 gives 99999, and a current at or below 0.0001
        // gives 0 instead of dividing. For example, Vab 2.5 with In −0.5 gives 5.
        if (r.Vab > 99998.0f)
            return 99999.0;
        const float current = std::fabs(r.In);
        return current > 0.0001f ? double(r.Vab / current) : 0.0;
    }
    // Tau is graphed multiplied by 1000.
    case 77: return double(cole.Tau) * 1000.0;
    // These columns always graph as 0.
    case 0: case 11: case 68: case 74: case 75: case 76: return 0.0;
    default: break;
    }
    const double value = RecordColumnValue(r, cole, column);
    // A NaN from RecordColumnValue graphs as 0.
    return std::isnan(value) ? 0.0 : value;
}

namespace {

QString ElectrodeLabel(const TQuintMesure& r)
{
    const NumberSeparators point = NumberSeparators::Point();
    return FormatFloat(u"0.00", r.xA, point) + FormatFloat(u" / 0.00", r.xB, point) +
           FormatFloat(u" / 0.00", r.xM, point) + FormatFloat(u" / 0.00", r.xN, point);
}

}  // namespace

ColumnGraphData BuildColumnGraph(const TKytral& data, const TRowKeepList& rows, int sortNumber, bool scatter)
{
    ColumnGraphData graph;
    // Sort numbers 67 to 77 plot against the row index instead of the midpoint, and always as
    // circles.
    const bool byRow = sortNumber >= 67 && sortNumber <= 77;
    graph.circles = byRow || scatter;
    const float unit = data.GetMinSpacing(rows, false);
    TKytral::TKeyArray keys;
    data.ListLevels(keys, rows, false, false);
    // seriesOf maps a level key to its series index, or −1 when that level has no series.
    std::vector<int> seriesOf(keys.size(), -1);
    for (int i = 0; i < TKytral::kKeyCount; ++i) {
        // keys[i] equal to i marks a level present among the rows, and series are made only for
        // those, in key order.
        if (keys[std::size_t(i)] != i)
            continue;
        seriesOf[std::size_t(i)] = int(graph.levels.size());
        ColumnGraphLevel level;
        level.key = i;
        // The key is divided by 20 for the title, so key 30 gives "Level1.5".
        level.title = QStringLiteral("Level") + FormatFloat(u"0.##", i / 20.0, NumberSeparators::Point());
        graph.levels.push_back(std::move(level));
    }
    const int count = int(graph.levels.size());
    for (int s = 0; s < count; ++s)
        graph.levels[std::size_t(s)].colour = HueToColor(LevelHue(s, count));
    // sortNumber counts from 1 while the columns count from 0.
    const int column = sortNumber - 1;
    for (int i = 0; i < int(rows.size()); ++i) {
        const TQuintMesure* record = data.Record(i);
        if (!rows[std::size_t(i)].Kept || !record)
            continue;
        const int level = data.GetLevel(i, unit);
        // A level outside 0 to kKeyCount−1, or one with no series, gives −1, and the row is left
        // out.
        const int s = level >= 0 && level < TKytral::kKeyCount ? seriesOf[std::size_t(level)] : -1;
        if (s < 0)
            continue;
        const double x = byRow ? double(i) : double(data.GetMidPointX(i));
        const double y = GraphedColumnValue(*record, data.FColeCole[std::size_t(i)], column);
        graph.levels[std::size_t(s)].points.push_back({x, y, ElectrodeLabel(*record)});
    }
    return graph;
}

AxisLimits FlatAxisRange(double value)
{
    // Zero gets the range −1 to 1, and any other value is padded by a thousandth of its size, so
    // 50 gives 49.95 to 50.05.
    if (value == 0.0)
        return {-1.0, 1.0};
    const double pad = std::fabs(value) / 1000.0;
    return {value - pad, value + pad};
}
