/*
 * Prepares sounding curves for plotting and for rejecting outliers. SinglePoints and MultiPoints
 * turn a data set's records into Points of rho and depth, and the axis functions derive
 * logarithmic or linear limits from them. RejectStep groups kept points of nearly equal depth,
 * measures each group's dispersion of rho and marks points whose local spread reaches it. Marks
 * carry state from step to step: a Marked point becomes Earlier when the next step regroups, and
 * UndoStep, Clicked and Rejectable read and change these marks.
 */
#include "plots/Sounding.h"

#include "common/TKytral.h"

#include <algorithm>
#include <cmath>

namespace Sounding {
namespace {

// Tolerances of the ordinate grouping: a new group beyond the first or last
// key, joining a key, and placing a value among equal ones.
constexpr double kOuterTolerance = 0.001;
constexpr double kJoinTolerance = 0.01;
constexpr double kValueTolerance = 0.0001;
// Below this many entries a group's dispersion counts four times.
constexpr int kSmallGroup = 9;
// The ratio given to a value that is zero or negative, so such a value weighs heavily in the
// dispersion.
constexpr double kNotPositiveRatio = 1e30;

double Decade(double value)
{
    // The power of ten at or below the value: 0.037 gives 0.01 and 250 gives 100.
    return std::pow(10.0, std::floor(std::log10(value)));
}

double Fourth(double d)
{
    const double square = d * d;
    return square * square;
}

bool UsableRange(const AxisLimits& range, bool logarithmic)
{
    return std::isfinite(range.lower) && std::isfinite(range.upper) && range.lower < range.upper &&
           (!logarithmic || range.lower > 0.0);
}

struct Span {
    double smallest = 0.0;
    double largest = 0.0;
    bool found = false;
};

template <typename Accept>
Span SpanOf(std::span<const Point> points, double Point::*coordinate, Accept accept)
{
    Span span;
    for (const Point& p : points) {
        const double v = p.*coordinate;
        if (!std::isfinite(v) || !accept(v))
            continue;
        // The first value accepted starts both ends; found tells an empty span apart from one that
        // lies at 0.
        span.smallest = span.found ? std::min(span.smallest, v) : v;
        span.largest = span.found ? std::max(span.largest, v) : v;
        span.found = true;
    }
    return span;
}

Span PositiveRho(std::span<const Point> points)
{
    return SpanOf(points, &Point::x, [](double v) { return v > 0.0; });
}

void Join(OrdinateGroup& group, double value, int index)
{
    std::vector<GroupEntry>& entries = group.entries;
    // A value beyond either end goes straight there without a search.
    if (entries.empty() || value > entries.back().value) {
        entries.push_back({value, index});
        return;
    }
    if (value < entries.front().value) {
        entries.insert(entries.begin(), {value, index});
        return;
    }
    // Entries stay in ascending order of value, and a new value goes before any entry that is no
    // more than kValueTolerance below it. With entries 1.0 and 2.0, the value 2.00005 goes before
    // 2.0.
    const auto at = std::partition_point(entries.begin(), entries.end(),
                                         [value](const GroupEntry& e) { return e.value + kValueTolerance < value; });
    entries.insert(at, {value, index});
}

void AddToGroups(std::vector<OrdinateGroup>& groups, double y, double x, int index)
{
    // Groups stay in ascending key order, each key being the depth of the point that opened the
    // group.
    if (groups.empty() || y < groups.front().key - kOuterTolerance) {
        groups.insert(groups.begin(), OrdinateGroup{y, {{x, index}}});
        return;
    }
    if (y > groups.back().key + kOuterTolerance) {
        groups.push_back(OrdinateGroup{y, {{x, index}}});
        return;
    }
    // Keys ascend, so the groups a visit passes (y above key + tolerance) come first.
    const auto at = std::partition_point(groups.begin(), groups.end(),
                                         [y](const OrdinateGroup& g) { return y > g.key + kJoinTolerance; });
    // A depth within kJoinTolerance of the key found joins that group; otherwise a new group is
    // inserted before it. With keys 1.0 and 2.0, a depth of 1.005 joins 1.0, and 1.5 opens a group
    // between the two.
    if (at == groups.end() || y < at->key - kJoinTolerance)
        groups.insert(at, OrdinateGroup{y, {{x, index}}});
    else
        Join(*at, x, index);
}

void MarkGroup(std::span<Point> points, const OrdinateGroup& group, std::span<const double> ratios, double d)
{
    // Groups with fewer than kSmallGroup entries get a limit four times larger, so fewer of their
    // points are marked.
    if (int(group.entries.size()) < kSmallGroup)
        d *= 4.0;
    // A dispersion of 0, as Dispersion gives for groups that are tight, have a middle of 0 or hold
    // fewer than three values, leaves the group's marks as they are.
    if (!(d > 0.0))
        return;
    for (std::size_t p = 0; p < group.entries.size(); ++p) {
        const double t = TripleDispersion(ratios, int(p));
        // ratios holds the values as Dispersion rewrote them, in the group's order, so ratio p and
        // entry p belong to the same point.
        points[std::size_t(group.entries[p].index)].mark = t < d ? Mark::Kept : Mark::Marked;
    }
}

}  // namespace

// The sum over all pairs p < q of (v(q) - v(p))^4, in one pass: with c the
// values less their mean it is n * sum(c^4) + 3 * sum(c^2)^2, a sum of terms
// that are never negative, so nothing cancels.
double PairFourthPowers(std::span<const double> v)
{
    const double n = double(v.size());
    double total = 0.0;
    for (double value : v)
        total += value;
    double mean = total / n;
    // The mean once more from what is left over, against the rounding of the first sum.
    double rest = 0.0;
    for (double value : v)
        rest += value - mean;
    mean += rest / n;
    double squares = 0.0;
    double fourths = 0.0;
    for (double value : v) {
        const double square = (value - mean) * (value - mean);
        squares += square;
        fourths += square * square;
    }
    // For the values 0, 1 and 2 the pairs give 1 + 16 + 1 = 18; with c = -1, 0, 1 this is 3 * 2 +
    // 3 * 2 * 2 = 18.
    return n * fourths + 3.0 * squares * squares;
}

std::vector<Point> SinglePoints(const TKytral& data, const TRowKeepList& rows, int row)
{
    std::vector<Point> points;
    for (const TKytral::TSoundingPair& pair : data.ExtractSounding(rows, row))
        points.push_back({std::max(std::fabs(double(pair.rho)), kSmallestRho), pair.depth, Mark::Plain, -1});
    return points;
}

std::vector<Point> MultiPoints(const TKytral& data, const TRowKeepList& rows)
{
    std::vector<Point> points;
    // Only records covered by both the keep list and the data set are looked at.
    const int count = std::min(int(rows.size()), data.RecordCount());
    for (int i = 0; i < count; ++i) {
        const TQuintMesure* r = data.Record(i);
        if (!rows[std::size_t(i)].Kept || !r)
            continue;
        Point p{r->Rho, data.GetPseudoDepth(i), Mark::Kept, i};
        // Negative and NaN values too: they cannot stand on a logarithmic axis.
        if (!(p.x >= kSmallestRho)) {
            p.x = kSmallestRho;
            p.mark = Mark::Rejected;
        }
        points.push_back(p);
    }
    return points;
}

void SortByRho(std::vector<Point>& points)
{
    // A stable sort keeps points of equal rho in the order they had.
    std::stable_sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
}

AxisLimits SingleRhoAxis(std::span<const Point> points)
{
    const Span span = PositiveRho(points);
    if (!span.found)
        return kSingleDefault;
    // The lower limit is the decade of the smallest rho less 0.01, and at least 0.01; the upper
    // limit is ten times the decade of the largest rho, plus 0.01. Rho from 3.5 to 420 gives 0.99
    // and 1000.01.
    const double lower = std::max(Decade(std::max(span.smallest, 0.01)) - 0.01, 0.01);
    double upper = std::fabs(Decade(std::max(span.largest, 0.01)) * 10.0 + 0.01);
    if (lower > upper)
        upper = lower + 10.0;
    const AxisLimits range{lower, upper};
    return UsableRange(range, true) ? range : kSingleDefault;
}

AxisLimits MultiRhoAxis(std::span<const Point> points)
{
    const Span span = PositiveRho(points);
    if (!span.found)
        return kMultiDefault;
    const double lower = std::max(Decade(span.smallest) - 0.0009, 0.0009);
    const double upper = std::fabs(Decade(span.largest) * 10.0) + 0.01;
    const AxisLimits range{lower, upper};
    return UsableRange(range, true) ? range : kMultiDefault;
}

AxisLimits DepthAxis(std::span<const Point> points, bool logarithmic)
{
    if (logarithmic) {
        const Span span = SpanOf(points, &Point::y, [](double v) { return v > 0.0; });
        if (!span.found)
            return kDepthDefault;
        double lower = std::fabs(Decade(std::fabs(span.smallest - 0.01)));
        // A depth of 0.01 would ask for the decade of 0.
        if (!(lower > 0.0) || !std::isfinite(lower))
            lower = Decade(span.smallest);
        double upper = std::fabs(Decade(span.largest + 0.01) * 10.0);
        if (!(upper > lower))
            upper = lower * 10.0;
        const AxisLimits range{lower, upper};
        return UsableRange(range, true) ? range : kDepthDefault;
    }
    const Span span = SpanOf(points, &Point::y, [](double) { return true; });
    if (!span.found)
        return kDepthDefault;
    const float margin = float((span.largest - span.smallest) / 10.0);
    return {span.smallest - margin, span.largest + margin};
}

Mark Clicked(Mark mark)
{
    // A click turns Kept into Marked and clears Marked or Earlier back to Kept; Plain and Rejected
    // points stay as they are.
    switch (mark) {
    case Mark::Kept:
        return Mark::Marked;
    case Mark::Marked:
    case Mark::Earlier:
        return Mark::Kept;
    default:
        return mark;
    }
}

std::vector<OrdinateGroup> GroupByOrdinate(std::span<Point> points, int first, int last)
{
    std::vector<OrdinateGroup> groups;
    for (int i = std::max(first, 0); i <= last && i < int(points.size()); ++i) {
        Point& p = points[std::size_t(i)];
        // The previous step's marks become Earlier, so each step judges only the points still
        // Kept, and an undo can tell the last step's marks from older ones.
        if (p.mark == Mark::Marked)
            p.mark = Mark::Earlier;
        else if (p.mark == Mark::Kept)
            AddToGroups(groups, p.y, p.x, i);
    }
    return groups;
}

double Dispersion(std::vector<double>& v)
{
    const int n = int(v.size());
    if (n < 3)
        return 0.0;
    // Needs v sorted in ascending order. m is the mean of the three middle values: 2, 3, 5, 8, 13
    // gives (5 + 3 + 8) / 3.
    const int h = n / 2;
    const double m = (v[std::size_t(h)] + v[std::size_t(h - 1)] + v[std::size_t(h + 1)]) / 3.0;
    if (m == 0.0)
        return 0.0;
    // How far the two ends stand from the middle, as ratios; a spread of 1.2 or less counts as no
    // dispersion.
    const double spread = (v.back() / m + m / v.front()) / 2.0;
    if (spread <= 1.2)
        return 0.0;
    for (double& value : v)
        value = value > m ? value / m : value > 0.0 ? m / value : kNotPositiveRatio;
    // Dividing the sum over pairs by n(n - 1) gives half the mean, over all pairs, of the fourth
    // power of their differences.
    return PairFourthPowers(v) / (double(n) * double(n - 1));
}

double TripleDispersion(std::span<const double> v, int p)
{
    const int n = int(v.size());
    const auto forward = [&](int i) {
        return (Fourth(v[std::size_t(i + 1)] - v[std::size_t(i)]) + Fourth(v[std::size_t(i + 2)] - v[std::size_t(i)]) +
                Fourth(v[std::size_t(i + 2)] - v[std::size_t(i + 1)])) / 6.0;
    };
    const auto backward = [&](int i) {
        return (Fourth(v[std::size_t(i)] - v[std::size_t(i - 1)]) + Fourth(v[std::size_t(i)] - v[std::size_t(i - 2)]) +
                Fourth(v[std::size_t(i - 1)] - v[std::size_t(i - 2)])) / 6.0;
    };
    // MarkGroup only calls this with at least three values, because a smaller group gets a
    // dispersion of 0 and MarkGroup stops first. Points in the first half use the triple that
    // starts at them, and the others the triple that ends at them.
    if (p <= n / 2) {
        if (p + 2 <= n - 1)
            return forward(p);
        // The forward triple would reach past the group's end.
        return p >= 2 ? backward(p) : forward(0);
    }
    return backward(p);
}

void RejectStep(std::span<Point> points, int first, int last)
{
    for (const OrdinateGroup& group : GroupByOrdinate(points, first, last)) {
        std::vector<double> values;
        values.reserve(group.entries.size());
        for (const GroupEntry& e : group.entries)
            values.push_back(e.value);
        const double d = Dispersion(values);
        MarkGroup(points, group, values, d);
    }
}

void UndoStep(std::span<Point> points, int first, int last)
{
    const int from = std::max(first, 0);
    const int to = std::min(last, int(points.size()) - 1);
    // If any point in the range is Marked, undo clears only those marks; otherwise it clears every
    // Earlier mark in the range at once.
    bool anyRed = false;
    for (int i = from; i <= to; ++i)
        anyRed = anyRed || points[std::size_t(i)].mark == Mark::Marked;
    const Mark undone = anyRed ? Mark::Marked : Mark::Earlier;
    for (int i = from; i <= to; ++i) {
        if (points[std::size_t(i)].mark == undone)
            points[std::size_t(i)].mark = Mark::Kept;
    }
}

bool Rejectable(Mark mark)
{
    return mark == Mark::Marked || mark == Mark::Earlier || mark == Mark::Rejected;
}

}  // namespace Sounding
