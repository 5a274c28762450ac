/*
 * Builds the IP decay window: an IP chart with an area series and a line series, an optional
 * normalised chart, and a strip showing M, Dev, Vp and Rho. ShowMeasurement fills everything for
 * one grid row from IpDecay::Build, while ShowNoRow and FormShow empty the window. The Prev, Next
 * and M-to-9999 controls call into the host, which then shows a row again through ShowIpWindows.
 * FCurrentRow is the row those calls act on. m_changingFlags keeps the re-show after an
 * always-on-top change from clearing the content.
 */
#include "plots/forms/TViewIpFrm.h"

#include "platform/NumberFormat.h"
#include "platform/forms/Chart.h"
#include "platform/forms/GuardedCommand.h"
#include "platform/forms/QtInteraction.h"
#include "plots/IpDecay.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QColor LineColour(0, 128, 0);
// The area fill is translucent (alpha 70 of 255).
const QColor AreaColour(0, 125, 0, 70);
const QColor NormalisedColour(0, 0, 160);
constexpr int NormalisedHeight = 200;
// Each axis gets 5% of its span added on both sides.
constexpr double AxisMargin = 0.05;

// Both charts share the time-axis title and have no legend and no rectangle zoom.
void SetUpGraph(Chart& chart, const QString& yTitle)
{
    chart.SetAxisTitle(Chart::Axis::X, QStringLiteral("Time (ms)"));
    chart.SetAxisTitle(Chart::Axis::Y, yTitle);
    chart.SetLegendVisible(false);
    chart.SetRectangleZoom(false);
}

// Makes one point per entry of x, so y needs at least as many entries as x. Where either value is
// not finite, the point is kept with IpDecay::kGap coordinates instead of being dropped, so every
// series stays index-aligned with x.
std::vector<ChartPoint> SeriesPoints(const IpDecay::WindowValues& x, const IpDecay::WindowValues& y,
                                     const QColor& colour)
{
    std::vector<ChartPoint> points;
    for (std::size_t k = 0; k < x.size(); ++k) {
        const bool present = std::isfinite(x[k]) && std::isfinite(y[k]);
        points.push_back({present ? x[k] : IpDecay::kGap, present ? y[k] : IpDecay::kGap, colour, {}});
    }
    return points;
}

// The axes over the points drawn, the value axis always reaching 0 so the
// shaded part below it shows whole.
void FitAxes(Chart& chart, const std::vector<ChartPoint>& points)
{
    // The value range starts at 0..0, so it always includes 0. For example, values 2..8 give 0..8,
    // padded by 0.4 to -0.4..8.4. Points that are not finite are skipped, and if no point is
    // finite the axes keep their ranges.
    double xLow = std::numeric_limits<double>::infinity(), xHigh = -xLow;
    double yLow = 0.0, yHigh = 0.0;
    for (const ChartPoint& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            continue;
        xLow = std::min(xLow, p.x);
        xHigh = std::max(xHigh, p.x);
        yLow = std::min(yLow, p.y);
        yHigh = std::max(yHigh, p.y);
    }
    if (xLow > xHigh)
        return;
    const double xPad = (xHigh - xLow) * AxisMargin;
    const double yPad = (yHigh - yLow) * AxisMargin;
    chart.SetAxisRange(Chart::Axis::X, xLow - xPad, xHigh + xPad);
    chart.SetAxisRange(Chart::Axis::Y, yLow - yPad, yHigh + yPad);
}

QLabel* ValueText(QWidget* parent)
{
    auto* text = new QLabel(parent);
    text->setMinimumWidth(60);
    return text;
}

}  // namespace

TViewIpFrm* ViewIpFrm = nullptr;

std::unique_ptr<QWidget> CreateViewIpFrm(Interaction* ui)
{
    auto form = std::make_unique<TViewIpFrm>(ui);
    ViewIpFrm = form.get();
    return form;
}

// A top-level window that stays on top from the start, matching CheckBox1's initial check.
TViewIpFrm::TViewIpFrm(Interaction* ui)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint),
      m_ownUi(ui ? nullptr : std::make_unique<QtInteraction>(this)),
      m_ui(ui ? *ui : *m_ownUi)
{
    setWindowTitle(QStringLiteral("View Ip"));
    resize(692, 480);

    auto* relativePanel1 = new QWidget(this);
    relativePanel1->setFixedHeight(41);
    prevButton = new QPushButton(QStringLiteral("Prev"), relativePanel1);
    MTo9999 = new QCheckBox(QStringLiteral("M value = 9999"), relativePanel1);
    nextButton = new QPushButton(QStringLiteral("Next"), relativePanel1);
    // Navigation and the M box stay disabled until a row is shown.
    for (QWidget* control : {static_cast<QWidget*>(prevButton), static_cast<QWidget*>(MTo9999),
                             static_cast<QWidget*>(nextButton)})
        control->setEnabled(false);
    auto* top = new QHBoxLayout(relativePanel1);
    top->addStretch(1);
    top->addWidget(prevButton);
    top->addSpacing(15);
    top->addWidget(MTo9999);
    top->addWidget(nextButton);

    IpGraph = new Chart(this);
    SetUpGraph(*IpGraph, QStringLiteral("IP"));
    // kAreaSeries and kLineSeries must match the index each of these calls creates, so their order
    // has to stay as it is.
    IpGraph->AddPointSeries(QString(), PointStyle::Area);
    IpGraph->SetSeriesFill(kAreaSeries, AreaColour);
    IpGraph->AddPointSeries(QString(), PointStyle::Lines);
    IpGraph->SetSeriesPenWidth(kLineSeries, 2);

    NGraph = new Chart(this);
    SetUpGraph(*NGraph, QStringLiteral("N"));
    NGraph->AddPointSeries(QString(), PointStyle::Lines);
    NGraph->SetSeriesPenWidth(kNormalisedSeries, 2);
    NGraph->setFixedHeight(NormalisedHeight);
    // The normalised chart stays hidden until CheckBox2 is ticked.
    NGraph->hide();

    auto* panel1 = new QWidget(this);
    panel1->setFixedHeight(24);
    CheckBox1 = new QCheckBox(QStringLiteral("Always on top"), panel1);
    CheckBox1->setChecked(true);
    MTxt = ValueText(panel1);
    DevTxt = ValueText(panel1);
    VpTxt = ValueText(panel1);
    RhoTxt = ValueText(panel1);
    CheckBox2 = new QCheckBox(QStringLiteral("Show normalized IP"), panel1);
    auto* bottom = new QHBoxLayout(panel1);
    bottom->setContentsMargins(4, 0, 4, 0);
    bottom->addWidget(CheckBox1);
    const std::pair<const char*, QLabel*> texts[] = {{"M :", MTxt}, {"Dev. :", DevTxt}, {"Vp :", VpTxt}, {"Rho :", RhoTxt}};
    for (const auto& [caption, text] : texts) {
        bottom->addWidget(new QLabel(QString::fromLatin1(caption), panel1));
        bottom->addWidget(text);
    }
    bottom->addStretch(1);
    bottom->addWidget(CheckBox2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(relativePanel1);
    layout->addWidget(IpGraph, 1);
    layout->addWidget(NGraph);
    layout->addWidget(panel1);

    connect(CheckBox1, &QCheckBox::clicked, this, GuardedSlot(m_ui, [this](bool) { CheckBox1Click(); }));
    connect(CheckBox2, &QCheckBox::clicked, this, GuardedSlot(m_ui, [this](bool) { CheckBox2Click(); }));
    connect(nextButton, &QPushButton::clicked, this, GuardedSlot(m_ui, [this](bool) { nextButtonClick(); }));
    connect(prevButton, &QPushButton::clicked, this, GuardedSlot(m_ui, [this](bool) { prevButtonClick(); }));
    // Only the user's click edits M: showing a row sets the box without a signal of this kind.
    connect(MTo9999, &QCheckBox::clicked, this, GuardedSlot(m_ui, [this](bool) { MTo9999Click(); }));
}

TViewIpFrm::~TViewIpFrm()
{
    if (ViewIpFrm == this)
        ViewIpFrm = nullptr;
}

void TViewIpFrm::ShowMeasurement(int row, const QString& rowLabel, const TQuintMesure& r)
{
    // Each call records the row that Prev, Next and the M box then act on.
    ++m_fills;
    FCurrentRow = row;
    setWindowTitle(RowCaption + rowLabel);
    // Values use the regional separators, with two decimals for M and Dev and three for Vp and
    // Rho.
    const NumberSeparators separators = NumberSeparators::Regional();
    MTxt->setText(FormatFloat(u"0.00", r.M, separators));
    DevTxt->setText(FormatFloat(u"0.00", r.Dev, separators));
    VpTxt->setText(FormatFloat(u"0.000", r.Vp, separators));
    RhoTxt->setText(FormatFloat(u"0.000", r.Rho, separators));
    // Every fill sets the box, so it never stays checked for a normal row.
    MTo9999->setChecked(r.M == 9999.0f);
    prevButton->setEnabled(true);
    nextButton->setEnabled(true);
    // The M box is enabled only for rows whose Ignored is 0.
    MTo9999->setEnabled(r.Ignored == 0);

    const IpDecay::Curves curves = IpDecay::Build(r);
    std::vector<ChartPoint> line = SeriesPoints(curves.x, curves.decay, LineColour);
    // The IP axes are fitted to the decay line only, so the area series does not widen them.
    FitAxes(*IpGraph, line);
    IpGraph->SetPoints(kAreaSeries, SeriesPoints(curves.x, curves.negative, AreaColour));
    IpGraph->SetPoints(kLineSeries, std::move(line));
    std::vector<ChartPoint> normalised = SeriesPoints(curves.x, curves.normalised, NormalisedColour);
    FitAxes(*NGraph, normalised);
    NGraph->SetPoints(kNormalisedSeries, std::move(normalised));
    IpGraph->Redraw();
    NGraph->Redraw();
}

void TViewIpFrm::ShowNoRow()
{
    // Unlike FormShow, this leaves the charts with their last curves; only the title, values and
    // controls are cleared.
    setWindowTitle(NoRowCaption);
    prevButton->setEnabled(false);
    nextButton->setEnabled(false);
    MTo9999->setEnabled(false);
    for (QLabel* text : {MTxt, DevTxt, VpTxt, RhoTxt})
        text->clear();
    MTo9999->setChecked(false);
}

void TViewIpFrm::ClearCharts()
{
    IpGraph->SetPoints(kAreaSeries, {});
    IpGraph->SetPoints(kLineSeries, {});
    NGraph->SetPoints(kNormalisedSeries, {});
    IpGraph->Redraw();
    NGraph->Redraw();
}

void TViewIpFrm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A show caused by CheckBox1Click's flag change skips FormShow, so the row on screen stays.
    if (!m_changingFlags)
        FormShow();
}

void TViewIpFrm::FormShow()
{
    // Every ordinary show starts empty, with controls disabled and charts and values cleared until
    // ShowMeasurement runs.
    prevButton->setEnabled(false);
    nextButton->setEnabled(false);
    MTo9999->setEnabled(false);
    ClearCharts();
    for (QLabel* text : {MTxt, DevTxt, VpTxt, RhoTxt})
        text->clear();
    MTo9999->setChecked(false);
}

void TViewIpFrm::CheckBox1Click()
{
    const bool wasVisible = isVisible();
    // The flag must be raised before setWindowFlag and lowered after show, so the showEvent from
    // the re-show does not clear the window.
    m_changingFlags = true;
    setWindowFlag(Qt::WindowStaysOnTopHint, CheckBox1->isChecked());
    // A window whose flags change is hidden by Qt; it comes back with its content.
    if (wasVisible)
        show();
    m_changingFlags = false;
}

void TViewIpFrm::CheckBox2Click()
{
    NGraph->setVisible(CheckBox2->isChecked());
}

void TViewIpFrm::Step(int direction)
{
    // Does nothing without a shown row or a host, or when the grid is empty.
    if (!ShowsRow() || !m_host)
        return;
    const int count = m_host->GridRowCount();
    if (count <= 0)
        return;
    const int from = FCurrentRow;
    int to = FCurrentRow + direction;
    // Wraps at both ends: with 10 rows, Next on row 9 goes to row 0, and Prev on row 0 goes to row
    // 9.
    if (to >= count)
        to = 0;
    else if (to < 0)
        to = count - 1;
    // The host moves the grid selection and then shows the target row, which fills this window
    // again.
    m_host->MoveGridSelection(from, to);
    m_host->ShowIpWindows(to);
}

void TViewIpFrm::nextButtonClick()
{
    Step(+1);
}

void TViewIpFrm::prevButtonClick()
{
    Step(-1);
}

void TViewIpFrm::MTo9999Click()
{
    if (!ShowsRow() || !m_host)
        return;
    // Checking writes 9999 into the row's M, and unchecking restores it through the host.
    if (MTo9999->isChecked())
        m_host->SetMValueTo9999(FCurrentRow);
    else
        m_host->RestoreMValue(FCurrentRow);
    // The row is shown again so the values and the box reflect the change.
    m_host->ShowIpWindows(FCurrentRow);
}
