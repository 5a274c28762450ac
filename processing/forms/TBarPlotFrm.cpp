/*
 * Shows a histogram in a Chart, with a Min and a Max vertical line and a text box for each.
 * fillGraph counts the values through BarPlotModel and sets the bars, while SetMin and SetMax set
 * a bound, its box and its line together. Typing in a box, or picking a line with a left click and
 * then left-clicking a new place, moves only the line on screen. The bounds FMin and FMax change
 * only through SetMin, SetMax or ReadMinMaxEdits. A right click drops the pick.
 */
#include "processing/forms/TBarPlotFrm.h"

#include "platform/NumberFormat.h"
#include "platform/forms/Chart.h"
#include "processing/forms/NumberKeyFilter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <optional>

namespace {

// These are the bar fill and border colours, then the line colour for an unpicked line and for the
// picked one; ShowLine chooses between the last two.
const QColor BarColour(186, 212, 255);
const QColor BarBorderColour(0, 0, 0);
const QColor LineColour(35, 163, 0);
const QColor PickedLineColour(47, 18, 114);

// Boxes are always written with a point separator, matching the Point separators the readers parse
// with, so a box's text reads back the same in any locale.
QString BoxText(double value)
{
    return FloatToText(value, NumberSeparators::Point());
}

// Each box starts at "0" and gets the Plain number key filter.
QLineEdit* NumberBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(QStringLiteral("0"), parent);
    box->setObjectName(name);
    box->setFixedWidth(121);
    NumberKeyFilter::Install(box, NumberKeyRule::Plain);
    return box;
}

}  // namespace

TBarPlotFrm::TBarPlotFrm(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("BarPlotFrm"));
    resize(385, 289);

    Graph = new Chart(this);
    Graph->setObjectName(QStringLiteral("Graph"));
    // The series handle is kept for SetBars. The lines are added Min first, then Max.
    m_barSeries = Graph->AddBarSeries(BarColour, BarBorderColour);
    Graph->AddVerticalLine(QStringLiteral("Min"), Chart::LabelSide::Right);
    Graph->AddVerticalLine(QStringLiteral("Max"), Chart::LabelSide::Left);

    Panel14 = new QWidget(this);
    Panel14->setObjectName(QStringLiteral("Panel14"));
    Panel14->setFixedHeight(27);
    Label11 = new QLabel(QStringLiteral("Min :"), Panel14);
    MinEdit = NumberBox(Panel14, QStringLiteral("MinEdit"));
    Label10 = new QLabel(QStringLiteral("Max :"), Panel14);
    MaxEdit = NumberBox(Panel14, QStringLiteral("MaxEdit"));
    auto* row = new QHBoxLayout(Panel14);
    row->setContentsMargins(4, 2, 4, 2);
    for (QWidget* control : {static_cast<QWidget*>(Label11), static_cast<QWidget*>(MinEdit),
                             static_cast<QWidget*>(Label10), static_cast<QWidget*>(MaxEdit)})
        row->addWidget(control);
    row->addStretch();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Graph, 1);
    column->addWidget(Panel14);

    // textChanged also fires on setText from code, so every programmatic write to a box moves its
    // line unless the box's signals are blocked.
    connect(MinEdit, &QLineEdit::textChanged, this, &TBarPlotFrm::EditMinChange);
    connect(MaxEdit, &QLineEdit::textChanged, this, &TBarPlotFrm::EditMaxChange);
    // Every mouse button is forwarded here; GraphMouseDown itself acts only on the right button.
    connect(Graph, &Chart::mousePressed, this, [this](const QPointF&, Qt::MouseButton button) { GraphMouseDown(button); });
    connect(Graph, &Chart::verticalLineClicked, this, [this](int line, Qt::MouseButton button) {
        if (button == Qt::LeftButton)
            GraphVertLineAnnotHotSpot(line);
    });
    connect(Graph, &Chart::plotAreaClicked, this, [this](double x, double, Qt::MouseButton button) {
        if (button == Qt::LeftButton)
            GraphGraphHotSpot(x);
    });

    // SetupGraph clears the pick to -1 first, so both lines are then drawn in the unpicked colour.
    SetupGraph();
    DrawMinMaxLines();
}

void TBarPlotFrm::SetupGraph()
{
    Graph->SetAxisAutomaticFromZero(Chart::Axis::Y);
    FSelectedLine = -1;
}

// points is not used: the titles are all this sets.
void TBarPlotFrm::Init(const QString& title, [[maybe_unused]] int points)
{
    Graph->SetTitle(title);
    Graph->SetSubtitle(QString());
    Graph->SetAxisTitle(Chart::Axis::X, QStringLiteral("Value"));
    Graph->SetAxisTitle(Chart::Axis::Y, QStringLiteral("Number data"));
}

void TBarPlotFrm::SetMin(double v)
{
    SetBound(FMin, MinEdit, MinLine, v);
}

void TBarPlotFrm::SetMax(double v)
{
    SetBound(FMax, MaxEdit, MaxLine, v);
}

// Blocking the box's signals stops EditChange from re-parsing the rounded text and moving the line
// away from the exact v. The method ends with a Redraw, so each SetMin or SetMax call repaints.
void TBarPlotFrm::SetBound(double& bound, QLineEdit* box, int line, double v)
{
    bound = v;
    // The line goes to v itself, not to its text's 15 digits.
    const QSignalBlocker blocker(box);
    box->setText(BoxText(v));
    MoveLine(line, v);
    ShowLine(line);
    Redraw();
}

// Both texts are parsed before either bound is set, so a box that throws leaves both bounds
// unchanged.
void TBarPlotFrm::ReadMinMaxEdits()
{
    const NumberSeparators point = NumberSeparators::Point();
    const double a = StrToFloat(MinEdit->text(), point);
    const double b = StrToFloat(MaxEdit->text(), point);
    const auto [lower, upper] = OrderedBounds(a, b);
    SetMin(lower);
    SetMax(upper);
}

// When CountValues fails, the chart keeps its old bars, axis and lines. A successful fill resets
// the X range and the lines, but it does not repaint.
void TBarPlotFrm::fillGraph(const std::vector<float>& values, double lo, double hi)
{
    if (!CountValues(values, lo, hi))
        return;
    const Bars& bars = GetBars();
    Graph->SetBars(m_barSeries, bars.centres, bars.counts, bars.width);
    DrawMinMaxLines();
}

// The X axis takes the model's visible range, and both lines are repositioned at the bounds and
// recoloured.
void TBarPlotFrm::DrawMinMaxLines()
{
    const Range visible = VisibleXRange();
    Graph->SetAxisRange(Chart::Axis::X, visible.lower, visible.upper);
    PlaceLinesAtBounds();
    ShowLine(MinLine);
    ShowLine(MaxLine);
}

// The model is cleared first. SetMin(0) and SetMax(0) then write "0" to both boxes, put both lines
// at 0 and each redraw.
void TBarPlotFrm::Empty()
{
    Forget();
    Graph->SetBars(m_barSeries, {}, {}, 0.0);
    // No value range of a fill is left to show.
    Graph->SetAxisRange(Chart::Axis::X, 0.0, 1.0);
    SetMin(0.0);
    SetMax(0.0);
}

void TBarPlotFrm::Redraw()
{
    Graph->Redraw();
}

void TBarPlotFrm::SavePicture(const QString& fileName)
{
    Graph->SavePng(fileName);
}

// The call acts only on a right click that actually cancelled a pick. Both lines are then redrawn,
// so the one that was picked goes back to the normal colour.
void TBarPlotFrm::GraphMouseDown(Qt::MouseButton button)
{
    if (button != Qt::RightButton || !CancelPick())
        return;
    ShowLine(MinLine);
    ShowLine(MaxLine);
    Redraw();
}

// When PickLine accepts the index, the clicked line is recoloured as picked; the chart is redrawn
// either way.
void TBarPlotFrm::GraphVertLineAnnotHotSpot(int nIndex)
{
    if (PickLine(nIndex))
        ShowLine(nIndex);
    Redraw();
}

// PlacePickedLine gives nothing when no line is picked, and the click is then ignored. Otherwise
// both boxes are rewritten with their signals live, but FMin and FMax stay unchanged until
// ReadMinMaxEdits.
void TBarPlotFrm::GraphGraphHotSpot(double xValue)
{
    const std::optional<int> moved = PlacePickedLine(xValue);
    if (!moved)
        return;
    // The boxes show the lines: their change handlers put the lines at the
    // text's value, which is the position to 15 digits.
    MinEdit->setText(BoxText(LinePosition(MinLine)));
    MaxEdit->setText(BoxText(LinePosition(MaxLine)));
    ShowLine(*moved);
    Redraw();
}

void TBarPlotFrm::EditMinChange()
{
    EditChange(MinEdit, MinLine);
}

void TBarPlotFrm::EditMaxChange()
{
    EditChange(MaxEdit, MaxLine);
}

// Text that does not parse, such as a lone "-" while typing, leaves the line where it is. Only the
// line moves here, never FMin or FMax.
void TBarPlotFrm::EditChange(QLineEdit* box, int line)
{
    const std::optional<double> value = ParseFloat(box->text(), NumberSeparators::Point());
    if (!value)
        return;
    MoveLine(line, *value);
    ShowLine(line);
    Redraw();
}

void TBarPlotFrm::ShowLine(int line)
{
    Graph->SetVerticalLine(line, LinePosition(line), FSelectedLine == line ? PickedLineColour : LineColour);
}
