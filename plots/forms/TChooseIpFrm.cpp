/*
 * Shows two measurements side by side, each as its IP decay curve with M, Dev. and Rho, and ends
 * the modal loop with a code naming the one to keep. BuildSide makes one half's widgets and hands
 * them back through a Side. The constructor copies them into the form's members, and
 * SetMeasurements packs them again so that FillSide can fill each half from a record. Choose then
 * runs the dialog. The two Keep buttons and closing end exec with KeepCurrent, KeepCandidate or
 * StopChoosing. ChooseIpFrm names the instance CreateChooseIpFrm made, and the destructor clears
 * it only when it still names this one.
 */
#include "plots/forms/TChooseIpFrm.h"

#include "common/TKytral.h"
#include "platform/NumberFormat.h"
#include "platform/forms/Chart.h"
#include "platform/forms/Cursor.h"
#include "plots/IpDecay.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

const QColor DecayColour(0, 128, 0);

// The widgets of one half. Their Qt parents own them; a Side only points at them.
struct Side {
    Chart* chart;
    QLabel* m;
    QLabel* dev;
    QLabel* rho;
    QPushButton* keep;
};

QWidget* BuildSide(QWidget* parent, Side& side)
{
    auto* panel = new QWidget(parent);
    side.chart = new Chart(panel);
    side.chart->SetAxisTitle(Chart::Axis::X, QStringLiteral("Time (ms)"));
    side.chart->SetAxisTitle(Chart::Axis::Y, QStringLiteral("IP"));
    side.chart->SetLegendVisible(false);
    side.chart->SetRectangleZoom(false);
    // Series 0, which FillSide replaces for each pair.
    side.chart->AddPointSeries(QString(), PointStyle::Lines);
    // The decays are only looked at: no clicks, no zoom.
    side.chart->setEnabled(false);
    auto* values = new QWidget(panel);
    values->setFixedHeight(24);
    auto* row = new QHBoxLayout(values);
    row->setContentsMargins(4, 0, 4, 0);
    side.m = new QLabel(values);
    side.dev = new QLabel(values);
    side.rho = new QLabel(values);
    // Caption and value label pairs in display order; each value label gets at least 50 pixels.
    const std::pair<const char*, QLabel*> texts[] = {{"M :", side.m}, {"Dev. :", side.dev}, {"Rho :", side.rho}};
    for (const auto& [caption, text] : texts) {
        text->setMinimumWidth(50);
        row->addWidget(new QLabel(QString::fromLatin1(caption), values));
        row->addWidget(text);
    }
    row->addStretch(1);
    side.keep = new QPushButton(QStringLiteral("Keep"), panel);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(side.chart, 1);
    column->addWidget(values);
    column->addWidget(side.keep);
    return panel;
}

void FillSide(const Side& side, const TQuintMesure& r)
{
    const NumberSeparators separators = NumberSeparators::Regional();
    side.m->setText(FormatFloat(u"0.00", r.M, separators));
    side.dev->setText(FormatFloat(u"0.00", r.Dev, separators));
    side.rho->setText(FormatFloat(u"0.000", r.Rho, separators));
    const IpDecay::WindowValues ends = IpDecay::WindowEnds(r);
    std::vector<ChartPoint> points;
    // Starting at zero puts 0 inside both ranges. For decays that all lie in 0.2 .. 0.8, the y
    // range runs from -0.04 to 0.84, and x always starts at 0.
    double xHigh = 0.0, yLow = 0.0, yHigh = 0.0;
    for (int k = 0; k < IpDecay::kWindows; ++k) {
        const double x = ends[std::size_t(k)];
        // A window with no finite end is left out of the curve. A finite end with a non-finite
        // value is still plotted but does not widen the y range.
        if (!std::isfinite(x))
            continue;
        points.push_back({x, r.Mi[k], DecayColour, {}});
        xHigh = std::max(xHigh, x);
        if (std::isfinite(r.Mi[k])) {
            yLow = std::min(yLow, double(r.Mi[k]));
            yHigh = std::max(yHigh, double(r.Mi[k]));
        }
    }
    side.chart->SetPoints(0, std::move(points));
    // When no window end is positive, the chart keeps the ranges it had from the previous pair.
    if (xHigh > 0.0) {
        side.chart->SetAxisRange(Chart::Axis::X, 0.0, xHigh * 1.05);
        side.chart->SetAxisRange(Chart::Axis::Y, yLow - (yHigh - yLow) * 0.05, yHigh + (yHigh - yLow) * 0.05);
    }
    side.chart->Redraw();
}

}  // namespace

TChooseIpFrm* ChooseIpFrm = nullptr;

std::unique_ptr<QWidget> CreateChooseIpFrm()
{
    auto form = std::make_unique<TChooseIpFrm>();
    ChooseIpFrm = form.get();
    return form;
}

TChooseIpFrm::TChooseIpFrm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Choose IP"));
    resize(635, 299);
    Side left{}, right{};
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(BuildSide(this, left), 0, 0);
    grid->addWidget(BuildSide(this, right), 0, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    Chart1 = left.chart;
    MTxt = left.m;
    DevTxt = left.dev;
    RhoTxt = left.rho;
    ButtonKeep1 = left.keep;
    Chart2 = right.chart;
    MTxt2 = right.m;
    DevTxt2 = right.dev;
    RhoTxt2 = right.rho;
    ButtonKeep2 = right.keep;
    // done() makes the exec() in Choose return that code.
    connect(ButtonKeep1, &QPushButton::clicked, this, [this] { done(KeepCurrent); });
    connect(ButtonKeep2, &QPushButton::clicked, this, [this] { done(KeepCandidate); });
}

TChooseIpFrm::~TChooseIpFrm()
{
    if (ChooseIpFrm == this)
        ChooseIpFrm = nullptr;
}

void TChooseIpFrm::reject()
{
    // The close box and Escape stop the choosing with the cancel code, not Qt's 0.
    done(StopChoosing);
}

void TChooseIpFrm::SetMeasurements(const TKytral& records, int first, int second)
{
    const TQuintMesure* a = records.Record(first);
    const TQuintMesure* b = records.Record(second);
    // If either row is missing, neither half changes, and Choose still shows the dialog with the
    // previous pair.
    if (!a || !b)
        return;
    FillSide({Chart1, MTxt, DevTxt, RhoTxt, ButtonKeep1}, *a);
    FillSide({Chart2, MTxt2, DevTxt2, RhoTxt2, ButtonKeep2}, *b);
}

int TChooseIpFrm::Choose(const TKytral& data, int currentRow, int candidateRow)
{
    SetMeasurements(data, currentRow, candidateRow);
    // The choice is asked in the middle of a long command: the arrow while it is open.
    ScopedCursor arrow(Qt::ArrowCursor);
    return exec();
}
