#pragma once

#include "processing/BarPlotModel.h"

#include <QString>
#include <QWidget>
#include <vector>

class Chart;
class QLabel;
class QLineEdit;

// The histogram of a set of values with a lower and an upper bound shown as
// two marker lines. The user moves a bound by picking its line and clicking
// the new place, or by typing it into the Min or Max box; both only change
// the draft on screen until the owner calls ReadMinMaxEdits. The owner's
// order: Init, SetMin and SetMax, fillGraph, Redraw.
class TBarPlotFrm : public QWidget, public BarPlotModel {
    Q_OBJECT

public:
    explicit TBarPlotFrm(QWidget* owner = nullptr);

    void SetupGraph();
    // Titles for the next fill. points is the number of values the owner
    // means to give; the fill sets the number of bars itself.
    void Init(const QString& title, int points);
    void SetMin(double v);
    void SetMax(double v);
    // Takes the numbers of the two boxes over as the bounds; throws
    // NumberError, with nothing changed, when a box holds no number.
    void ReadMinMaxEdits();
    // Throws std::runtime_error from its two bin guards; the chart keeps what
    // it showed. Draws nothing until Redraw.
    void fillGraph(const std::vector<float>& values, double lo, double hi);
    void DrawMinMaxLines();
    // Nothing counted: no bars, both bounds and their boxes at 0.
    void Empty();
    void Redraw();
    // The chart as a PNG file; throws FileError when it cannot be written.
    void SavePicture(const QString& fileName);

    void GraphMouseDown(Qt::MouseButton button);
    void GraphVertLineAnnotHotSpot(int nIndex);
    void GraphGraphHotSpot(double xValue);
    void EditMinChange();
    void EditMaxChange();

    Chart* Graph = nullptr;
    QWidget* Panel14 = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* MinEdit = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* MaxEdit = nullptr;

private:
    void SetBound(double& bound, QLineEdit* box, int line, double v);
    void ShowLine(int line);
    void EditChange(QLineEdit* box, int line);

    int m_barSeries = -1;
};
