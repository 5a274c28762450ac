/*
 * Plots where the measurements were taken, as a 2D chart (Chart1) and a 3D scatter view (Pe3do1)
 * on two pages of a stacked widget, with a top row of commands, a coordinate line below and a side
 * panel for defining the remote. Points come from the PositionMapHost: FillChart turns
 * FillPositionMap's content into three chart series, and Build3DView turns BuildScatter3DModel's
 * subsets into one 3D series each. A click on either view stores its coordinates in FClickedX/Y/Z,
 * sets FRemote while the side panel is open, and with Alt or Ctrl toggles the electrode in
 * FSelection2D or FSelection3D, which the merge commands hand to the host's EditElectrodes.
 * DataChanged and DataSetReplaced set m_stale, and FollowData redraws from it later. FViewMode 0
 * is the GPS track and 1 the nodes; the merge, mode and hide-remote controls show only in mode 1.
 */
#include "positioning/forms/TViewLatLongFrm.h"

#include "common/RecordElectrodes.h"
#include "common/TKytral.h"
#include "platform/NumberFormat.h"
#include "platform/forms/Chart.h"
#include "platform/forms/Chart3D.h"
#include "platform/forms/FormDialog.h"
#include "positioning/forms/TMergeElectrodeAutoFrm.h"
#include "platform/forms/GuardedCommand.h"
#include "platform/forms/MainFormPlacement.h"
#include "platform/forms/QtInteraction.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVector3D>
#include <algorithm>
#include <cmath>

// Set by CreateViewLatLongFrm. It does not own the form, and the destructor clears it only while
// it still points at the form being destroyed.
TViewLatLongFrm* ViewLatLongFrm = nullptr;

std::unique_ptr<QWidget> CreateViewLatLongFrm(Interaction* ui)
{
    auto form = std::make_unique<TViewLatLongFrm>(ui);
    ViewLatLongFrm = form.get();
    return form;
}

namespace {

// The text that DefineRemote gets back each time the remote panel closes; DefineRemoteExecute
// changes it to "Cancel define remote" while the panel is open.
const QString kDefineRemote = QStringLiteral("Define remote");
constexpr int kRemotePanelWidth = 200;

QColor ColourOf(MapColour colour)
{
    // Any value outside these cases falls through to black.
    switch (colour) {
    case MapColour::Red:
        return Qt::red;
    case MapColour::Blue:
        return Qt::blue;
    case MapColour::Navy:
        return QColor(0, 0, 128);
    case MapColour::Fuchsia:
        return QColor(255, 0, 255);
    case MapColour::Aqua:
        return QColor(0, 255, 255);
    case MapColour::Yellow:
        return Qt::yellow;
    }
    return Qt::black;
}

std::vector<ChartPoint> ChartPoints(const std::vector<MapDot>& dots)
{
    // The points keep the dots' order, so a chart index is the index of its dot, and each label is
    // left empty.
    std::vector<ChartPoint> points;
    points.reserve(dots.size());
    for (const MapDot& dot : dots)
        points.push_back({dot.x, dot.y, ColourOf(dot.colour), QString()});
    return points;
}

QString TickText(double value)
{
    // Regional grouping with up to four decimals, for example 1234.5 as "1,234.5" where the comma
    // is the group separator.
    return FormatFloat(u"#,##0.####", value, NumberSeparators::Regional());
}

// A button that stands for an action: its text, tip and state follow the
// action's, and a click triggers it (a check box toggles a checkable action).
void ShowAction(QAbstractButton* button, QAction* action, bool followVisibility)
{
    // Runs once now and again on each changed signal of the action. The check state is copied only
    // for checkable actions, and visibility only when followVisibility is set; the other buttons
    // are shown or hidden directly by this form.
    const auto follow = [button, action, followVisibility] {
        button->setText(action->text());
        button->setToolTip(action->toolTip());
        button->setEnabled(action->isEnabled());
        if (action->isCheckable())
            button->setChecked(action->isChecked());
        if (followVisibility)
            button->setVisible(action->isVisible());
    };
    follow();
    QObject::connect(action, &QAction::changed, button, follow);
    // For a checkable action, trigger toggles its check, and the changed signal then brings the
    // check box back in line with the action.
    QObject::connect(button, &QAbstractButton::clicked, action, [action] { action->trigger(); });
}

// Alt + click picks; many window managers keep Alt + click for themselves,
// so Ctrl + click picks too.
bool PicksPoint(Qt::KeyboardModifiers modifiers)
{
    // True if either modifier is held; Shift alone does not pick.
    return modifiers & (Qt::AltModifier | Qt::ControlModifier);
}

// The view's axes: x across, the height upwards, y in depth.
QVector3D ViewPosition(const TXYZPoint& p)
{
    // Survey y and z trade places, so (10, 20, 3) becomes (10, 3, 20) and the height runs up the
    // view's vertical axis.
    return QVector3D(float(p.x), float(p.z), float(p.y));
}

Chart3D::AxisRange ViewRange(const Scatter3DModel::Range& range)
{
    return {float(range.lower), float(range.upper)};
}

QString TwoDecimals(double value)
{
    return FormatFloat(u"0.00", value, NumberSeparators::Regional());
}

// The view first looks at the survey from above one side, the surface
// slanting away from the user.
constexpr float kFirstRotation = 30.0f;
constexpr float kFirstHeight = 25.0f;
// A point selected by a click without Alt stands out in green.
const QColor kClickedColour(0, 255, 0);

// One series per subset, in the subsets' order, so that a series index is a
// subset.
void AddSubsets(Chart3D& view, const Scatter3DModel& model)
{
    for (int s = 0; s < Scatter3DModel::SubsetCount; ++s) {
        const Scatter3DModel::Rgb rgb = Scatter3DModel::kColours[std::size_t(s)];
        const bool highlight = s == Scatter3DModel::HighlightAB || s == Scatter3DModel::HighlightMN;
        // The electrodes as the smallest mesh, which keeps a rebuild of tens
        // of thousands quick; the row's electrodes as larger cubes around them.
        const Chart3D::SeriesLook look{highlight ? Chart3D::Mesh::Cube : Chart3D::Mesh::Minimal,
                                       highlight ? 0.13f : 0.08f, kClickedColour};
        // Each point goes through ViewPosition, so the view holds survey y in depth and survey z
        // upwards.
        std::vector<QVector3D> points;
        points.reserve(model.subsets[std::size_t(s)].size());
        for (const TXYZPoint& p : model.subsets[std::size_t(s)])
            points.push_back(ViewPosition(p));
        // Series are added in subset order, so Pe3do1DataHotSpot can use the series index to look
        // up m_model3D.subsets.
        view.AddSeries(QColor(rgb.red, rgb.green, rgb.blue), points, look);
    }
}

}  // namespace

// m_ownUi is declared before m_ui, so it exists when m_ui binds to it; it is created only when no
// ui is given. The window stays above the others.
TViewLatLongFrm::TViewLatLongFrm(Interaction* ui)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint),
      m_ownUi(ui ? nullptr : std::make_unique<QtInteraction>(this)),
      m_ui(ui ? *ui : *m_ownUi)
{
    setObjectName(QStringLiteral("ViewLatLongFrm"));
    setWindowTitle(QStringLiteral("View Latitude Longitude"));

    // The actions must exist before the Build steps, because ShowAction binds buttons to them.
    MergeElectrodeAction = new QAction(QStringLiteral("Merge electrode"), this);
    MergeElectrodeAction->setToolTip(
        QStringLiteral("Merge electrode\nSelect electrodes to merge them\nAlt + click on an electrode to select it)"));
    MergeElectrodeAutoAction = new QAction(QStringLiteral("Merge electrode automatically"), this);
    MergeElectrodeAutoAction->setToolTip(
        QStringLiteral("Merge electrode automatically\nMerge all electrodes that are below a choosen distance"));
    EditCoordinate = new QAction(QStringLiteral("Edit"), this);
    HideRemoteAction = new QAction(QStringLiteral("Hide remote"), this);
    HideRemoteAction->setCheckable(true);
    HideRemoteAction->setEnabled(false);
    DefineRemote = new QAction(kDefineRemote, this);

    // BuildChart creates PageControl1 and TabSheet2, which Build3DPage places its view on, so that
    // order must hold; the layout below needs all five parts.
    BuildPanel1();
    BuildChart();
    Build3DPage();
    BuildPanel2();
    BuildRemotePanel();

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(PageControl1, 1);
    middle->addWidget(SplitView1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addLayout(middle, 1);
    layout->addWidget(Panel2);
    // At least 700 x 500, and as wide as the buttons of the top row need in
    // each mode, so the window takes its least size from the layout.
    PageControl1->setMinimumSize(700, 500 - Panel1->height() - Panel2->minimumSizeHint().height());

    connect(EditCoordinate, &QAction::triggered, this, GuardedSlot(m_ui, [this] { EditCoordinateExecute(); }));
    connect(HideRemoteAction, &QAction::triggered, this, GuardedSlot(m_ui, [this] { HideRemoteActionExecute(); }));
    connect(DefineRemote, &QAction::triggered, this, GuardedSlot(m_ui, [this] { DefineRemoteExecute(); }));
    connect(MergeElectrodeAction, &QAction::triggered, this,
            GuardedSlot(m_ui, [this] { MergeElectrodeButtonClick(); }));
    connect(MergeElectrodeAutoAction, &QAction::triggered, this,
            GuardedSlot(m_ui, [this] { MergeElectrodeAutoActionExecute(); }));
    // The default merge-distance dialog, which SetMergeDistanceDialog may replace.
    m_mergeDistance = std::make_unique<TFormDialog<TMergeElectrodeAutoFrm, int>>(this);
    // Starts in mode 0, hiding the controls that only the nodes mode uses.
    UpdateModeControls(0);
}

TViewLatLongFrm::~TViewLatLongFrm()
{
    if (ViewLatLongFrm == this)
        ViewLatLongFrm = nullptr;
}

void TViewLatLongFrm::BuildPanel1()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The fixed height feeds both the least size set in the constructor and the chart layout in
    // FormResize.
    Panel1->setFixedHeight(56);
    UnzoomButton = new QPushButton(QStringLiteral("Unzoom"), Panel1);
    UnzoomButton->setObjectName(QStringLiteral("UnzoomButton"));
    MergeElectrodeButton = new QPushButton(Panel1);
    MergeElectrodeButton->setObjectName(QStringLiteral("MergeElectrodeButton"));
    ShowAction(MergeElectrodeButton, MergeElectrodeAction, true);
    MergeElectrodeAutoButton = new QPushButton(Panel1);
    MergeElectrodeAutoButton->setObjectName(QStringLiteral("MergeElectrodeAutoButton"));
    ShowAction(MergeElectrodeAutoButton, MergeElectrodeAutoAction, false);

    RadioGroup1 = new QGroupBox(QStringLiteral("Mode"), Panel1);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1Item2D = new QRadioButton(QStringLiteral("2D"), RadioGroup1);
    RadioGroup1Item3D = new QRadioButton(QStringLiteral("3D"), RadioGroup1);
    // The window starts in 2D, so Is2D is true until the 3D button is chosen.
    RadioGroup1Item2D->setChecked(true);
    auto* modes = new QHBoxLayout(RadioGroup1);
    modes->setContentsMargins(6, 0, 6, 0);
    modes->addWidget(RadioGroup1Item2D);
    modes->addWidget(RadioGroup1Item3D);

    HideRemote = new QCheckBox(Panel1);
    HideRemote->setObjectName(QStringLiteral("HideRemote"));
    ShowAction(HideRemote, HideRemoteAction, false);
    Button1 = new QPushButton(Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    ShowAction(Button1, DefineRemote, true);

    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(6, 4, 6, 4);
    for (QWidget* w : std::initializer_list<QWidget*>{UnzoomButton, MergeElectrodeButton, MergeElectrodeAutoButton,
                                                      RadioGroup1, HideRemote, Button1})
        row->addWidget(w);
    row->addStretch(1);

    connect(UnzoomButton, &QPushButton::clicked, this, GuardedSlot(m_ui, [this] { UnzoomButtonClick(); }));
    // Both buttons call the same handler, which reads Is2D to decide which page to show.
    connect(RadioGroup1Item2D, &QRadioButton::clicked, this, GuardedSlot(m_ui, [this] { RadioGroup1Click(); }));
    connect(RadioGroup1Item3D, &QRadioButton::clicked, this, GuardedSlot(m_ui, [this] { RadioGroup1Click(); }));
}

void TViewLatLongFrm::BuildChart()
{
    // Page order: TabSheet1 holds the 2D chart and TabSheet2 the 3D view.
    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget(PageControl1);
    TabSheet2 = new QWidget(PageControl1);
    PageControl1->addWidget(TabSheet1);
    PageControl1->addWidget(TabSheet2);

    // Placed by FormResize at the size that gives both axes one scale.
    Chart1 = new Chart(TabSheet1);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->SetLegendVisible(false);
    Chart1->SetRectangleZoom(true);
    Chart1->SetTickFormat(Chart::Axis::X, TickText);
    Chart1->SetTickFormat(Chart::Axis::Y, TickText);
    // Series1 and Series3 hold the two point sets from FillPositionMap, and Series2 the highlight
    // of the selected row. Only the returned indices are stored.
    Series1 = Chart1->AddPointSeries(QStringLiteral("Series1"), PointStyle::Circles);
    Series2 = Chart1->AddPointSeries(QStringLiteral("Series2"), PointStyle::Squares);
    Series3 = Chart1->AddPointSeries(QStringLiteral("Series3"), PointStyle::Circles);
    // Dots of 3 x 3 pixels; the highlight's squares stand around them.
    Chart1->SetSeriesDotRadius(Series1, 1.5);
    Chart1->SetSeriesDotRadius(Series3, 1.5);
    Chart1->SetSeriesDotRadius(Series2, 4.0);

    connect(Chart1, &Chart::pointClicked, this,
            GuardedSlot(m_ui, [this](int series, int index, Qt::MouseButton button, bool doubleClick) {
                // Only a single left click counts. Its modifiers are the ones the event filter
                // saved at the press, not those held at the moment of the click.
                if (button == Qt::LeftButton && !doubleClick)
                    Chart1ClickSeries(series, index, m_pressModifiers);
            }));
    // The modifiers of a press, and the release, are seen before the chart's own handling.
    Chart1->Surface()->installEventFilter(this);
    connect(Chart1, &Chart::zoomed, this, GuardedSlot(m_ui, [this] {
                // Marks the zoom so that FollowData keeps it; FormResize then fits the axes again.
                m_userZoomed = true;
                FormResize();
            }));
}

void TViewLatLongFrm::Build3DPage()
{
    Pe3do1 = new Chart3D(TabSheet2);
    Pe3do1->setObjectName(QStringLiteral("Pe3do1"));
    auto* layout = new QVBoxLayout(TabSheet2);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Pe3do1);
    Pe3do1->SetViewAngles(kFirstRotation, kFirstHeight);
    Pe3do1->OnPointClicked = [this](int subset, int point) {
        // The guarded call runs at once, inside the callback, so the by-reference capture reads
        // subset and point while they still exist.
        GuardedSlot(m_ui, [&] { Pe3do1DataHotSpot(subset, point, Pe3do1->PressModifiers()); })();
    };
    Pe3do1->OnReleased = [this](Qt::KeyboardModifiers modifiers) {
        GuardedSlot(m_ui, [&] { Pe3do1MouseUp(modifiers); })();
    };
}

void TViewLatLongFrm::BuildPanel2()
{
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    EditCoordsButton = new QPushButton(Panel2);
    EditCoordsButton->setObjectName(QStringLiteral("EditCoordsButton"));
    ShowAction(EditCoordsButton, EditCoordinate, false);
    // Hidden until a point is clicked in mode 1.
    EditCoordsButton->hide();
    CoordinatesLabel = new QLabel(QStringLiteral("Click on point to display coordinates"), Panel2);
    CoordinatesLabel->setObjectName(QStringLiteral("CoordinatesLabel"));
    auto* row = new QHBoxLayout(Panel2);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(EditCoordsButton);
    row->addWidget(CoordinatesLabel, 1);
}

void TViewLatLongFrm::BuildRemotePanel()
{
    SplitView1 = new QWidget(this);
    SplitView1->setObjectName(QStringLiteral("SplitView1"));
    // A fixed-width side panel, hidden until DefineRemoteExecute opens it.
    SplitView1->setFixedWidth(kRemotePanelWidth);
    StaticText1 = new QLabel(QStringLiteral("Select remote on the graph"), SplitView1);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setWordWrap(true);
    StaticText2 = new QLabel(SplitView1);
    StaticText2->setObjectName(QStringLiteral("StaticText2"));
    StaticText2->setWordWrap(true);
    OkButton = new QPushButton(QStringLiteral("Ok"), SplitView1);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    auto* column = new QVBoxLayout(SplitView1);
    column->addWidget(StaticText1);
    column->addWidget(StaticText2);
    column->addWidget(OkButton);
    column->addStretch(1);
    SplitView1->hide();
    connect(OkButton, &QPushButton::clicked, this, GuardedSlot(m_ui, [this] { OkButtonClick(); }));
}

bool TViewLatLongFrm::Is2D() const
{
    // 2D unless the 3D button is checked; mode 0 forces the 2D button in SetViewMode.
    return !RadioGroup1Item3D->isChecked();
}

PositionMapMode TViewLatLongFrm::Mode() const
{
    // Any FViewMode other than 1 counts as the GPS track.
    return FViewMode == 1 ? PositionMapMode::Nodes : PositionMapMode::GpsTrack;
}

// The colour a point has when it is not picked, used to restore it when a pick is undone. Any
// series other than Series1 and Series3 gets fuchsia.
QColor TViewLatLongFrm::SeriesColour(int series) const
{
    if (series == Series1)
        return ColourOf(MapColour::Red);
    if (series == Series3)
        return ColourOf(MapColour::Navy);
    return ColourOf(MapColour::Fuchsia);
}

void TViewLatLongFrm::UpdateModeControls(int mode)
{
    FViewMode = mode;
    const bool nodes = mode == 1;
    // MergeElectrodeButton follows this action's visibility through ShowAction. The other buttons
    // are bound without following visibility, so they are shown or hidden directly.
    MergeElectrodeAction->setVisible(nodes);
    MergeElectrodeAutoButton->setVisible(nodes);
    RadioGroup1->setVisible(nodes);
    HideRemote->setVisible(nodes);
}

void TViewLatLongFrm::SetViewMode(int mode)
{
    // Values other than 0 and 1 are ignored, and nothing changes.
    if (mode != 0 && mode != 1)
        return;
    setWindowTitle(mode == 0 ? QStringLiteral("View GPS track") : QStringLiteral("View nodes position"));
    UpdateModeControls(mode);
    // Fitting the axes afresh ends both the user's zoom and the effect of a replaced data set,
    // which FollowData checks.
    m_userZoomed = false;
    m_replaced = false;
    Chart1->SetPoints(Series2, {});
    // Starts empty, and FillChart widens it to the data. With no data it stays empty, and
    // PositionMapRanges decides the axes.
    MapBounds bounds;
    FillChart(mode, bounds);
    const TMapRanges ranges = PositionMapRanges(Mode(), bounds);
    Chart1->SetAxisRange(Chart::Axis::X, ranges.xLower, ranges.xUpper);
    Chart1->SetAxisRange(Chart::Axis::Y, ranges.yLower, ranges.yUpper);
    // The GPS track has no 3D view, so the 2D button and the chart page are forced. Button1
    // follows DefineRemote's visibility.
    if (mode == 0) {
        Chart1->SetAxisTitle(Chart::Axis::Y, QStringLiteral("Latitude"));
        Chart1->SetAxisTitle(Chart::Axis::X, QStringLiteral("Longitude"));
        DefineRemote->setVisible(false);
        RadioGroup1Item2D->setChecked(true);
        PageControl1->setCurrentWidget(TabSheet1);
    } else {
        Chart1->SetAxisTitle(Chart::Axis::Y, QStringLiteral("Y Spacing"));
        Chart1->SetAxisTitle(Chart::Axis::X, QStringLiteral("X Spacing"));
        DefineRemote->setVisible(true);
    }
    Chart1->Redraw();
}

void TViewLatLongFrm::FillChart(int mode, MapBounds& bounds)
{
    TKytral* data = m_host ? m_host->MapData() : nullptr;
    // All three series are cleared first, so a missing host or data set leaves an empty chart.
    // m_stale is cleared even then.
    Chart1->SetPoints(Series1, {});
    Chart1->SetPoints(Series3, {});
    Chart1->SetPoints(Series2, {});
    m_stale = false;
    if (!data)
        return;
    const PositionMapMode fillMode = mode == 1 ? PositionMapMode::Nodes : PositionMapMode::GpsTrack;
    // The remote is hidden only while the action is checked; FRemote may itself be empty.
    const std::optional<TMapPoint> hidden = HideRemoteAction->isChecked() ? FRemote : std::nullopt;
    const PositionMapContent content = FillPositionMap(*data, m_host->MapRowKeep(), fillMode, hidden);
    Chart1->SetPoints(Series1, ChartPoints(content.series1));
    Chart1->SetPoints(Series3, ChartPoints(content.series3));
    // Both corners widen the caller's bounds, so bounds that already hold points are only ever
    // grown.
    if (!content.bounds.IsEmpty()) {
        bounds.Widen(content.bounds.minX, content.bounds.minY);
        bounds.Widen(content.bounds.maxX, content.bounds.maxY);
    }
    // FSelectedRow is -1 when no grid row is selected.
    if (FSelectedRow >= 0)
        Chart1->SetPoints(Series2, ChartPoints(RowHighlight(*data, FSelectedRow, fillMode)));
}

void TViewLatLongFrm::RefreshChart(int mode)
{
    MapBounds bounds;
    FillChart(mode, bounds);
    Chart1->Redraw();
}

void TViewLatLongFrm::ShrinkAndCenter(QWidget& form, const QRect& from)
{
    // Each side is divided by 1.5 and truncated; for example, 900 x 601 becomes 600 x 400.
    ResizeAroundCentre(form, QSize(int(from.width() / 1.5), int(from.height() / 1.5)), from);
}

void TViewLatLongFrm::ResetSelectionColors()
{
    // Rebuilds Series1 and Series3 with every point in its base colour, which undoes all yellow
    // picks; Series2 is left as it is.
    for (const auto& [series, colour] : {std::pair{Series1, MapColour::Red}, std::pair{Series3, MapColour::Navy}}) {
        std::vector<ChartPoint> points;
        for (int i = 0; i < Chart1->PointCount(series); ++i) {
            points.push_back(Chart1->Point(series, i));
            points.back().colour = ColourOf(colour);
        }
        Chart1->SetPoints(series, std::move(points));
    }
    Chart1->Redraw();
}

void TViewLatLongFrm::HighlightMeasurement(int row)
{
    // Only the 3D view of the nodes mode shows this; the 2D highlight goes through DrawHighlight
    // instead.
    if (FViewMode != 1 || Is2D())
        return;
    const std::optional<std::array<TXYZPoint, 4>> electrodes = RowElectrodes(row);
    // A row the data set does not hold leaves FHighlight and the view unchanged.
    if (!electrodes)
        return;
    FHighlight.assign(electrodes->begin(), electrodes->end());
    Build3DView();
}

std::optional<std::array<TXYZPoint, 4>> TViewLatLongFrm::RowElectrodes(int row) const
{
    const TKytral* data = m_host ? m_host->MapData() : nullptr;
    const TQuintMesure* record = data ? data->Record(row) : nullptr;
    if (!record)
        return std::nullopt;
    return ElectrodePositions(*record);
}

void TViewLatLongFrm::Build3DView()
{
    const TKytral* data = m_host ? m_host->MapData() : nullptr;
    const std::optional<TMapPoint> hidden = HideRemoteAction->isChecked() ? FRemote : std::nullopt;
    // Without data, an empty model still goes through Show3DModel, so the view is emptied.
    Show3DModel(data ? BuildScatter3DModel(*data, m_host->MapRowKeep(), FSelection3D, FHighlight, hidden)
                     : Scatter3DModel{});
    m_stale = false;
}

void TViewLatLongFrm::Show3DModel(Scatter3DModel model)
{
    // Read before Reset, which would otherwise lose the user's angles and zoom; the zoom is
    // rounded, so 1.6 becomes 2.
    const float rotation = Pe3do1->ViewRotation();
    const float height = Pe3do1->ViewHeight();
    const float zoom = std::round(Pe3do1->Zoom());
    Pe3do1->Reset();
    Pe3do1->SetViewAngles(rotation, height);
    Pe3do1->SetZoom(zoom);
    Pe3do1->SetAxisTitles(QStringLiteral("X Spacing"), QStringLiteral("Z Spacing"), QStringLiteral("Y Spacing"));
    // Stored before the series are added, because click lookups index m_model3D.subsets by series
    // and point.
    m_model3D = std::move(model);
    AddSubsets(*Pe3do1, m_model3D);
    // The ranges are passed in x, z, y order to match the axis swap in ViewPosition.
    Pe3do1->SetCubicRanges(ViewRange(m_model3D.x), ViewRange(m_model3D.z), ViewRange(m_model3D.y));
}

bool TViewLatLongFrm::ShowSelectedRow(int row)
{
    // While the form is hidden, the row is not stored, and true is still returned.
    if (!isVisible())
        return true;
    // A negative row returns false and leaves FSelectedRow and the highlight as they were.
    if (row < 0)
        return false;
    FSelectedRow = row;
    // The old highlight goes before either view draws the new one.
    Chart1->SetPoints(Series2, {});
    if (FViewMode == 1 && !Is2D()) {
        HighlightMeasurement(row);
        return true;
    }
    DrawHighlight(row);
    return true;
}

void TViewLatLongFrm::DrawHighlight(int row)
{
    // Redraws even without data, so the cleared highlight disappears.
    if (TKytral* data = m_host ? m_host->MapData() : nullptr)
        Chart1->SetPoints(Series2, ChartPoints(RowHighlight(*data, row, Mode())));
    Chart1->Redraw();
}

void TViewLatLongFrm::showEvent(QShowEvent* event)
{
    // The form's state is set up before Qt shows the widget.
    FormShow();
    QWidget::showEvent(event);
}

void TViewLatLongFrm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TViewLatLongFrm::closeEvent(QCloseEvent* event)
{
    // Only the remote is dropped here; the next FormShow resets the rest through
    // ForgetShowingState.
    FRemote.reset();
    QWidget::closeEvent(event);
}

bool TViewLatLongFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Chart1->Surface()) {
        // The press saves its modifiers for the pointClicked handler, and the release ends the
        // picks through Chart1MouseUp.
        if (event->type() == QEvent::MouseButtonPress)
            m_pressModifiers = static_cast<QMouseEvent*>(event)->modifiers();
        else if (event->type() == QEvent::MouseButtonRelease)
            GuardedSlot(m_ui, [this, event] { Chart1MouseUp(static_cast<QMouseEvent*>(event)->modifiers()); })();
    }
    // Every event still goes on to the chart's own handling.
    return QWidget::eventFilter(watched, event);
}

void TViewLatLongFrm::ForgetShowingState()
{
    FRemote.reset();
    FSelection2D.clear();
    FSelection3D.clear();
    FHighlight.clear();
    HideRemoteAction->setChecked(false);
    // Disabled because there is no remote left to hide; a new remote enables it again.
    HideRemoteAction->setEnabled(false);
}

void TViewLatLongFrm::DataSetReplaced()
{
    ForgetShowingState();
    // The remote being defined was one of the old data set's electrodes.
    if (SplitView1->isVisible())
        DefineRemoteExecute();
    // The grid's rows are those of the new data set, and none is selected.
    FSelectedRow = -1;
    m_replaced = true;
    m_stale = true;
    // All three series are emptied, the highlight included.
    for (const int series : {Series1, Series2, Series3})
        Chart1->SetPoints(series, {});
    Chart1->Redraw();
    // In 3D, an empty model empties the view.
    if (!Is2D())
        Show3DModel({});
}

void TViewLatLongFrm::FollowData()
{
    // A hidden form keeps m_stale set, so the redraw waits until FollowData is called while the
    // form is shown.
    if (!m_stale || !isVisible())
        return;
    // The picked electrodes may have moved or gone.
    FSelection2D.clear();
    FSelection3D.clear();
    if (!Is2D()) {
        const std::optional<std::array<TXYZPoint, 4>> selected = RowElectrodes(FSelectedRow);
        // The highlight is read again from the selected row, and it becomes empty if the row is
        // gone.
        FHighlight = selected ? std::vector<TXYZPoint>(selected->begin(), selected->end()) : std::vector<TXYZPoint>{};
        Build3DView();
        return;
    }
    // The series are refilled without touching the axes, so the user's zoom stays.
    if (m_userZoomed && !m_replaced) {
        RefreshChart(FViewMode);
        return;
    }
    // Fits the axes afresh, as Unzoom does, and clears m_userZoomed and m_replaced.
    SetViewMode(FViewMode);
    FormResize();
}

void TViewLatLongFrm::FormShow()
{
    ForgetShowingState();
    // Unzoom acts only on the 2D chart, so it is hidden in 3D.
    UnzoomButton->show();
    if (!Is2D()) {
        UnzoomButton->hide();
        PageControl1->setCurrentWidget(TabSheet2);
        Build3DView();
    }
}

void TViewLatLongFrm::FormResize()
{
    const Chart::Range x = Chart1->AxisRange(Chart::Axis::X);
    const Chart::Range y = Chart1->AxisRange(Chart::Axis::Y);
    // The current ranges and the window size go to PositionMapResize, which returns the axis
    // ranges and the chart's size.
    const TMapLayout layout = PositionMapResize({x.lower, x.upper, y.lower, y.upper}, width(), height(),
                                                Panel1->height(), CoordinatesLabel->height());
    Chart1->SetAxisRange(Chart::Axis::X, layout.ranges.xLower, layout.ranges.xUpper);
    Chart1->SetAxisRange(Chart::Axis::Y, layout.ranges.yLower, layout.ranges.yUpper);
    // At least 1 x 1, for when the window is smaller than its panels.
    Chart1->setGeometry(0, 0, std::max(layout.width, 1), std::max(layout.height, 1));
    Chart1->Redraw();
}

void TViewLatLongFrm::UnzoomButtonClick()
{
    // SetViewMode refits the axes to the data and clears the zoom flag.
    SetViewMode(FViewMode);
    FormResize();
}

void TViewLatLongFrm::RadioGroup1Click()
{
    // In 3D, the view is rebuilt with the current picks and highlight; back in 2D, the chart is
    // refilled and refitted.
    if (!Is2D()) {
        PageControl1->setCurrentWidget(TabSheet2);
        UnzoomButton->hide();
        Build3DView();
        return;
    }
    PageControl1->setCurrentWidget(TabSheet1);
    UnzoomButton->show();
    SetViewMode(FViewMode);
    FormResize();
}

void TViewLatLongFrm::Chart1ClickSeries(int series, int index, Qt::KeyboardModifiers modifiers)
{
    const ChartPoint& point = Chart1->Point(series, index);
    // Two decimals each, for example x 12.5 and y 6.7 as "12.50 / 6.70" with a point as decimal
    // separator.
    CoordinatesLabel->setText(TwoDecimals(point.x) + QStringLiteral(" / ") + TwoDecimals(point.y));
    FClickedX = point.x;
    FClickedY = point.y;
    if (FViewMode != 1)
        return;
    // Narrowed to float; picks are matched with SameMapPoint, not exact equality.
    const TMapPoint clicked{float(point.x), float(point.y)};
    // While the remote panel is open, any click sets the remote, with or without a modifier.
    if (SplitView1->isVisible()) {
        FRemote = clicked;
        StaticText2->setText(QStringLiteral("The new remote is : ") + CoordinatesLabel->text());
        HideRemoteAction->setEnabled(true);
        OkButton->show();
    }
    EditCoordsButton->show();
    // Without Alt or Ctrl the click only shows coordinates; the release then ends the picks in
    // Chart1MouseUp.
    if (!PicksPoint(modifiers))
        return;
    const auto found = std::find_if(FSelection2D.begin(), FSelection2D.end(),
                                    [&](const TMapPoint& p) { return SameMapPoint(p, clicked); });
    // Picking a point a second time unpicks it and restores its series colour.
    if (found != FSelection2D.end()) {
        FSelection2D.erase(found);
        Chart1->SetPointColour(series, index, SeriesColour(series));
    } else {
        FSelection2D.push_back(clicked);
        Chart1->SetPointColour(series, index, ColourOf(MapColour::Yellow));
    }
}

void TViewLatLongFrm::Chart1MouseUp(Qt::KeyboardModifiers modifiers)
{
    // A release without Alt or Ctrl in mode 1 ends every 2D pick and recolours the points.
    if (FViewMode != 1 || PicksPoint(modifiers) || FSelection2D.empty())
        return;
    FSelection2D.clear();
    ResetSelectionColors();
}

void TViewLatLongFrm::Pe3do1DataHotSpot(int subset, int point, Qt::KeyboardModifiers modifiers)
{
    // Indices come from the 3D view and are checked against the stored model.
    if (subset < 0 || subset >= Scatter3DModel::SubsetCount)
        return;
    const std::vector<TXYZPoint>& points = m_model3D.subsets[std::size_t(subset)];
    if (point < 0 || std::size_t(point) >= points.size())
        return;
    const TXYZPoint clicked = points[std::size_t(point)];
    CoordinatesLabel->setText(TwoDecimals(clicked.x) + QStringLiteral(" / ") + TwoDecimals(clicked.y) +
                              QStringLiteral(" / ") + TwoDecimals(clicked.z));
    // X and Y take the view's across and upward axes; EditCoordinateExecute passes FClickedX,
    // FClickedZ, FClickedY, which gives back survey x, y, z.
    FClickedX = clicked.x;
    FClickedY = clicked.z;
    FClickedZ = clicked.y;
    if (FViewMode != 1)
        return;
    if (SplitView1->isVisible()) {
        // The remote takes the survey x and y, and the height is dropped.
        FRemote = TMapPoint{float(clicked.x), float(clicked.y)};
        StaticText2->setText(QStringLiteral("The new remote is : ") + TwoDecimals(clicked.x) + QStringLiteral(" / ") +
                             TwoDecimals(clicked.y));
        HideRemoteAction->setEnabled(true);
        OkButton->show();
    }
    EditCoordsButton->show();
    if (!PicksPoint(modifiers))
        return;
    // Matched by exact equality, unlike the 2D picks.
    const auto found = std::find(FSelection3D.begin(), FSelection3D.end(), clicked);
    if (found != FSelection3D.end())
        FSelection3D.erase(found);
    else
        FSelection3D.push_back(clicked);
    // Rebuilt so the change in picks shows in the view.
    Build3DView();
}

void TViewLatLongFrm::Pe3do1MouseUp(Qt::KeyboardModifiers modifiers)
{
    // Unlike the 2D handler, this does not check the mode; a release without a modifier ends the
    // picks.
    if (PicksPoint(modifiers) || FSelection3D.empty())
        return;
    FSelection3D.clear();
    Build3DView();
}

void TViewLatLongFrm::EditCoordinateExecute()
{
    if (!m_host)
        return;
    if (!Is2D()) {
        m_host->ReplaceNodeSpacing(FClickedX, FClickedZ, FClickedY, true, true);
        Build3DView();
        return;
    }
    // In 2D there is no height, so 0 is passed for it.
    m_host->ReplaceNodeSpacing(FClickedX, FClickedY, 0, true, false);
    SetViewMode(FViewMode);
    FormResize();
}

void TViewLatLongFrm::DefineRemoteExecute()
{
    // A second call closes the panel and puts the button's text back.
    if (SplitView1->isVisible()) {
        SplitView1->hide();
        DefineRemote->setText(kDefineRemote);
        return;
    }
    if (!FRemote) {
        StaticText1->setText(QStringLiteral("Select point on the graph for define remote."));
    } else {
        const NumberSeparators regional = NumberSeparators::Regional();
        StaticText1->setText(QStringLiteral("The actual remote is : ") + FloatToText(FRemote->x, regional) +
                             QStringLiteral(" / ") + FloatToText(FRemote->y, regional) +
                             QStringLiteral(". For change it select point on the graph."));
    }
    StaticText2->clear();
    OkButton->hide();
    SplitView1->show();
    DefineRemote->setText(QStringLiteral("Cancel define remote"));
}

void TViewLatLongFrm::OkButtonClick()
{
    SplitView1->hide();
    // setChecked does not emit triggered, so the handler is called directly.
    HideRemoteAction->setChecked(true);
    HideRemoteActionExecute();
    DefineRemote->setText(kDefineRemote);
}

void TViewLatLongFrm::HideRemoteActionExecute()
{
    // The action is disabled until a remote exists, so this message shows only when it is reached
    // some other way.
    if (!FRemote) {
        m_ui.ShowMessage(QStringLiteral("Remote not define"));
        return;
    }
    // In 2D the axes are refitted, which discards a zoom.
    if (Is2D())
        SetViewMode(FViewMode);
    else
        Build3DView();
    FormResize();
}

void TViewLatLongFrm::RedrawMap()
{
    // In 2D, the chart is refilled but the axes are kept.
    if (Is2D())
        RefreshChart(FViewMode);
    else
        Build3DView();
}

void TViewLatLongFrm::MergeElectrodeAutoActionExecute()
{
    if (!m_host)
        return;
    int metres = 0;
    // false when the dialog is left without a distance; otherwise metres holds it.
    if (!m_mergeDistance->Execute(metres))
        return;
    const bool merged = m_host->EditElectrodes([metres](TKytral& data, const TRowKeepList& rows,
                                                        ProgressReporter& progress) {
        return data.MergeElectrodesAuto(rows, metres, progress);
    });
    // The map is redrawn only when EditElectrodes reports that the merge happened.
    if (merged)
        RedrawMap();
}

void TViewLatLongFrm::MergeElectrodeButtonClick()
{
    if (FViewMode != 1 || !m_host)
        return;
    const bool twoD = Is2D();
    // The count is taken from the picks of the view that is shown.
    if ((twoD ? FSelection2D.size() : FSelection3D.size()) < 2) {
        m_ui.ShowMessage(QStringLiteral("You must select at least 2 electrodes on the graph (Alt + left click on "
                                        "an electrode) to merge them"));
        return;
    }
    if (twoD) {
        // The lambda works on a copy of the picks; the picks are cleared afterwards, whatever
        // EditElectrodes returns.
        m_host->EditElectrodes([selection = FSelection2D](TKytral& data, const TRowKeepList& rows, ProgressReporter&) {
            data.MergeElectrodes2D(rows, selection);
            return true;
        });
        FSelection2D.clear();
    } else {
        m_host->EditElectrodes([selection = FSelection3D](TKytral& data, const TRowKeepList& rows, ProgressReporter&) {
            data.MergeElectrodes3D(rows, selection);
            return true;
        });
        FSelection3D.clear();
    }
    RedrawMap();
}
