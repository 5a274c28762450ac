/*
 * Shows a pseudo-section of the loaded data as a coloured band map with measurement markers, one
 * section at a time, chosen by plane tab and list row. ShowQuantity builds every section at once,
 * stores its values in the host's plot fields, and fills the tabs and the list. PlotSection turns
 * the chosen section into a grid, a raster and a legend. FillColourScale feeds the grid's node
 * values to the histogram, whose limits set the contour bands. m_drawn remembers which plane,
 * section and topography flag the grid came from, so plotting the same section again only
 * refreshes the scale. Tabs and list are filled under signal blockers, so only user actions reach
 * the guarded handlers.
 */
#include "plots/forms/TPEGraphFrm.h"

#include "common/TKytral.h"
#include "platform/Interaction.h"
#include "platform/NumberFormat.h"
#include "platform/forms/Chart.h"
#include "platform/forms/Cursor.h"
#include "platform/forms/GuardedCommand.h"
#include "platform/forms/MainFormPlacement.h"
#include "platform/forms/PictureExport.h"
#include "platform/forms/QtInteraction.h"
#include "plots/forms/TGraphScaleFrm.h"
#include "processing/ProcessingHost.h"
#include "processing/forms/TBarPlotColorScaleFrm.h"
#include "processing/forms/TBarPlotFrm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>

namespace {

const QString WindowCaption = QStringLiteral("Pseudo section");
const QString DataReplacedReason =
    QStringLiteral("Nothing drawn of the data now loaded: choose \"Rho pseudo section\" (F5) or \"IP pseudo section\" (F6).");
const QString HistogramTitle = QStringLiteral("Adjust the color scale");

struct PlaneTab {
    TSectionPlane plane;
    const char* caption;
};
// Captions map to planes in both directions; a caption not in this table gives -1.
constexpr PlaneTab kPlaneTabs[] = {{spYZ, "YZ"}, {spXZ, "XZ"}, {spXY, "XY"}};

QString TabCaption(TSectionPlane plane)
{
    for (const PlaneTab& tab : kPlaneTabs) {
        if (tab.plane == plane)
            return QString::fromLatin1(tab.caption);
    }
    return {};
}

int PlaneOfCaption(const QString& caption)
{
    for (const PlaneTab& tab : kPlaneTabs) {
        if (caption == QLatin1String(tab.caption))
            return tab.plane;
    }
    return -1;
}

// The legend's ticks: a multiple of the scale's line step, so that a wide
// scale does not crowd its labels.
double LegendTickStep(const TValueScale& scale)
{
    constexpr double MostTicks = 12.0;
    // A line step of zero or less counts as 1.
    const double line = scale.ManualZAxisLine > 0.0 ? scale.ManualZAxisLine : 1.0;
    const double ticks = std::fabs(scale.ManualMaxZ - scale.ManualMinZ) / line;
    // Example: a scale from 0 to 1000 with a line of 10 makes 100 ticks, which is more than 12, so
    // the step becomes 10 × ceil(100 / 12) = 90.
    return ticks > MostTicks ? line * std::ceil(ticks / MostTicks) : line;
}

// Why a build of the kept rows found nothing to plot.
QString NothingPlottedReason(const TRowKeepList& rows)
{
    // The texts are tried in order: no rows at all, then no kept row, and otherwise the last text.
    if (rows.empty())
        return QStringLiteral("Nothing to draw: the data set holds no measurement.");
    const bool anyKept = std::any_of(rows.begin(), rows.end(), [](const TRowKeepEntry& row) { return row.Kept; });
    if (!anyKept)
        return QStringLiteral("Nothing to draw: no row is kept.");
    return QStringLiteral("Nothing to draw: every kept row has M = 9999.");
}

// Clears a flag when the handler that set it leaves, whichever way.
class BusyFlag {
public:
    // Sets the flag on entry; the destructor clears it even when the handler leaves by an
    // exception.
    explicit BusyFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~BusyFlag() { m_flag = false; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    bool& m_flag;
};

}  // namespace

TPEGraphFrm* PEGraphFrm = nullptr;

std::unique_ptr<QWidget> CreatePEGraphFrm(Interaction* ui)
{
    auto form = std::make_unique<TPEGraphFrm>(nullptr, ui);
    PEGraphFrm = form.get();
    return form;
}

// Same ownership as the scale dialog: m_ownUi exists only when no ui is passed in.
TPEGraphFrm::TPEGraphFrm(QWidget* owner, Interaction* ui)
    : QWidget(owner, Qt::Window),
      m_ownUi(ui ? nullptr : std::make_unique<QtInteraction>(this)),
      m_ui(ui ? *ui : *m_ownUi)
{
    setWindowTitle(WindowCaption);
    resize(1265, 642);
    BuildControls();
    ConnectHandlers();
}

TPEGraphFrm::~TPEGraphFrm()
{
    if (PEGraphFrm == this)
        PEGraphFrm = nullptr;
}

void TPEGraphFrm::BuildControls()
{
    GroupBox1 = new QWidget(this);
    GroupBox1->setFixedHeight(57);
    BitBtn2 = new QPushButton(QStringLiteral("UnZoom"), GroupBox1);
    BitBtn3 = new QPushButton(QStringLiteral("Print"), GroupBox1);
    BitBtn1 = new QPushButton(QStringLiteral("Export"), GroupBox1);
    FilterBtn = new QPushButton(QStringLiteral("Scale"), GroupBox1);
    BitBtnMaximize = new QPushButton(QStringLiteral("Full Screen"), GroupBox1);
    Image1 = new QToolButton(GroupBox1);
    Image1->setArrowType(Qt::RightArrow);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setToolTip(HistogramTitle);
    StatusLbl = new QLabel(GroupBox1);
    auto* strip = new QHBoxLayout(GroupBox1);
    for (QWidget* button : {static_cast<QWidget*>(BitBtn2), static_cast<QWidget*>(BitBtn3),
                            static_cast<QWidget*>(BitBtn1), static_cast<QWidget*>(FilterBtn),
                            static_cast<QWidget*>(BitBtnMaximize)})
        strip->addWidget(button);
    strip->addSpacing(12);
    strip->addWidget(StatusLbl, 1);
    strip->addWidget(Image1);

    Panel1 = new QWidget(this);
    Panel1->setFixedWidth(105);
    Panel2 = new QWidget(Panel1);
    Topography = new QCheckBox(QStringLiteral("Topography"), Panel2);
    auto* topLayout = new QVBoxLayout(Panel2);
    topLayout->setContentsMargins(2, 2, 2, 2);
    topLayout->addWidget(Topography);
    TabPlane = new QTabBar(Panel1);
    TabPlane->setExpanding(false);
    SectionGroup = new QListWidget(Panel1);
    auto* column = new QVBoxLayout(Panel1);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Panel2);
    column->addWidget(TabPlane);
    column->addWidget(SectionGroup, 1);

    PESGraph1 = new Chart(this);
    PESGraph1->SetXAxisAtTop(true);
    PESGraph1->SetAxisTitle(Chart::Axis::X, QStringLiteral("mid point (m)"));
    PESGraph1->SetAxisTitle(Chart::Axis::Y, QStringLiteral("report point (m)"));
    PESGraph1->SetRectangleZoom(true);
    PESGraph1->SetBandLegend(QString(), 1.0);
    // The marker series' index is kept so that ShowMarkers and ShowNoSection can replace its
    // points.
    m_markerSeries = PESGraph1->AddPointSeries(QStringLiteral("Measurements"), PointStyle::Circles);
    PESGraph1->SetSeriesDotRadius(m_markerSeries, 2.0);

    SplitView1 = new QWidget(this);
    SplitView1->setFixedWidth(362);
    BarPlotColorScaleFrm1 = new TBarPlotColorScaleFrm(SplitView1);
    auto* side = new QVBoxLayout(SplitView1);
    side->setContentsMargins(0, 0, 0, 0);
    side->addWidget(BarPlotColorScaleFrm1);
    side->addStretch(1);

    auto* body = new QHBoxLayout;
    body->addWidget(Panel1);
    body->addWidget(PESGraph1, 1);
    body->addWidget(SplitView1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(body, 1);

    // The default file name the export dialog offers.
    ExportDialog.fileName = QStringLiteral("Pseudo section");
}

void TPEGraphFrm::ConnectHandlers()
{
    // Only what the user does: the window fills its tabs and list itself
    // under signal blockers.
    connect(SectionGroup, &QListWidget::itemClicked, this,
            GuardedSlot(m_ui, [this](QListWidgetItem*) { SectionGroupClick(); }));
    connect(Topography, &QCheckBox::clicked, this, GuardedSlot(m_ui, [this](bool) { SectionGroupClick(); }));
    connect(TabPlane, &QTabBar::currentChanged, this, GuardedSlot(m_ui, [this](int) { TabPlaneChange(); }));
    connect(BitBtn2, &QPushButton::clicked, this, GuardedSlot(m_ui, [this](bool) { Button3Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, GuardedSlot(m_ui, [this](bool) { Button2Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, GuardedSlot(m_ui, [this](bool) { BitBtn1Click(); }));
    connect(FilterBtn, &QPushButton::clicked, this, GuardedSlot(m_ui, [this](bool) { FilterBtnClick(); }));
    connect(BitBtnMaximize, &QPushButton::clicked, this, GuardedSlot(m_ui, [this](bool) { BitBtnMaximizeClick(); }));
    connect(Image1, &QToolButton::clicked, this, GuardedSlot(m_ui, [this](bool) { Image1Click(); }));
    connect(BarPlotColorScaleFrm1->ApplyMinMaxButton, &QPushButton::clicked, this,
            GuardedSlot(m_ui, [this](bool) { BarPlotColorScaleFrm1ApplyMinMaxButtonClick(); }));
    connect(BarPlotColorScaleFrm1->Reset, &QPushButton::clicked, this,
            GuardedSlot(m_ui, [this](bool) { BarPlotColorScaleFrm1ResetClick(); }));
    // The chart asks for a raster of an area and a pixel size; Rasterize answers and keeps the
    // size for later plots.
    connect(PESGraph1, &Chart::bandRasterWanted, this,
            GuardedSlot(m_ui, [this](double minX, double maxX, double minY, double maxY, const QSize& pixels) {
                Rasterize(minX, maxX, minY, maxY, pixels);
            }));
}

TPlotFields& TPEGraphFrm::Fields()
{
    // Without a host, the window's own m_noFields is used, so nothing read or written before
    // ShowQuantity reaches any host.
    return m_host ? m_host->PlotFields() : m_noFields;
}

// ---- The commands ----

void TPEGraphFrm::ShowQuantity(TProcessingHost& host, TPlotQuantity quantity)
{
    const TKytral* data = host.Data();
    // With no data, the command returns without showing the window.
    if (!data)
        return;
    host.RunLong([&] {
        // Built whole before anything of the window changes: a failure leaves
        // the window showing what it showed.
        std::shared_ptr<const TPseudoSectionBuild> build =
            BuildPseudoSection(*data, host.RowKeep(), quantity, true);
        // The host and all window state change only after the build has succeeded.
        m_host = &host;
        StorePlotValues(*build, host.PlotFields());
        m_build = std::move(build);
        m_quantity = quantity;
        // Cleared so that the next PlotSection builds a grid from the new data, even when the
        // plane and section indices match.
        m_drawn = {};
        FillTabs();
        if (m_build->SelectedPlane() < 0) {
            ShowNoSection(NothingPlottedReason(host.RowKeep()));
            return;
        }
        StatusLbl->clear();
        FormShow();
    });
    // The window is shown even when the build found nothing, so the reason in the status label is
    // visible.
    ShowCentredOnMainForm(*this);
    // Laid out again at the size the window is shown at.
    PESGraph1->Redraw();
}

void TPEGraphFrm::Clear()
{
    m_build.reset();
    ShowNoSection(DataReplacedReason);
}

QString TPEGraphFrm::StatusText() const
{
    return StatusLbl->text();
}

void TPEGraphFrm::ShowNoSection(const QString& reason)
{
    // With m_drawn cleared, a later raster request from the chart yields an empty raster.
    m_drawn = {};
    m_grid = {};
    {
        const QSignalBlocker tabs(TabPlane);
        // Removing tabs under the blocker keeps currentChanged from running TabPlaneChange on a
        // half-cleared window.
        while (TabPlane->count() > 0)
            TabPlane->removeTab(0);
        const QSignalBlocker list(SectionGroup);
        SectionGroup->clear();
    }
    SectionGroup->setVisible(false);
    PESGraph1->SetPoints(m_markerSeries, {});
    PESGraph1->SetAxisRange(Chart::Axis::X, 0.0, 1.0);
    PESGraph1->SetAxisRange(Chart::Axis::Y, 0.0, 1.0);
    m_raster = {};
    ShowBandMap();
    BarPlotColorScaleFrm1->BarPlot->Empty();
    setWindowTitle(WindowCaption);
    StatusLbl->setText(reason);
    PESGraph1->Redraw();
}

void TPEGraphFrm::FillTabs()
{
    {
        const QSignalBlocker tabs(TabPlane);
        while (TabPlane->count() > 0)
            TabPlane->removeTab(0);
        for (const TSectionPlane plane : m_build->Planes)
            TabPlane->addTab(TabCaption(plane));
        // Tab order follows the build's Planes, so tab 0 is the first plane built, not a fixed
        // plane.
        TabPlane->setCurrentIndex(TabPlane->count() > 0 ? 0 : -1);
    }
    const int plane = m_build->SelectedPlane();
    if (plane >= 0) {
        FillSectionList(TSectionPlane(plane));
    } else {
        const QSignalBlocker list(SectionGroup);
        SectionGroup->clear();
    }
}

// ---- Handlers ----

void TPEGraphFrm::FormShow()
{
    WaitCursor hourglass;
    // An empty list is hidden rather than shown blank.
    SectionGroup->setVisible(SectionGroup->count() > 0);
    {
        const QSignalBlocker tabs(TabPlane);
        TabPlane->setCurrentIndex(TabPlane->count() > 0 ? 0 : -1);
    }
    PlotSection(Topography->isChecked());
    FillColourScale();
    // Lets the window repaint while excluding user input, so no click is handled in the middle of
    // the command.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TPEGraphFrm::SectionGroupClick()
{
    // A second click that arrives while the first is still plotting returns at once.
    if (SectionClickBusy)
        return;
    const BusyFlag busy(SectionClickBusy);
    // The clicked row becomes the only checked item, so the checks behave like radio buttons.
    const int index = SectionGroup->currentRow();
    {
        const QSignalBlocker list(SectionGroup);
        for (int i = 0; i < SectionGroup->count(); ++i)
            SectionGroup->item(i)->setCheckState(Qt::Unchecked);
        if (index >= 0)
            SectionGroup->item(index)->setCheckState(Qt::Checked);
    }
    // With no current row, every item stays unchecked and nothing is plotted.
    if (index < 0)
        return;
    PlotSection(Topography->isChecked());
    if (SelectedPlane() >= 0)
        FillColourScale();
}

void TPEGraphFrm::TabPlaneChange()
{
    const int plane = SelectedPlane();
    // A tab change before any build is ignored.
    if (plane < 0 || !m_build)
        return;
    FillSectionList(TSectionPlane(plane));
    PlotSection(Topography->isChecked());
    FillColourScale();
}

void TPEGraphFrm::Button3Click()
{
    PESGraph1->UnZoom();
    PESGraph1->Redraw();
}

void TPEGraphFrm::Button2Click()
{
    PESGraph1->PrintWithDialog();
}

void TPEGraphFrm::BitBtn1Click()
{
    ExportPicture(m_ui, ExportDialog, this, PESGraph1->size(), PESGraph1->Painter());
}

void TPEGraphFrm::BitBtnMaximizeClick()
{
    PESGraph1->ShowFullScreen();
}

void TPEGraphFrm::FilterBtnClick()
{
    if (!m_host)
        return;
    // The shared dialog from start-up is used when it exists.
    TGraphScaleFrm* dialog = GraphScaleFrm;
    if (!dialog) {
        // The boxes keep their texts between showings, so the window keeps
        // the dialog it made.
        if (!m_ownScaleDialog)
            m_ownScaleDialog = std::make_unique<TGraphScaleFrm>(this, &m_ui);
        dialog = m_ownScaleDialog.get();
    }
    dialog->Attach(*m_host, *this);
    // Runs modally; ApplyScale inside it calls ApplySectionScale on this window.
    dialog->exec();
    // OK and the close box alike: the histogram follows the scale the dialog
    // may have set.
    FillColourScale();
}

void TPEGraphFrm::Image1Click()
{
    // Shows or hides the histogram panel.
    SplitView1->setHidden(!SplitView1->isHidden());
}

void TPEGraphFrm::BarPlotColorScaleFrm1ApplyMinMaxButtonClick()
{
    TBarPlotFrm& bar = *BarPlotColorScaleFrm1->BarPlot;
    try {
        // Bad text in the histogram's boxes throws NumberError: the message shows and the colours
        // stay as they were.
        bar.ReadMinMaxEdits();
    } catch (const NumberError& error) {
        m_ui.ShowMessage(error.Text());
        return;
    }
    SetContourColors(bar.FDataMin, bar.FDataMax, bar.FMin, bar.FMax);
}

void TPEGraphFrm::BarPlotColorScaleFrm1ResetClick()
{
    TBarPlotFrm& bar = *BarPlotColorScaleFrm1->BarPlot;
    // Resets the colour limits to the data's own extremes.
    bar.SetMin(bar.FDataMin);
    bar.SetMax(bar.FDataMax);
    SetContourColors(bar.FDataMin, bar.FDataMax, bar.FMin, bar.FMax);
}

// ---- Drawing ----

int TPEGraphFrm::SelectedPlane() const
{
    const int tab = TabPlane->currentIndex();
    // Goes through the caption, not the index, because tab positions follow the build's Planes
    // rather than the plane values.
    return tab < 0 ? -1 : PlaneOfCaption(TabPlane->tabText(tab));
}

void TPEGraphFrm::FillSectionList(TSectionPlane plane)
{
    const TPlaneSections& sections = m_build->Plane[std::size_t(plane)];
    {
        const QSignalBlocker list(SectionGroup);
        SectionGroup->clear();
        for (const QString& text : sections.ItemTexts) {
            auto* item = new QListWidgetItem(text, SectionGroup);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        if (SectionGroup->count() == 0)
            return;
        SectionGroup->setCurrentRow(0);
        SectionGroup->item(0)->setCheckState(Qt::Checked);
    }
    // The vertical value of a depth slice is its y: topography does not apply.
    Topography->setEnabled(plane != spXY);
}

void TPEGraphFrm::FillYZSectionList()
{
    FillSectionList(spYZ);
    PlotSection(Topography->isChecked());
}

void TPEGraphFrm::FillXZSectionList()
{
    FillSectionList(spXZ);
    PlotSection(Topography->isChecked());
}

void TPEGraphFrm::FillXYSectionList()
{
    FillSectionList(spXY);
    PlotSection(Topography->isChecked());
}

void TPEGraphFrm::PlotSection(bool topography)
{
    WaitCursor hourglass;
    const int plane = SelectedPlane();
    const int section = SectionGroup->currentRow();
    if (!m_build || plane < 0 || section < 0)
        return;
    // For XY, topography is forced off, so an XY section plotted with or without the box checked
    // compares equal to what is drawn.
    const DrawnSection wanted{plane, section, topography && plane != spXY};
    if (wanted == m_drawn) {
        // Same section: only the value scale is recomputed from the fields, as after the scale
        // dialog.
        m_grid.Scale = SectionValueScale(Fields());
    } else {
        // Cleared first, so if SectionGrid throws, m_grid is left unassigned and the next call
        // builds again.
        m_drawn = {};
        m_grid = SectionGrid(*m_build, TSectionPlane(plane), section, wanted.topography, Fields());
        m_drawn = wanted;
        ++m_cellDrawings;
        PESGraph1->SetAxisRange(Chart::Axis::X, m_grid.X.Min, m_grid.X.Max);
        PESGraph1->SetAxisRange(Chart::Axis::Y, m_grid.Y.Min, m_grid.Y.Max);
        ShowMarkers();
        // The raster covers the ranges the chart reports, not the grid's own ranges.
        const Chart::Range x = PESGraph1->AxisRange(Chart::Axis::X);
        const Chart::Range y = PESGraph1->AxisRange(Chart::Axis::Y);
        Rasterize(x.lower, x.upper, y.lower, y.upper, m_rasterPixels);
    }
    ShowValueScale();
    setWindowTitle(m_grid.Caption);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TPEGraphFrm::ShowValueScale()
{
    PESGraph1->SetBandLegend(QString(), LegendTickStep(m_grid.Scale));
}

void TPEGraphFrm::ShowMarkers()
{
    std::vector<ChartPoint> markers;
    markers.reserve(m_grid.Markers.size());
    for (const TSectionMarker& m : m_grid.Markers)
        markers.push_back({m.X, m.Y, Qt::black, QString()});
    PESGraph1->SetPoints(m_markerSeries, std::move(markers));
}

void TPEGraphFrm::Rasterize(double minX, double maxX, double minY, double maxY, const QSize& pixels)
{
    m_rasterPixels = pixels;
    // With no drawn section, the raster is emptied, which also clears the map on the next
    // ShowBandMap.
    if (m_drawn.plane < 0) {
        m_raster = {};
    } else {
        TSectionRaster r = RasterizeSection(m_grid, {minX, maxX, minY, maxY}, pixels.width(), pixels.height());
        m_raster = BandRaster{r.Width, r.Height, std::move(r.Values), std::move(r.Covered), minX, maxX, minY, maxY};
    }
    ShowBandMap();
}

void TPEGraphFrm::ShowBandMap()
{
    // The band map appears only after SetContourColors has made bands at least once.
    if (m_bands.empty())
        return;
    PESGraph1->SetBandMap(m_raster, m_bands, m_bandLower, m_bandUpper);
}

void TPEGraphFrm::FillColourScale()
{
    const double lo = m_grid.Scale.ManualMinZ;
    const double hi = m_grid.Scale.ManualMaxZ;
    // A flat scale hides the histogram and its button; the bands come from the equal limits alone.
    if (lo == hi) {
        SplitView1->hide();
        Image1->hide();
        SetContourColors(lo, hi, lo, hi);
        return;
    }
    SplitView1->show();
    Image1->show();
    std::vector<float> values;
    values.reserve(m_grid.Nodes.size());
    for (const TSectionNode& node : m_grid.Nodes)
        values.push_back(float(node.Z));
    TBarPlotFrm& bar = *BarPlotColorScaleFrm1->BarPlot;
    // Init, then SetMin and SetMax, must come before fillGraph, which sorts the values between
    // those limits.
    bar.Init(HistogramTitle, int(values.size()));
    bar.SetMin(lo);
    bar.SetMax(hi);
    try {
        bar.fillGraph(values, lo, hi);
    } catch (const std::exception& error) {
        // The colours stay as they were.
        m_ui.ShowMessage(QString::fromUtf8(error.what()));
        return;
    }
    bar.Redraw();
    // The bands use the histogram's data extremes together with the limits it now holds.
    SetContourColors(bar.FDataMin, bar.FDataMax, bar.FMin, bar.FMax);
}

void TPEGraphFrm::ApplySectionScale()
{
    if (m_drawn.plane < 0)
        return;
    // Only the legend follows the new scale here. The bands keep the histogram's current limits
    // until FilterBtnClick refills the histogram after the dialog.
    m_grid.Scale = SectionValueScale(Fields());
    ShowValueScale();
    const TBarPlotFrm& bar = *BarPlotColorScaleFrm1->BarPlot;
    SetContourColors(bar.FDataMin, bar.FDataMax, bar.FMin, bar.FMax);
}

void TPEGraphFrm::SetContourColors(double dataMin, double dataMax, double scaleMin, double scaleMax)
{
    m_bands.clear();
    for (const TRgb& band : ContourBands(dataMin, dataMax, scaleMin, scaleMax))
        m_bands.emplace_back(band.Red, band.Green, band.Blue);
    // The map's value range is the data extent, not the chosen colour limits.
    m_bandLower = dataMin;
    m_bandUpper = dataMax;
    ShowBandMap();
    PESGraph1->Redraw();
}
