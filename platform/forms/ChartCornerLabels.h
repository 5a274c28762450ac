#pragma once

#include <QRectF>
#include <QString>
#include <vector>

class QCPAxis;

struct TickLabelBox {
    double value = 0.0;
    QString text;
    QRectF box;
};

// Where the library draws an axis' tick labels, in the plot's pixels: each
// label beside its tick, as large as its text in the axis' label font.
std::vector<TickLabelBox> TickLabelBoxes(const QCPAxis& axis);

// The free space two labels of a chart keep between them, in every
// direction: what the labels of one axis keep along it.
double LabelGap(const QCPAxis& axis);

// The tick label padding that keeps the labels of a horizontal axis clear of
// those of a vertical one where the two axes meet, never below least. Where
// they would meet, the horizontal axis' labels move away from the plot: an end
// label beside and above another one reads as a power ("10" over the "1" of
// the other axis), one a line below or above does not.
int CornerClearPadding(const QCPAxis& horizontal, const QCPAxis& vertical, int least);
