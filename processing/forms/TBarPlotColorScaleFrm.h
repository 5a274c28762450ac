#pragma once

#include <QWidget>

class QPushButton;
class TBarPlotFrm;

// A histogram above a "Reset" and an "Apply" button, for choosing the range of
// a colour scale. The buttons do nothing here: the window that embeds the
// frame connects them.
class TBarPlotColorScaleFrm : public QWidget {
    Q_OBJECT

public:
    explicit TBarPlotColorScaleFrm(QWidget* owner = nullptr);

    QWidget* Panel1 = nullptr;
    QPushButton* Reset = nullptr;
    QPushButton* ApplyMinMaxButton = nullptr;
    TBarPlotFrm* BarPlot = nullptr;
};
