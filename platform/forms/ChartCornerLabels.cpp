/*
 * Works out where an axis' tick labels land in pixels, and how much tick label padding keeps a
 * horizontal axis' labels clear of a vertical axis' labels where the two meet. TickLabelBoxes
 * places each non-empty label beside its tick, past the axis offset, the outward tick length and
 * the padding. CornerClearPadding compares the boxes of both axes and moves the horizontal labels
 * away from the plot until each pair that overlaps across is a gap apart vertically.
 */
#include "platform/forms/ChartCornerLabels.h"

#include "platform/forms/ChartTicker.h"

#include <qcustomplot.h>
#include <algorithm>
#include <cmath>

namespace {

// From the axis line to the near edge of its labels, less the padding.
int DistanceBeforePadding(const QCPAxis& axis)
{
    // Negative outward tick lengths count as 0, so ticks drawn inward never pull the labels
    // towards the axis line.
    return axis.offset() + std::max(0, std::max(axis.tickLengthOut(), axis.subTickLengthOut()));
}

// True only when the two intervals are at least gap apart in one direction; intervals that touch
// or overlap fail.
bool ApartAlong(double lowA, double highA, double lowB, double highB, double gap)
{
    return lowA >= highB + gap || lowB >= highA + gap;
}

}  // namespace

std::vector<TickLabelBox> TickLabelBoxes(const QCPAxis& axis)
{
    const QFontMetrics metrics(axis.tickLabelFont());
    const QVector<double> ticks = axis.tickVector();
    const QVector<QString> texts = axis.tickVectorLabels();
    const QRect plot = axis.axisRect()->rect();
    const int distance = DistanceBeforePadding(axis) + axis.tickLabelPadding();
    std::vector<TickLabelBox> boxes;
    // Only ticks that have both a value and a text are placed, and an empty text gets no box.
    for (int i = 0; i < ticks.size() && i < texts.size(); ++i) {
        if (texts[i].isEmpty())
            continue;
        const QSizeF size = TickLabelSize(metrics, texts[i]);
        const double at = axis.coordToPixel(ticks[i]);
        QPointF corner;
        switch (axis.axisType()) {
        // Horizontal axes centre each label on its tick pixel across; vertical axes centre it
        // upright.
        case QCPAxis::atBottom:
            corner = {at - size.width() / 2, double(plot.bottom() + distance)};
            break;
        case QCPAxis::atTop:
            corner = {at - size.width() / 2, plot.top() - distance - size.height()};
            break;
        case QCPAxis::atLeft:
            corner = {plot.left() - distance - size.width(), at - size.height() / 2};
            break;
        case QCPAxis::atRight:
            corner = {double(plot.right() + distance), at - size.height() / 2};
            break;
        }
        boxes.push_back({ticks[i], texts[i], QRectF(corner, size)});
    }
    return boxes;
}

double LabelGap(const QCPAxis& axis)
{
    return TickLabelGap(QFontMetrics(axis.tickLabelFont()));
}

int CornerClearPadding(const QCPAxis& horizontal, const QCPAxis& vertical, int least)
{
    const double gap = std::max(LabelGap(horizontal), LabelGap(vertical));
    const QRect plot = horizontal.axisRect()->rect();
    const bool below = horizontal.axisType() == QCPAxis::atBottom;
    // The horizontal labels measured as if drawn right at the axis.
    const int before = DistanceBeforePadding(horizontal);
    double padding = least;
    const std::vector<TickLabelBox> across = TickLabelBoxes(vertical);
    // A pair counts only when the two labels come within gap of each other across. Needed is how
    // far the vertical label reaches past the horizontal labels' near edge, plus the gap. Example
    // below the plot: other.bottom 305, plot.bottom 300, before 2 and gap 6 give 305 + 6 - 302 =
    // 9.
    for (const TickLabelBox& tick : TickLabelBoxes(horizontal)) {
        const QRectF& label = tick.box;
        for (const TickLabelBox& otherTick : across) {
            const QRectF& other = otherTick.box;
            if (ApartAlong(label.left(), label.right(), other.left(), other.right(), gap))
                continue;
            const double needed = below ? other.bottom() + gap - (plot.bottom() + before)
                                        : (plot.top() - before) - other.top() + gap;
            padding = std::max(padding, needed);
        }
    }
    // Rounded up, so a fractional need never leaves labels closer than the gap.
    return int(std::ceil(padding));
}
