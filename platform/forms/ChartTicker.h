#pragma once

#include <qcustomplot.h>
#include <functional>
#include <optional>

// A tick label's text as the library draws it, in the font of the metrics.
QSizeF TickLabelSize(const QFontMetrics& metrics, const QString& label);
// The free space a tick label keeps from the labels around it, half a line
// of its font: from its neighbours along the axis, and from the other axis'
// labels where two axes meet.
double TickLabelGap(const QFontMetrics& metrics);

// How the owner of an axis wants its ticks.
struct TickRule {
    // How tick values are written; the library's format when empty.
    std::function<QString(double)> format;
    // Above 0: ticks only at multiples of it.
    double step = 0.0;
    // A tick at every multiple of the step where the labels stand apart,
    // rather than the library's few.
    bool everyStep = false;
};

// The ticks of one axis, chosen at every layout so that no two labels run
// into each other at the axis' length in pixels: the densest of a ladder of
// tick sets whose labels stand apart. A linear axis starts from the library's
// own choice and takes ever larger steps. A logarithmic axis of two decades
// or more labels its decades (every second, fifth... where they crowd); one
// under two decades labels its decades and, where they stand apart, 5 and 2
// times them; the other values are minor ticks. A range too narrow for two
// such labels is ticked as a linear one. Used only inside the chart layer.
class ChartTicker : public QCPAxisTicker {
public:
    ChartTicker(QCPAxis* axis, TickRule rule);

    // Whether the ticks were chosen for the length the axis has now; the
    // layout runs before the lengths are known, so a chart lays itself out
    // again when they were not.
    bool ChosenForLength() const;
    // How far the labels of the last choice reach past the lower and the
    // upper end of the axis, in pixels; the library leaves out a label that
    // would be cut by the edge of the plot, so the plot makes room for them.
    struct Overhang {
        int lower = 0;
        int upper = 0;
    };
    Overhang LabelOverhang() const { return m_overhang; }

    void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision, QVector<double>& ticks,
                  QVector<double>* subTicks, QVector<QString>* tickLabels) override;

protected:
    double getTickStep(const QCPRange& range) override;
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override;

private:
    struct TickSet {
        QVector<double> ticks;
        QVector<double> subTicks;
        QVector<QString> labels;
    };
    struct LabelFormat {
        QLocale locale;
        QChar formatChar;
        int precision = 0;
    };
    // A label where it lies along the axis, with the room it takes.
    struct Placed {
        double position = 0.0;
        double extent = 0.0;
    };

    TickSet Choose(const QCPRange& range, const LabelFormat& format);
    // The decades, then 5 and 2 times them, each where its label stands
    // apart from those taken; ascending.
    QVector<double> DecadesAndOneTwoFive(const QCPRange& range, const LabelFormat& format);
    TickSet LinearSet(int tickCount, const QCPRange& range, const LabelFormat& format);
    // Ticks with labels at the values given, minor ticks at the other values of minor.
    TickSet LogSet(QVector<double> labelled, const QVector<double>& minor, const LabelFormat& format);
    int AxisLength() const;
    int FirstTickCount(const QCPRange& range) const;
    bool Logarithmic(const QCPRange& range) const;
    // Where a value lies along the axis, in pixels from its lower end.
    double Position(double value, const QCPRange& range) const;
    // The size of a label along the axis.
    double Size(const QString& label) const;
    // The room a label takes along the axis, with the free space it wants
    // on each side.
    double Extent(const QString& label) const;
    Overhang OverhangOf(const TickSet& set, const QCPRange& range) const;
    bool StandApart(const TickSet& set, const QCPRange& range) const;
    Placed PlacedAt(double value, const QString& label, const QCPRange& range) const;
    static bool Apart(const Placed& a, const Placed& b);
    // Labels dropped, from the lower end on, where they would touch the one
    // kept before them.
    TickSet Thinned(TickSet set, const QCPRange& range) const;

    QCPAxis* m_axis;
    TickRule m_rule;
    // The axis length and label font of the last choice.
    int m_length = -1;
    std::optional<QFontMetrics> m_metrics;
    Overhang m_overhang;
};
