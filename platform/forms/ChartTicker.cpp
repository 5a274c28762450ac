/*
 * An axis ticker for QCustomPlot that picks tick sets whose labels do not overlap at the axis'
 * current pixel length. generate records the length and the label font's metrics, then Choose
 * tries sets from dense to sparse: on a logarithmic axis over two decades or more, powers of ten
 * at widening 1-2-5 exponent steps; over one to two decades, powers of ten with 2s and 5s fitted
 * in; otherwise linear sets with falling tick counts. A set is taken when thinning would clear
 * none of its labels; when none is, the last set of two ticks or more is thinned. How far the
 * chosen labels reach past each end of the axis is stored, and ChosenForLength tells whether the
 * stored choice was made for the current length.
 */
#include "platform/forms/ChartTicker.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>

namespace {

// The library's own number of ticks on a linear axis.
constexpr int LibraryTickCount = 5;
// No axis is long enough for more labels than this.
constexpr int MostTicks = 100;
// A decade value computed from its exponent may miss a range bound set to the
// same decade by the last bit.
constexpr double RangeTolerance = 1e-9;

bool Inside(double value, const QCPRange& range)
{
    // The tolerance scales the bounds, so it widens them only for the positive ranges the
    // logarithmic paths pass in.
    return value >= range.lower * (1.0 - RangeTolerance) && value <= range.upper * (1.0 + RangeTolerance);
}

// The values m x 10^n inside a positive range, for the mantissas m given and
// the exponents n that are multiples of every; ascending.
QVector<double> PowerValues(const QCPRange& range, std::initializer_list<int> mantissas, int every)
{
    QVector<double> values;
    // The exponents run from the decade below lower to the one above upper, and Inside discards
    // what falls outside. Example: range 3..250 gives exponents 0..3; with mantissa 1 and every 1
    // only 10 and 100 remain.
    const int first = int(std::floor(std::log10(range.lower)));
    const int last = int(std::ceil(std::log10(range.upper)));
    for (int exponent = first; exponent <= last; ++exponent) {
        // A negative exponent that is not a multiple leaves a negative but nonzero remainder, so
        // it is skipped as well.
        if (exponent % every != 0)
            continue;
        const double decade = std::pow(10.0, exponent);
        for (const int mantissa : mantissas) {
            if (const double value = mantissa * decade; Inside(value, range))
                values.push_back(value);
        }
    }
    return values;
}

QVector<double> Without(const QVector<double>& values, const QVector<double>& taken)
{
    QVector<double> rest;
    // set_difference needs both inputs ascending, which PowerValues returns.
    std::set_difference(values.begin(), values.end(), taken.begin(), taken.end(), std::back_inserter(rest));
    return rest;
}

// Enough significant digits that each label reads as its own tick: the
// library's precision, or more where the step is finer than it can show
// (99.9995 is no 100).
int DigitsToTellApart(const QVector<double>& ticks, double step, int precision)
{
    constexpr int MostDigits = 15;
    double largest = 0.0;
    for (const double tick : ticks)
        largest = std::max(largest, std::abs(tick));
    if (largest <= 0.0 || !(step > 0.0))
        return precision;
    // The leading digit, and one more for steps such as 2.5.
    const int digits = int(std::floor(std::log10(largest)) - std::floor(std::log10(step))) + 2;
    return std::clamp(digits, precision, MostDigits);
}

// 1, 2, 5, 10, 20, 50...
int NextOneTwoFive(int value)
{
    int lead = value;
    while (lead >= 10)
        lead /= 10;
    // Example: 1 gives 2, 2 gives 5, 5 gives 10, 20 gives 50 and 50 gives 100.
    return lead == 2 ? value / 2 * 5 : value * 2;
}

}  // namespace

QSizeF TickLabelSize(const QFontMetrics& metrics, const QString& label)
{
    // An empty rectangle with TextDontClip measures the text's whole size, several lines included.
    return metrics.boundingRect(0, 0, 0, 0, Qt::TextDontClip | Qt::AlignHCenter, label).size();
}

double TickLabelGap(const QFontMetrics& metrics)
{
    return metrics.height() / 2.0;
}

ChartTicker::ChartTicker(QCPAxis* axis, TickRule rule) : m_axis(axis), m_rule(std::move(rule)) {}

int ChartTicker::AxisLength() const
{
    const QCPAxisRect* rect = m_axis->axisRect();
    return m_axis->orientation() == Qt::Horizontal ? rect->width() : rect->height();
}

bool ChartTicker::ChosenForLength() const
{
    // m_length is set at each generate, so a mismatch means the axis changed length since the
    // ticks were chosen.
    return m_length == AxisLength();
}

void ChartTicker::generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision,
                           QVector<double>& ticks, QVector<double>* subTicks, QVector<QString>* tickLabels)
{
    m_length = AxisLength();
    // m_length is still recorded above; without labels asked for, the library generates ticks on
    // its own.
    if (!tickLabels) {
        QCPAxisTicker::generate(range, locale, formatChar, precision, ticks, subTicks, tickLabels);
        return;
    }
    // Size and Extent read these metrics, so they are set from the current label font before
    // Choose runs.
    m_metrics.emplace(m_axis->tickLabelFont());
    TickSet chosen = Choose(range, {locale, formatChar, precision});
    m_overhang = OverhangOf(chosen, range);
    ticks = std::move(chosen.ticks);
    if (subTicks)
        *subTicks = std::move(chosen.subTicks);
    *tickLabels = std::move(chosen.labels);
}

ChartTicker::TickSet ChartTicker::Choose(const QCPRange& range, const LabelFormat& format)
{
    // The last set of two labels or more, thinned when none stands apart;
    // failing that, the first set.
    std::optional<TickSet> sparsest;
    std::optional<TickSet> first;
    // A failing set is kept as a fallback: each one of two ticks or more replaces sparsest, so the
    // last tried, the sparsest, survives; of sets with fewer ticks only the first is kept.
    const auto standsApart = [&](const TickSet& set) {
        if (set.ticks.size() >= 2 && StandApart(set, range))
            return true;
        if (set.ticks.size() >= 2)
            sparsest = set;
        else if (!first)
            first = set;
        return false;
    };

    if (Logarithmic(range)) {
        const double decades = std::log10(range.upper / range.lower);
        const QVector<double> everyValue = PowerValues(range, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 1);
        // Powers of ten are labelled at exponent steps 1, 2, 5, 10 and so on; with step 1 the
        // minor ticks are every mantissa 1..9, with wider steps the unlabelled powers of ten. The
        // loop ends once fewer than two powers would be labelled.
        if (decades >= 2.0) {
            for (int every = 1;; every = NextOneTwoFive(every)) {
                QVector<double> labelled = PowerValues(range, {1}, every);
                if (labelled.size() < 2)
                    break;
                TickSet set = LogSet(std::move(labelled), every == 1 ? everyValue : PowerValues(range, {1}, 1), format);
                if (standsApart(set))
                    return set;
            }
            // Over two decades or more the linear sets are never tried.
            return Thinned(sparsest ? std::move(*sparsest) : TickSet{}, range);
        }
        // Between one and two decades, a set of fewer than two labels falls through to the linear
        // sets.
        if (decades >= 1.0) {
            TickSet set = LogSet(DecadesAndOneTwoFive(range, format), everyValue, format);
            if (set.ticks.size() >= 2)
                return set;
        }
    }
    // Also reached for linear axes, for logarithmic ranges under a decade and for ranges that are
    // not positive and ascending.
    for (int count = FirstTickCount(range); count >= 1; --count) {
        TickSet set = LinearSet(count, range, format);
        if (standsApart(set))
            return set;
    }
    return Thinned(sparsest ? std::move(*sparsest) : first ? std::move(*first) : TickSet{}, range);
}

QVector<double> ChartTicker::DecadesAndOneTwoFive(const QCPRange& range, const LabelFormat& format)
{
    QVector<double> taken;
    std::vector<Placed> placed;
    // The order 1, 5, 2 gives powers of ten first claim, then 5s, then 2s; each value joins only
    // if it stands apart from every label placed, and taken stays ascending by inserting at
    // upper_bound.
    for (const int mantissa : {1, 5, 2}) {
        for (const double value : PowerValues(range, {mantissa}, 1)) {
            const Placed label = PlacedAt(value, getTickLabel(value, format.locale, format.formatChar, format.precision), range);
            if (std::all_of(placed.begin(), placed.end(), [&](const Placed& other) { return Apart(label, other); })) {
                taken.insert(std::upper_bound(taken.begin(), taken.end(), value), value);
                placed.push_back(label);
            }
        }
    }
    return taken;
}

ChartTicker::TickSet ChartTicker::LinearSet(int tickCount, const QCPRange& range, const LabelFormat& format)
{
    // getTickStep below reads this count through mTickCount; the labels are made afterwards with
    // enough digits.
    setTickCount(tickCount);
    TickSet set;
    QCPAxisTicker::generate(range, format.locale, format.formatChar, format.precision, set.ticks, &set.subTicks, nullptr);
    const int digits = DigitsToTellApart(set.ticks, getTickStep(range), format.precision);
    set.labels = createLabelVector(set.ticks, format.locale, format.formatChar, digits);
    return set;
}

ChartTicker::TickSet ChartTicker::LogSet(QVector<double> labelled, const QVector<double>& minor, const LabelFormat& format)
{
    TickSet set;
    // Labelled values are removed from the minor ticks, so no value gets two ticks.
    set.subTicks = Without(minor, labelled);
    set.labels = createLabelVector(labelled, format.locale, format.formatChar, format.precision);
    set.ticks = std::move(labelled);
    return set;
}

int ChartTicker::FirstTickCount(const QCPRange& range) const
{
    if (!m_rule.everyStep || m_rule.step <= 0.0)
        return LibraryTickCount;
    // Example: range 0..10 with step 2 starts at ceil(5) + 1 = 6 ticks, never more than MostTicks.
    return int(std::min(std::ceil(range.size() / m_rule.step) + 1.0, double(MostTicks)));
}

bool ChartTicker::Logarithmic(const QCPRange& range) const
{
    return m_axis->scaleType() == QCPAxis::stLogarithmic && range.lower > 0.0 && range.upper > range.lower;
}

double ChartTicker::Position(double value, const QCPRange& range) const
{
    // Example: on a logarithmic range 1..100, value 10 has share log 10 / log 100 = 0.5, so 200 on
    // a 400-pixel axis.
    const double share = Logarithmic(range) ? std::log(value / range.lower) / std::log(range.upper / range.lower)
                                            : (value - range.lower) / range.size();
    return share * m_length;
}

double ChartTicker::Size(const QString& label) const
{
    const QSizeF size = TickLabelSize(*m_metrics, label);
    return m_axis->orientation() == Qt::Horizontal ? size.width() : size.height();
}

double ChartTicker::Extent(const QString& label) const
{
    // The extent includes the gap, so Apart keeps a gap between the label edges as well.
    return Size(label) + TickLabelGap(*m_metrics);
}

ChartTicker::Overhang ChartTicker::OverhangOf(const TickSet& set, const QCPRange& range) const
{
    // A pixel each for the rounding of the label's place and of the edge.
    constexpr double Slack = 2.0;
    if (m_length <= 0)
        return {};
    double lower = 0.0;
    double upper = 0.0;
    for (int i = 0; i < set.ticks.size(); ++i) {
        if (set.labels[i].isEmpty())
            continue;
        const double position = Position(set.ticks[i], range);
        const double half = Size(set.labels[i]) / 2.0 + Slack;
        // Example: on a 400-pixel axis a 30-pixel label at position 0 has half 17 and reaches 17
        // pixels below its start.
        lower = std::max(lower, half - position);
        upper = std::max(upper, position + half - m_length);
    }
    return {int(std::ceil(lower)), int(std::ceil(upper))};
}

bool ChartTicker::StandApart(const TickSet& set, const QCPRange& range) const
{
    // A set stands apart when thinning clears no label.
    return Thinned(set, range).labels == set.labels;
}

ChartTicker::TickSet ChartTicker::Thinned(TickSet set, const QCPRange& range) const
{
    std::optional<Placed> kept;
    for (int i = 0; i < set.ticks.size(); ++i) {
        if (set.labels[i].isEmpty())
            continue;
        const Placed label = PlacedAt(set.ticks[i], set.labels[i], range);
        // Labels are kept from low to high and each is compared only with the last one kept; a
        // cleared label keeps its tick, only its text goes.
        if (kept && !Apart(label, *kept)) {
            set.labels[i].clear();
            continue;
        }
        kept = label;
    }
    return set;
}

ChartTicker::Placed ChartTicker::PlacedAt(double value, const QString& label, const QCPRange& range) const
{
    return {Position(value, range), Extent(label)};
}

bool ChartTicker::Apart(const Placed& a, const Placed& b)
{
    // Example: labels 40 and 60 pixels wide with a gap of 8 have extents 48 and 68, so their
    // centres need 58 pixels.
    return std::abs(a.position - b.position) >= (a.extent + b.extent) / 2.0;
}

double ChartTicker::getTickStep(const QCPRange& range)
{
    if (m_rule.step <= 0.0)
        return QCPAxisTicker::getTickStep(range);
    // Multiples of the step, as the library's fixed ticker takes them.
    const double exact = range.size() / (mTickCount + 1e-10);
    if (exact < m_rule.step)
        return m_rule.step;
    return double(qint64(cleanMantissa(exact / m_rule.step) + 0.5)) * m_rule.step;
}

QString ChartTicker::getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision)
{
    // DecadesAndOneTwoFive measures its candidate labels with this text, so a rule's format also
    // decides what fits there.
    return m_rule.format ? m_rule.format(tick) : QCPAxisTicker::getTickLabel(tick, locale, formatChar, precision);
}
