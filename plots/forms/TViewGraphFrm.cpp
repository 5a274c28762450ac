/*
 * Builds the column-graph dialog: a chart with one series per level beside a check list with one
 * item per level, the two matched by index. Fill appends a series, a list item and an m_widths
 * entry together, so SeriesCount, the list and the chart stay in step. Showing the window applies
 * the check marks and fits both axes. After that, the list, legend, curves and axes change
 * visibility, pen widths and ranges. m_valueAxisAutomatic decides whether the value axis keeps
 * following the shown curves or keeps a range the user typed.
 */
#include "plots/forms/TViewGraphFrm.h"

#include "platform/Interaction.h"
#include "platform/forms/GuardedCommand.h"
#include "platform/forms/QtInteraction.h"
#include "plots/forms/TAxisMinMaxFrm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace {

// Red comes from the low byte, green from the next and blue from the third, and the top byte is
// ignored; for example, 0x0000FF gives pure red.
QColor CurveColour(uint32_t colour)
{
    return QColor(int(colour & 0xFFu), int(colour >> 8 & 0xFFu), int(colour >> 16 & 0xFFu));
}

const QString BottomTitle = QStringLiteral(" midle point (spa.1 ... spa. 4)");

}  // namespace

// Set by CreateViewGraphFrm, and cleared by the destructor only while it still points at that
// window.
TViewGraphFrm* ViewGraphFrm = nullptr;

std::unique_ptr<QWidget> CreateViewGraphFrm(Interaction* ui)
{
    auto form = std::make_unique<TViewGraphFrm>(nullptr, ui);
    ViewGraphFrm = form.get();
    return form;
}

TViewGraphFrm::TViewGraphFrm(QWidget* owner, Interaction* ui)
    : QDialog(owner),
      m_ownUi(ui ? nullptr : std::make_unique<QtInteraction>(this)),
      m_ui(ui ? *ui : *m_ownUi)
{
    setWindowTitle(QStringLiteral("View"));
    resize(1031, 736);

    Chart1 = new Chart(this);
    Chart1->setCursor(Qt::CrossCursor);
    Chart1->setToolTip(QStringLiteral("Click on axis to  modify them, click on curve to display values, "));
    m_xTitle = BottomTitle;
    m_yTitle = QStringLiteral("Rho value");
    Chart1->SetAxisTitle(Chart::Axis::X, m_xTitle);
    Chart1->SetAxisTitle(Chart::Axis::Y, m_yTitle);
    Chart1->SetLegendVisible(true);
    Chart1->SetLegendMaxRows(64);

    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setToolTip(QStringLiteral("select level or double-click on leve to modify curve tickness"));
    BitBtnPrint = new QPushButton(QStringLiteral(" Print "), this);
    BitBtn1 = new QPushButton(QStringLiteral("Save as bmp"), this);
    Label1 = new QLabel(HintText, this);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(QStringLiteral("background: palette(tooltip-base); color: palette(tooltip-text);"));

    auto* panel1 = new QWidget(this);
    panel1->setFixedWidth(97);
    auto* column = new QVBoxLayout(panel1);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(CheckListBox1, 1);
    column->addWidget(BitBtnPrint);
    column->addWidget(BitBtn1);
    auto* top = new QHBoxLayout;
    top->addWidget(panel1);
    top->addWidget(Chart1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(Label1);

    SaveDialog1.defaultExtension = QStringLiteral("bmp");
    SaveDialog1.SetFilter(QStringLiteral("bitmap (.bmp)|*.bmp|PNG picture (.png)|*.png"));
    SaveDialog1.overwritePrompt = true;

    // m_updatingList is raised while Fill adds and checks items, so the itemChanged signals from
    // filling do not run the check handler.
    connect(CheckListBox1, &QListWidget::itemChanged, this, GuardedSlot(m_ui, [this](QListWidgetItem*) {
                if (!m_updatingList)
                    CheckListBox1ClickCheck();
            }));
    connect(CheckListBox1, &QListWidget::itemDoubleClicked, this,
            GuardedSlot(m_ui, [this](QListWidgetItem*) { CheckListBox1DblClick(); }));
    connect(Chart1, &Chart::pointClicked, this,
            GuardedSlot(m_ui, [this](int series, int index, Qt::MouseButton button, bool doubleClick) {
                Chart1ClickSeries(series, index, button, doubleClick);
            }));
    connect(Chart1, &Chart::mousePressed, this,
            GuardedSlot(m_ui, [this](const QPointF&, Qt::MouseButton) { Chart1MouseDown(); }));
    connect(Chart1, &Chart::legendClicked, this,
            GuardedSlot(m_ui, [this](int, Qt::MouseButton) { Chart1ClickLegend(); }));
    connect(Chart1, &Chart::axisClicked, this,
            GuardedSlot(m_ui, [this](Chart::Axis axis, Qt::MouseButton) { Chart1ClickAxis(axis); }));
    connect(BitBtnPrint, &QPushButton::clicked, this, GuardedSlot(m_ui, [this](bool) { BitBtnPrintClick(); }));
    connect(BitBtn1, &QPushButton::clicked, this, GuardedSlot(m_ui, [this](bool) { BitBtn1Click(); }));
}

TViewGraphFrm::~TViewGraphFrm()
{
    if (ViewGraphFrm == this)
        ViewGraphFrm = nullptr;
}

// Series, list items and widths are appended in the same order, so index i means the same level in
// all three.
void TViewGraphFrm::Fill(const ColumnGraphData& graph, const QString& valueCaption)
{
    m_updatingList = true;
    m_yTitle = valueCaption;
    // A circles graph has no position-axis title.
    m_xTitle = graph.circles ? QString() : BottomTitle;
    Chart1->SetAxisTitle(Chart::Axis::Y, m_yTitle);
    Chart1->SetAxisTitle(Chart::Axis::X, m_xTitle);
    for (const ColumnGraphLevel& level : graph.levels) {
        const int series = Chart1->AddPointSeries(level.title, graph.circles ? PointStyle::Circles : PointStyle::Lines);
        const QColor colour = CurveColour(level.colour);
        std::vector<ChartPoint> points;
        points.reserve(level.points.size());
        for (const ColumnGraphPoint& p : level.points)
            points.push_back({p.x, p.y, colour, p.label});
        Chart1->SetPoints(series, std::move(points));
        m_widths.push_back(1);
        auto* item = new QListWidgetItem(level.title, CheckListBox1);
        const bool hasPoints = !level.points.empty();
        // A level without points gets an item that is unchecked and not enabled, so the user
        // cannot check it and its empty curve stays hidden.
        item->setFlags(hasPoints ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable
                                 : Qt::ItemIsUserCheckable);
        item->setCheckState(hasPoints ? Qt::Checked : Qt::Unchecked);
    }
    m_updatingList = false;
}

void TViewGraphFrm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TViewGraphFrm::FormShow()
{
    // Visibility is taken from the check marks, so the chart shows only what the list shows.
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        Chart1->SetSeriesVisible(i, CheckListBox1->item(i)->checkState() == Qt::Checked);
        Chart1->SetSeriesCursor(i, Qt::PointingHandCursor);
    }
    // The position axis is fitted over all series, and the value axis only over the visible ones.
    FitPositionAxis();
    FitValueAxis();
    Chart1->Redraw();
}

void TViewGraphFrm::FitPositionAxis()
{
    // The bounds start at +inf and -inf, and any point narrows them. If no series has points,
    // lower stays above upper and the axis keeps its range.
    double lower = std::numeric_limits<double>::infinity();
    double upper = -lower;
    for (int s = 0; s < SeriesCount(); ++s) {
        for (int i = 0; i < Chart1->PointCount(s); ++i) {
            lower = std::min(lower, Chart1->Point(s, i).x);
            upper = std::max(upper, Chart1->Point(s, i).x);
        }
    }
    if (lower <= upper)
        Chart1->SetAxisRange(Chart::Axis::X, lower, upper);
}

void TViewGraphFrm::FitValueAxis()
{
    double lower = std::numeric_limits<double>::infinity();
    double upper = -lower;
    for (int s = 0; s < SeriesCount(); ++s) {
        if (!Chart1->SeriesVisible(s))
            continue;
        for (int i = 0; i < Chart1->PointCount(s); ++i) {
            lower = std::min(lower, Chart1->Point(s, i).y);
            upper = std::max(upper, Chart1->Point(s, i).y);
        }
    }
    if (lower > upper)
        return;
    // A flat set, such as values that are all 5, gets FlatAxisRange's span around 5 rather than a
    // zero-wide axis.
    if (lower == upper) {
        const AxisLimits flat = FlatAxisRange(lower);
        lower = flat.lower;
        upper = flat.upper;
    }
    Chart1->SetAxisRange(Chart::Axis::Y, lower, upper);
}

void TViewGraphFrm::SetWidth(int series, int width)
{
    // m_widths keeps each width, so PenWidth can step it without asking the chart.
    m_widths[std::size_t(series)] = width;
    Chart1->SetSeriesPenWidth(series, width);
}

void TViewGraphFrm::CheckListBox1ClickCheck()
{
    // Only the curves whose box changed are touched: each one shown or hidden
    // repaints its own layer, and a full redraw is left for a new value range.
    bool changed = false;
    for (int i = 0; i < CheckListBox1->count() && i < SeriesCount(); ++i) {
        const bool checked = CheckListBox1->item(i)->checkState() == Qt::Checked;
        // Unchecking a curve resets a thickened pen to 1, so the curve comes back at normal width
        // when it is checked again.
        if (!checked && PenWidth(i) != 1)
            SetWidth(i, 1);
        if (Chart1->SeriesVisible(i) != checked) {
            Chart1->SetSeriesVisible(i, checked);
            changed = true;
        }
    }
    // The value axis is refitted only while it is automatic, and the chart redraws only when the
    // fitted range moved. For example, hiding a curve that held neither the minimum nor the
    // maximum leaves the range unchanged and skips the redraw.
    if (changed && m_valueAxisAutomatic) {
        const Chart::Range before = Chart1->AxisRange(Chart::Axis::Y);
        FitValueAxis();
        const Chart::Range after = Chart1->AxisRange(Chart::Axis::Y);
        if (before.lower != after.lower || before.upper != after.upper)
            Chart1->Redraw();
    }
}

void TViewGraphFrm::CheckListBox1DblClick()
{
    // With no current row, or a row past the last curve, nothing changes.
    const int selected = CheckListBox1->currentRow();
    if (selected < 0 || selected >= SeriesCount())
        return;
    // The chosen curve grows one step thicker only if it is shown, and every other curve goes back
    // to 1, so at most one curve stands out.
    for (int i = 0; i < SeriesCount(); ++i) {
        if (i != selected)
            SetWidth(i, 1);
        else if (Chart1->SeriesVisible(i))
            SetWidth(i, PenWidth(i) + 1);
    }
    Chart1->Redraw();
}

void TViewGraphFrm::Chart1ClickSeries(int series, int index, Qt::MouseButton button, bool doubleClick)
{
    if (series < 0 || series >= SeriesCount())
        return;
    // A double click or right click thickens the clicked curve by one, and a plain left click
    // resets it to 1. The label then shows the level's list text followed by the clicked point's
    // label.
    SetWidth(series, doubleClick || button == Qt::RightButton ? PenWidth(series) + 1 : 1);
    Label1->setText(CheckListBox1->item(series)->text() + QStringLiteral(" >>>>  Spacing 1..4 : ") +
                    Chart1->Point(series, index).label);
    Chart1->Redraw();
}

void TViewGraphFrm::Chart1MouseDown()
{
    Label1->setText(HintText);
}

void TViewGraphFrm::Chart1ClickLegend()
{
    // Every curve gets the current FPenWidth, which then steps so that successive legend clicks
    // give widths 2, 3, 1, 2, and so on.
    for (int i = 0; i < SeriesCount(); ++i)
        SetWidth(i, FPenWidth);
    FPenWidth = FPenWidth == 3 ? 1 : FPenWidth + 1;
    Chart1->Redraw();
}

void TViewGraphFrm::Chart1ClickAxis(Chart::Axis axis)
{
    const Chart::Range range = Chart1->AxisRange(axis);
    TAxisMinMaxFrm dialog(this);
    // The dialog starts at the axis's current range and is titled with that axis's title.
    dialog.SetRange(range.lower, range.upper);
    dialog.setWindowTitle(axis == Chart::Axis::X ? m_xTitle : m_yTitle);
    dialog.exec();
    const std::optional<float> minimum = TAxisMinMaxFrm::ParseBound(dialog.MinValue->text());
    const std::optional<float> maximum = TAxisMinMaxFrm::ParseBound(dialog.MaxValue->text());
    // Both boxes must parse as numbers; otherwise a warning is shown and the axis keeps its range.
    if (!minimum || !maximum) {
        m_ui.Message({QStringLiteral("The axis range needs a number in each box; the axis keeps its range."),
                      ProgramTitle(), MessageIcon::Warning});
        return;
    }
    Chart1->SetAxisRange(axis, *minimum, *maximum);
    // A hand-set value axis stops the automatic refits that check-list changes would otherwise do.
    if (axis == Chart::Axis::Y)
        m_valueAxisAutomatic = false;
    Chart1->Redraw();
}

void TViewGraphFrm::BitBtnPrintClick()
{
    // The chart prints with the printer's default settings, without a print dialog.
    QPrinter printer;
    Chart1->Print(printer);
}

void TViewGraphFrm::BitBtn1Click()
{
    if (SaveDialog1.Execute(m_ui))
        Chart1->saveImage(SaveDialog1.fileName, Chart1->size());
}
