/*
 * The 3D pseudo-section window. ShowData attaches a host and a quantity, then Build resets the
 * chart and, inside the host's long run, makes the point model from the host's data and keep list.
 * It then splits the values into colour series, adds one chart series per non-empty colour series,
 * and fills the colour-scale histogram. m_chartSeries maps chart series back to colour series, and
 * mPlotDataHotSpot uses that map to label a clicked point. The electrode, topography and
 * point-size controls rebuild everything; grid, zoom and maximize only change the view.
 * DataSetReplaced drops the model and hides the scale panels until the next ShowData.
 */
#include "plots/forms/TPlotFrm.h"

#include "platform/Interaction.h"
#include "platform/forms/Chart3D.h"
#include "platform/forms/GuardedCommand.h"
#include "platform/forms/PictureExport.h"
#include "platform/forms/QtInteraction.h"
#include "processing/ProcessingHost.h"
#include "processing/forms/TBarPlotColorScaleFrm.h"
#include "processing/forms/TBarPlotFrm.h"

#include "common/TKytral.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

const QColor Silver(0xC0, 0xC0, 0xC0);

QColor ColourOf(const Rgba& c)
{
    // Truncated toward zero, as the ramp's channels are given.
    return QColor(int(c.red) & 0xFF, int(c.green) & 0xFF, int(c.blue) & 0xFF, int(c.alpha) & 0xFF);
}

QColor ArgbColour(uint32_t argb)
{
    // Unpacks 0xAARRGGBB; for example, 0x80FF0000 gives red 255, green 0, blue 0 and alpha 128.
    return QColor(int(argb >> 16 & 0xFFu), int(argb >> 8 & 0xFFu), int(argb & 0xFFu), int(argb >> 24));
}

// With only set, the result follows the index list in its own order, and every index must be valid
// in points; without it, all points are taken in order.
std::vector<QVector3D> Positions(const std::vector<Plot3DPoint>& points, const std::vector<int>* only = nullptr)
{
    std::vector<QVector3D> result;
    const auto add = [&](const Plot3DPoint& p) { result.emplace_back(p.x, p.y, p.z); };
    if (only) {
        result.reserve(only->size());
        for (int i : *only)
            add(points[std::size_t(i)]);
    } else {
        result.reserve(points.size());
        for (const Plot3DPoint& p : points)
            add(p);
    }
    return result;
}

// Micro, small, medium and large points, as a fraction of the graph.
float ItemSize(int position)
{
    // Indexed by the slider position (0 to 3); any other value falls back to the micro size.
    constexpr float sizes[] = {0.03f, 0.06f, 0.1f, 0.15f};
    return position >= 0 && position < 4 ? sizes[position] : sizes[0];
}

}  // namespace

TPlotFrm* PlotFrm = nullptr;

// Records the new form in the global PlotFrm; the destructor clears that global only while it
// still points at the same form.
std::unique_ptr<QWidget> CreatePlotFrm(Interaction* ui)
{
    auto form = std::make_unique<TPlotFrm>(nullptr, ui);
    PlotFrm = form.get();
    return form;
}

// m_ui binds to *m_ownUi when no ui is passed, so m_ownUi must be declared ahead of m_ui for it to
// exist at that point.
TPlotFrm::TPlotFrm(QWidget* owner, Interaction* ui)
    : QWidget(owner, Qt::Window),
      m_ownUi(ui ? nullptr : std::make_unique<QtInteraction>(this)),
      m_ui(ui ? *ui : *m_ownUi)
{
    setWindowTitle(QStringLiteral("3D graph"));
    setFont(QFont(QStringLiteral("Tahoma")));
    resize(1242, 790);

    Pe3do1 = new Chart3D(this);
    // Chart clicks and wheel turns run through RunCommand with m_ui, as the buttons do through
    // GuardedSlot.
    Pe3do1->OnPointClicked = [this](int series, int index) {
        RunCommand(m_ui, [&] { mPlotDataHotSpot(series, index); });
    };
    Pe3do1->OnWheel = [this](int delta) { RunCommand(m_ui, [&] { FormMouseWheel(delta); }); };

    BarPlotColorScaleFrm1 = new TBarPlotColorScaleFrm(this);
    SplitView1 = new QWidget(this);
    SplitView1->setFixedWidth(362);
    auto* side = new QVBoxLayout(SplitView1);
    side->setContentsMargins(0, 0, 0, 0);
    side->addWidget(BarPlotColorScaleFrm1);
    side->addStretch(1);
    connect(BarPlotColorScaleFrm1->ApplyMinMaxButton, &QPushButton::clicked, this,
            GuardedSlot(m_ui, [this](bool) { ApplyMinMaxButtonClick(); }));
    connect(BarPlotColorScaleFrm1->Reset, &QPushButton::clicked, this,
            GuardedSlot(m_ui, [this](bool) { ResetClick(); }));

    // Both strips must exist before the layout, which places TitleLbl, Panel3 and Panel1.
    // ResetChart comes last because it reads GridBtn and writes TitleLbl.
    BuildTopStrip();
    BuildToolBar();

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(Pe3do1, 1);
    middle->addWidget(SplitView1);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(4, 0, 0, 0);
    top->addWidget(TitleLbl, 1);
    top->addWidget(Panel3);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addWidget(Panel1);

    ExportDialog.SetFilter(PictureFileTypes());
    ExportDialog.overwritePrompt = true;
    ResetChart();
}

TPlotFrm::~TPlotFrm()
{
    if (PlotFrm == this)
        PlotFrm = nullptr;
}

void TPlotFrm::BuildTopStrip()
{
    TitleLbl = new QLabel(this);
    TitleLbl->setAlignment(Qt::AlignCenter);
    QFont bold = TitleLbl->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    TitleLbl->setFont(bold);
    Panel3 = new QWidget(this);
    Panel3->setFixedHeight(38);
    auto* strip = new QHBoxLayout(Panel3);
    strip->setContentsMargins(0, 0, 4, 0);
    Image1 = new QToolButton(Panel3);
    Image1->setText(QStringLiteral("Color scale"));
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setToolTip(QStringLiteral("Show or hide the color scale"));
    strip->addWidget(Image1);
    connect(Image1, &QToolButton::clicked, this, GuardedSlot(m_ui, [this](bool) { BitBtn1Click(); }));
}

// Each button is appended to GraphToolbar in call order, which fixes the left-to-right order on
// the bar.
QToolButton* TPlotFrm::AddButton(const QString& text, const QString& hint, bool checkable, bool down)
{
    auto* button = new QToolButton(GraphToolbar);
    button->setText(text);
    button->setToolTip(hint);
    button->setCheckable(checkable);
    button->setChecked(down);
    button->setMinimumWidth(36);
    GraphToolbar->addWidget(button);
    return button;
}

void TPlotFrm::BuildToolBar()
{
    Panel1 = new QWidget(this);
    auto* strip = new QHBoxLayout(Panel1);
    strip->setContentsMargins(0, 0, 0, 0);
    GraphToolbar = new QToolBar(Panel1);
    GraphToolbar->setIconSize(QSize(16, 16));
    strip->addWidget(GraphToolbar, 1);

    DataValueTxt = new QLabel(ClickHint, GraphToolbar);
    // 600 pixels where the window has room, down to the width of its hint
    // where it has not, so the buttons beside it stay whole.
    DataValueTxt->setMinimumWidth(DataValueTxt->sizeHint().width());
    DataValueTxt->setMaximumWidth(600);
    DataValueTxt->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    DataValueTxt->setStyleSheet(QStringLiteral("background: palette(tooltip-base); color: palette(tooltip-text);"));
    GraphToolbar->addWidget(DataValueTxt);
    MaximizeBtn = AddButton(QStringLiteral("Max"), QStringLiteral("Maximize"), false, false);
    GridBtn = AddButton(QStringLiteral("Grid"), QStringLiteral("Show grid line"), true, true);
    ZoomPlusBtn = AddButton(QStringLiteral("+"), QStringLiteral("Zoom Plus"), false, false);
    ZoomMoinsBtn = AddButton(QStringLiteral("-"), QStringLiteral("Zoom minus"), false, false);
    GraphToolbar->addSeparator();
    PrintBtn = AddButton(QStringLiteral("Print"), QStringLiteral("print"), false, false);
    ExportBtn = AddButton(QStringLiteral("Export"), QStringLiteral("Export"), false, false);
    ShowElectrodes = AddButton(QStringLiteral("Show Electrodes"), QStringLiteral("Show electrodes"), true, false);
    ShowTopo = AddButton(QStringLiteral("Show topography"), QStringLiteral("Show topography"), true, true);
    GraphToolbar->addSeparator();
    PointSizeTrBar = new QSlider(Qt::Horizontal, GraphToolbar);
    PointSizeTrBar->setRange(0, 3);
    PointSizeTrBar->setPageStep(1);
    PointSizeTrBar->setValue(1);
    PointSizeTrBar->setFixedWidth(64);
    PointSizeTrBar->setToolTip(QStringLiteral("Point size"));
    GraphToolbar->addWidget(PointSizeTrBar);
    // The window is never so narrow that a button hides behind the bar's end.
    GraphToolbar->setMinimumWidth(GraphToolbar->sizeHint().width());

    // Every toolbar button calls its member handler through GuardedSlot, so all of them share the
    // same handling of failures.
    const auto bind = [this](QToolButton* button, void (TPlotFrm::*handler)()) {
        connect(button, &QToolButton::clicked, this, GuardedSlot(m_ui, [this, handler](bool) { (this->*handler)(); }));
    };
    bind(MaximizeBtn, &TPlotFrm::MaximizeBtnClick);
    bind(GridBtn, &TPlotFrm::GridBtnClick);
    bind(ZoomPlusBtn, &TPlotFrm::ZoomPlusBtnClick);
    bind(ZoomMoinsBtn, &TPlotFrm::ZoomMoinsBtnClick);
    bind(PrintBtn, &TPlotFrm::PrintBtnClick);
    bind(ExportBtn, &TPlotFrm::ExportBtnClick);
    bind(ShowElectrodes, &TPlotFrm::ShowElectrodesClick);
    bind(ShowTopo, &TPlotFrm::ShowTopoClick);
    // Any slider move rebuilds the whole chart, because the point size is only applied inside
    // Build.
    connect(PointSizeTrBar, &QSlider::valueChanged, this,
            GuardedSlot(m_ui, [this](int) { PointSizeTrBarChange(); }));
}

// The label is reset after the rebuild, so a value shown for an earlier point never outlives the
// chart it came from.
void TPlotFrm::ShowData(TProcessingHost& host, int quantity)
{
    m_host = &host;
    m_hasData = true;
    FQuantity = quantity;
    Rebuild();
    DataValueTxt->setText(ClickHint);
}

// Zeroing the extent means a later colour-range apply has no stale bounds to fall back on.
void TPlotFrm::DataSetReplaced()
{
    m_hasData = false;
    m_model = {};
    m_series = {};
    FValueMin = FValueMax = 0.0;
    ResetChart();
    SplitView1->hide();
    Panel3->hide();
    DataValueTxt->setText(ClickHint);
}

void TPlotFrm::Rebuild()
{
    Build(std::nullopt);
}

void TPlotFrm::RebuildInRange(double lo, double hi)
{
    Build(ColourRange{lo, hi});
}

// Passing no range colours by the data's own extent. RebuildInRange(10, 100) colours and scales by
// 10..100, while FValueMin and FValueMax still hold the data extent for Reset.
void TPlotFrm::Build(const std::optional<ColourRange>& range)
{
    // With no host, no data flag or no data set, this falls back to the cleared state instead of
    // building.
    if (!m_host || !m_hasData || !m_host->Data()) {
        DataSetReplaced();
        return;
    }
    ResetChart();
    // These placeholders stand only until AddPoints copies the model's extent over them.
    FValueMin = kNoValueMin;
    FValueMax = kNoValueMax;
    // Input is dropped and closing refused meanwhile, so the data set cannot
    // change under the build.
    m_host->RunLong([&] {
        AddPoints();
        Pe3do1->SetItemSize(ItemSize(PointSizeTrBar->value()));
        TitleLbl->setText(FQuantity != 0 ? QStringLiteral("3D Ip speudo section")
                                         : QStringLiteral("3D Rho speudo section"));
        const ColourRange colours = range.value_or(ColourRange{FValueMin, FValueMax});
        ColourPoints(colours.lo, colours.hi);
        FillColourScale(colours.lo, colours.hi);
    });
}

void TPlotFrm::ResetChart()
{
    Pe3do1->Reset();
    m_chartSeries.clear();
    m_electrodeSeries = false;
    m_zoom.Reset();
    Pe3do1->SetViewAngles(145.0f, 35.0f);
    ApplyZoom();
    Pe3do1->SetAxisTitles(QStringLiteral("X [m]"), QStringLiteral("Report point [m]"), QStringLiteral("Y [m]"));
    ApplyGrid();
    TitleLbl->setText(QStringLiteral("3D graph"));
}

void TPlotFrm::AddPoints()
{
    // The electrode and topography toggles are read here, which is why clicking them needs a full
    // rebuild.
    m_model = BuildPlot3D(*m_host->Data(), m_host->RowKeep(),
                          {FQuantity, ShowElectrodes->isChecked(), ShowTopo->isChecked()});
    FValueMin = m_model.valueMin;
    FValueMax = m_model.valueMax;
}

// The electrode series, when present, is added first and so is chart series 0. Empty colour series
// are skipped. With members sized {3, 0, 5} and electrodes, chart series 1 is colour series 0,
// chart series 2 is colour series 2, and m_chartSeries holds {0, 2}.
void TPlotFrm::ColourPoints(double lo, double hi)
{
    m_series = SplitIntoColourSeries(m_model.values, lo, hi);
    if (!m_model.electrodes.empty()) {
        Pe3do1->AddSeries(ArgbColour(kElectrodeArgb), Positions(m_model.electrodes));
        m_electrodeSeries = true;
    }
    for (std::size_t s = 0; s < m_series.members.size(); ++s) {
        if (m_series.members[s].empty())
            continue;
        Pe3do1->AddSeries(ColourOf(m_series.colours[s]), Positions(m_model.points, &m_series.members[s]));
        m_chartSeries.push_back(int(s));
    }
}

QString TPlotFrm::MainTitle() const
{
    return TitleLbl->text();
}

void TPlotFrm::FillColourScale(double lo, double hi)
{
    // When ColourScaleShown refuses the range, both the side panel and its toggle strip are hidden
    // and the histogram is left as it was.
    if (!ColourScaleShown(m_model, lo, hi)) {
        SplitView1->hide();
        Panel3->hide();
        return;
    }
    SplitView1->show();
    Panel3->show();
    // The histogram takes floats, so the values are narrowed in a copy and the model keeps its
    // doubles.
    const std::vector<float> values(m_model.values.begin(), m_model.values.end());
    TBarPlotFrm* bar = BarPlotColorScaleFrm1->BarPlot;
    bar->Init(QStringLiteral("Adjust the color scale"), int(values.size()));
    bar->SetMin(lo);
    bar->SetMax(hi);
    bar->fillGraph(values, lo, hi);
    bar->Redraw();
}

void TPlotFrm::ApplyColourRange()
{
    if (!m_hasData)
        return;
    const TBarPlotFrm* bar = BarPlotColorScaleFrm1->BarPlot;
    // The edit texts are handed over with the data extent, and the resulting range drives a full
    // rebuild.
    const ColourRange range = ::ApplyColourRange(bar->MinEdit->text(), bar->MaxEdit->text(), FValueMin, FValueMax);
    RebuildInRange(range.lo, range.hi);
}

// Clicking the electrode series clears the label. Otherwise the chart series is shifted past it:
// with electrodes, series 2 gives k = 1, which goes through m_chartSeries to a colour series and
// then through its members to a model point.
void TPlotFrm::mPlotDataHotSpot(int series, int index)
{
    if (m_electrodeSeries && series == 0) {
        DataValueTxt->clear();
        return;
    }
    const std::size_t k = std::size_t(series - (m_electrodeSeries ? 1 : 0));
    // Series or point indices outside the current chart are ignored, leaving the label unchanged.
    if (k >= m_chartSeries.size())
        return;
    const std::vector<int>& members = m_series.members[std::size_t(m_chartSeries[k])];
    if (index < 0 || std::size_t(index) >= members.size())
        return;
    DataValueTxt->setText(m_model.Label(members[std::size_t(index)], NumberSeparators::Regional()));
}

void TPlotFrm::ApplyZoom()
{
    Pe3do1->SetZoom(m_zoom.CameraZoom());
}

void TPlotFrm::ApplyGrid()
{
    const bool down = GridBtn->isChecked();
    // Hiding the grid also sets its colour to white, while showing it uses silver.
    Pe3do1->SetGridVisible(down, down ? Silver : QColor(Qt::white));
}

void TPlotFrm::ZoomPlusBtnClick()
{
    // Plus and Minus return false at their limit, and then the camera is not touched.
    if (m_zoom.Plus())
        ApplyZoom();
}

void TPlotFrm::ZoomMoinsBtnClick()
{
    if (m_zoom.Minus())
        ApplyZoom();
}

void TPlotFrm::FormMouseWheel(int delta)
{
    // A negative wheel delta zooms out; zero or positive zooms in.
    if (delta < 0)
        ZoomMoinsBtnClick();
    else
        ZoomPlusBtnClick();
}

void TPlotFrm::wheelEvent(QWheelEvent* event)
{
    RunCommand(m_ui, [&] { FormMouseWheel(event->angleDelta().y()); });
    // The event is left unaccepted after zooming, so Qt may still pass it on to the parent.
    event->ignore();
}

QImage TPlotFrm::RenderImage(const QSize& size)
{
    // With no view yet, or an empty size, an empty image is returned.
    if (!Pe3do1->HasView() || size.isEmpty())
        return {};
    // The title band is a sixteenth of the height but at least 24 pixels. A 1000×800 image gets a
    // 50-pixel band over a 1000×750 view; a 300×200 one gets a 24-pixel band.
    const int band = std::max(24, size.height() / 16);
    const QImage view = Pe3do1->Render(QSize(size.width(), std::max(1, size.height() - band)));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(TitleLbl->font());
    painter.drawText(QRect(0, 0, size.width(), band), Qt::AlignCenter, MainTitle());
    painter.drawImage(QPoint(0, band), view);
    return image;
}

void TPlotFrm::PrintBtnClick()
{
    if (!Pe3do1->HasView())
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrintPicture(printer, [this](QPaintDevice& device, const QSize& size) {
        QPainter painter(&device);
        // The image is rendered at the chart's on-screen size and then scaled into the page
        // rectangle it is given.
        painter.drawImage(QRect(QPoint(), size), RenderImage(Pe3do1->size()));
    });
}

void TPlotFrm::ExportBtnClick()
{
    if (!Pe3do1->HasView())
        return;
    ExportPicture(m_ui, ExportDialog, this, Pe3do1->size(), [this](QPaintDevice& device, const QSize& size) {
        QPainter painter(&device);
        // Export renders at the size it is given, so no scaling happens between render and file.
        painter.drawImage(QPoint(), RenderImage(size));
    });
}

// Full screen is toggled each time, so a second click restores the normal window.
void TPlotFrm::MaximizeBtnClick()
{
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
}

void TPlotFrm::GridBtnClick()
{
    ApplyGrid();
}

void TPlotFrm::ShowElectrodesClick()
{
    Rebuild();
}

void TPlotFrm::ShowTopoClick()
{
    Rebuild();
}

void TPlotFrm::PointSizeTrBarChange()
{
    Rebuild();
}

void TPlotFrm::ApplyMinMaxButtonClick()
{
    ApplyColourRange();
}

void TPlotFrm::ResetClick()
{
    // The histogram is first reset to the full data extent so its edits hold that extent, and then
    // the apply rebuilds in it.
    FillColourScale(FValueMin, FValueMax);
    ApplyColourRange();
}

void TPlotFrm::BitBtn1Click()
{
    // Only the side panel toggles; the Color scale strip stays visible.
    SplitView1->setVisible(!SplitView1->isVisible());
}
