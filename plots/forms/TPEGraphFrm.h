#pragma once

#include "platform/FileDialog.h"
#include "platform/forms/Chart.h"
#include "plots/PseudoSection.h"

#include <QColor>
#include <QSize>
#include <QWidget>
#include <memory>
#include <vector>

class Interaction;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabBar;
class QToolButton;
class TBarPlotColorScaleFrm;
class TGraphScaleFrm;
class TProcessingHost;

// The pseudo-section window: one section of the last build at a time, chosen
// by plane tab and section list, drawn as contour colour bands with a marker
// per measurement, with the colour-scale histogram kept in step with the
// graph's value scale.
class TPEGraphFrm : public QWidget {
    Q_OBJECT

public:
    // Null ui: Qt's own dialogs over the window.
    TPEGraphFrm(QWidget* owner, Interaction* ui);
    ~TPEGraphFrm() override;

    // The command of a quantity: builds from the host's data set and keep
    // list, stores the value range in its plot fields, fills the tabs and the
    // list, draws the first section with its scale and histogram, and shows
    // the window. A build that fails leaves the window as it was and raises.
    void ShowQuantity(TProcessingHost& host, TPlotQuantity quantity);

    // Another data set: nothing of the last build is shown any more.
    void Clear();
    // What the status line says about the section: empty while one is drawn,
    // the reason when nothing is.
    QString StatusText() const;

    // ---- Handlers ----
    // The first drawing of a filled window: the list shown when it has items,
    // the first tab, the section, the histogram.
    void FormShow();
    void SectionGroupClick();
    void TabPlaneChange();
    void Button3Click();
    void Button2Click();
    void BitBtn1Click();
    void BitBtnMaximizeClick();
    void FilterBtnClick();
    void Image1Click();
    void BarPlotColorScaleFrm1ApplyMinMaxButtonClick();
    void BarPlotColorScaleFrm1ResetClick();

    // ---- Drawing ----
    // The selected section; the same plane, section and topography as the
    // last drawing set only the value scale and the caption again.
    void PlotSection(bool topography);
    void FillYZSectionList();
    void FillXZSectionList();
    void FillXYSectionList();
    // Refills the histogram from the section's cells and the value scale, and
    // colours the graph by the refilled range.
    void FillColourScale();
    // The value scale from the host's plot fields, with the colours of the
    // histogram's bounds.
    void ApplySectionScale();
    void SetContourColors(double dataMin, double dataMax, double scaleMin, double scaleMax);

    // ---- What it shows ----
    TPlotQuantity Quantity() const { return m_quantity; }
    const TSectionGrid& Grid() const { return m_grid; }
    // Times the cells of a section were drawn.
    int CellDrawings() const { return m_cellDrawings; }
    bool HasBuild() const { return m_build != nullptr; }

    QWidget* GroupBox1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QWidget* Panel2 = nullptr;
    QCheckBox* Topography = nullptr;
    Chart* PESGraph1 = nullptr;
    QPushButton* FilterBtn = nullptr;
    QPushButton* BitBtnMaximize = nullptr;
    QTabBar* TabPlane = nullptr;
    QListWidget* SectionGroup = nullptr;
    QToolButton* Image1 = nullptr;
    QLabel* StatusLbl = nullptr;
    QWidget* SplitView1 = nullptr;
    TBarPlotColorScaleFrm* BarPlotColorScaleFrm1 = nullptr;
    FileDialog ExportDialog{FileDialog::Kind::Save};

private:
    struct DrawnSection {
        int plane = -1;
        int section = -1;
        bool topography = false;
        friend bool operator==(const DrawnSection&, const DrawnSection&) = default;
    };

    void BuildControls();
    void ConnectHandlers();
    void FillTabs();
    // Empties the tabs, the list, the graph, its legend and the histogram,
    // restores the window's own caption and shows why nothing is drawn.
    void ShowNoSection(const QString& reason);
    void FillSectionList(TSectionPlane plane);
    // The plane of the selected tab; -1 for none.
    int SelectedPlane() const;
    // The band map of the current cells over the view, at the pixel size the
    // chart last asked for.
    void Rasterize(double minX, double maxX, double minY, double maxY, const QSize& pixels);
    void ShowBandMap();
    void ShowMarkers();
    void ShowValueScale();
    TPlotFields& Fields();

    std::unique_ptr<Interaction> m_ownUi;
    Interaction& m_ui;
    TProcessingHost* m_host = nullptr;
    // Used until a host is attached: the window draws nothing before then.
    TPlotFields m_noFields;
    // The scale dialog when the program made none at start-up.
    std::unique_ptr<TGraphScaleFrm> m_ownScaleDialog;
    std::shared_ptr<const TPseudoSectionBuild> m_build;
    TPlotQuantity m_quantity = pqRho;
    TSectionGrid m_grid;
    DrawnSection m_drawn;
    int m_cellDrawings = 0;
    bool SectionClickBusy = false;
    int m_markerSeries = -1;
    BandRaster m_raster;
    QSize m_rasterPixels{800, 500};
    std::vector<QColor> m_bands;
    double m_bandLower = 0.0;
    double m_bandUpper = 1.0;
};

// The window created hidden at start-up with the program's other forms.
extern TPEGraphFrm* PEGraphFrm;
std::unique_ptr<QWidget> CreatePEGraphFrm(Interaction* ui = nullptr);
