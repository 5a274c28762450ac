#pragma once

#include <QStringList>

class QCustomPlot;
class QWidget;

// Shrinks a shown window to the least size it allows and lets its layout
// follow.
void ShrinkToLeast(QWidget& window);

// What a user sees wrong in a window as it stands, one line each: two visible
// controls that overlap, a control cut by its window or by what holds it, a
// control smaller than it can be drawn, a text that does not fit its control in
// the control's font; in a chart, labels that meet or are cut, and a legend
// over them.
QStringList LayoutFaults(const QWidget& window);

// The chart's part of the above: its tick labels stand apart from each other
// (half a line, as the labels of one axis do) and whole inside the chart, and
// its legend lies over none of them.
QStringList ChartFaults(const QCustomPlot& plot);
