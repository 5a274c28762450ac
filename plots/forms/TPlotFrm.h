#pragma once

#include "platform/FileDialog.h"
#include "plots/Plot3D.h"

#include <QWidget>
#include <memory>

class Chart3D;
class Interaction;
class QLabel;
class QSlider;
class QToolBar;
class QToolButton;
class TBarPlotColorScaleFrm;
class TProcessingHost;

// The 3D pseudo-section window "3D graph": the kept measurements of the main
// window's data set as points coloured by Rho or M, with a colour-scale
// histogram in a side panel. It keeps no data set of its own: every build
// reads the host's current one, and the window empties when that is replaced.
class TPlotFrm : public QWidget {
    Q_OBJECT

public:
    static inline const QString ClickHint = QStringLiteral("Click on graph point to get value");

    // Null ui: Qt's own dialogs over the window.
    TPlotFrm(QWidget* owner, Interaction* ui);
    ~TPlotFrm() override;

    // Builds from the host's data set and keep list; quantity 0 is Rho, any
    // other M.
    void ShowData(TProcessingHost& host, int quantity);
    // The data set the window was built from is gone: no points, no histogram.
    void DataSetReplaced();
    void Rebuild();
    void RebuildInRange(double lo, double hi);
    void ResetChart();
    void AddPoints();
    void FillColourScale(double lo, double hi);
    void ApplyColourRange();

    // ---- Handlers ----
    void mPlotDataHotSpot(int series, int index);
    void ZoomPlusBtnClick();
    void ZoomMoinsBtnClick();
    void FormMouseWheel(int delta);
    void PrintBtnClick();
    void ExportBtnClick();
    void MaximizeBtnClick();
    void GridBtnClick();
    void ShowElectrodesClick();
    void ShowTopoClick();
    void PointSizeTrBarChange();
    void ApplyMinMaxButtonClick();
    void ResetClick();
    void BitBtn1Click();

    // ---- What a build left ----
    const Plot3DModel& Model() const { return m_model; }
    const ColourSeries& PointSeries() const { return m_series; }
    double FValueMin = 0.0;
    double FValueMax = 0.0;
    int ZDistance() const { return m_zoom.ZDistance(); }
    QString MainTitle() const;
    // The view with its title, as exported and printed; null without OpenGL.
    QImage RenderImage(const QSize& size);

    // ---- Controls ----
    QWidget* Panel1 = nullptr;
    QToolBar* GraphToolbar = nullptr;
    QLabel* DataValueTxt = nullptr;
    QToolButton* MaximizeBtn = nullptr;
    QToolButton* GridBtn = nullptr;
    QToolButton* ZoomPlusBtn = nullptr;
    QToolButton* ZoomMoinsBtn = nullptr;
    QToolButton* PrintBtn = nullptr;
    QToolButton* ExportBtn = nullptr;
    QToolButton* ShowElectrodes = nullptr;
    QToolButton* ShowTopo = nullptr;
    QSlider* PointSizeTrBar = nullptr;
    Chart3D* Pe3do1 = nullptr;
    QWidget* Panel3 = nullptr;
    QLabel* TitleLbl = nullptr;
    QToolButton* Image1 = nullptr;
    QWidget* SplitView1 = nullptr;
    TBarPlotColorScaleFrm* BarPlotColorScaleFrm1 = nullptr;
    FileDialog ExportDialog{FileDialog::Kind::Save};

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    void BuildToolBar();
    void BuildTopStrip();
    QToolButton* AddButton(const QString& text, const QString& hint, bool checkable, bool down);
    // The build shared by Rebuild and RebuildInRange: the colours over lo..hi,
    // or over the data range when none is given.
    void Build(const std::optional<ColourRange>& range);
    void ColourPoints(double lo, double hi);
    void ApplyZoom();
    void ApplyGrid();

    std::unique_ptr<Interaction> m_ownUi;
    Interaction& m_ui;
    TProcessingHost* m_host = nullptr;
    bool m_hasData = false;
    int FQuantity = 0;
    Plot3DModel m_model;
    ColourSeries m_series;
    // The chart's series: electrodes first when shown, then the non-empty
    // colour series, each with its index in m_series.
    bool m_electrodeSeries = false;
    std::vector<int> m_chartSeries;
    Plot3DZoom m_zoom;
};

// The 3D window created hidden at start-up with the program's other forms.
extern TPlotFrm* PlotFrm;
std::unique_ptr<QWidget> CreatePlotFrm(Interaction* ui = nullptr);
