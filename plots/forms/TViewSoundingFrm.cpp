/*
 * Shows a sounding as a point chart: resistivity on a logarithmic axis at the top, against depth
 * on a reversed axis, with a toolbar for the depth scale, the rejection filter, save, print and
 * quit. The caller picks the content with ShowSingle or ShowMulti, turns a multi sounding into
 * rejection mode with EnterRejectionMode, or empties the window with ClearSounding. m_points holds
 * the shown points sorted by rho, and chart point i of the one series stands for m_points[i].
 * Clicks, Reject, Undo and OK change the marks there and recolour the series. OK then writes the
 * rejected rows into the host's data set and closes the window.
 */
#include "plots/forms/TViewSoundingFrm.h"

#include "common/TKytral.h"
#include "platform/Interaction.h"
#include "platform/NumberFormat.h"
#include "platform/forms/Chart.h"
#include "platform/forms/Cursor.h"
#include "platform/forms/GuardedCommand.h"
#include "platform/forms/QtInteraction.h"
#include "processing/ProcessingFrame.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using Sounding::Mark;

namespace {

// The chart's only series; its point indexes are the indexes of m_points.
constexpr int kSeries = 0;
constexpr double kDotRadius = 2.0;

// The icon comes from the parent's style, so it follows whatever style the window is drawn with.
QToolButton* PictureButton(QWidget* parent, QStyle::StandardPixmap picture, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(picture));
    button->setToolTip(hint);
    return button;
}

}  // namespace

// Set by CreateViewSoundingFrm; the destructor clears it only while it still names that form, so
// destroying an older form leaves a newer one registered.
TViewSoundingFrm* ViewSoundingFrm = nullptr;

std::unique_ptr<QWidget> CreateViewSoundingFrm(Interaction* ui)
{
    auto form = std::make_unique<TViewSoundingFrm>(ui);
    ViewSoundingFrm = form.get();
    return form;
}

// Plain, and any value the switch does not list, comes out black.
QColor TViewSoundingFrm::MarkColour(Mark mark)
{
    switch (mark) {
    case Mark::Kept:
        return QColor(0, 0, 255);
    case Mark::Marked:
        return QColor(255, 0, 0);
    case Mark::Earlier:
        return QColor(255, 0, 255);
    case Mark::Rejected:
        return QColor(192, 192, 192);
    case Mark::Plain:
        break;
    }
    return QColor(0, 0, 0);
}

// m_ownUi exists only when ui is null, and m_ui binds to it. This works because m_ownUi is
// declared before m_ui and so is built first; swapping the two declarations would bind m_ui to an
// empty pointer.
TViewSoundingFrm::TViewSoundingFrm(Interaction* ui)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint),
      m_ownUi(ui ? nullptr : std::make_unique<QtInteraction>(this)),
      m_ui(ui ? *ui : *m_ownUi)
{
    setWindowTitle(QStringLiteral("View Sounding"));
    resize(947, 655);

    Panel1 = new QWidget(this);
    Panel1->setFixedHeight(28);
    CheckBox2 = new QCheckBox(QStringLiteral("Logarithmic axis"), Panel1);
    FilterPanel = new QWidget(Panel1);
    SpeedButton2 = PictureButton(FilterPanel, QStyle::SP_ArrowBack, QStringLiteral("Undo"));
    StaticText1 = new QLabel(QStringLiteral("Level of rejection"), FilterPanel);
    StaticText1->setFrameStyle(QFrame::Box | QFrame::Plain);
    SpeedButton1 = PictureButton(FilterPanel, QStyle::SP_MediaSeekForward, QStringLiteral("Reject"));
    ApplyFilter = new QPushButton(QStringLiteral("OK"), FilterPanel);
    auto* filter = new QHBoxLayout(FilterPanel);
    filter->setContentsMargins(0, 0, 0, 0);
    filter->addWidget(SpeedButton2);
    filter->addWidget(StaticText1);
    filter->addWidget(SpeedButton1);
    filter->addWidget(ApplyFilter);
    m_status = new QLabel(Panel1);
    m_status->setAlignment(Qt::AlignCenter);
    BitBtn2 = new QPushButton(QStringLiteral("Quit"), Panel1);
    BitBtn1 = new QPushButton(QStringLiteral("Save"), Panel1);
    BitBtnPrint = new QPushButton(QStringLiteral(" Print "), Panel1);
    auto* top = new QHBoxLayout(Panel1);
    top->setContentsMargins(4, 0, 4, 0);
    top->addWidget(CheckBox2);
    top->addWidget(FilterPanel);
    top->addWidget(m_status, 1);
    top->addWidget(BitBtn2);
    top->addWidget(BitBtn1);
    top->addWidget(BitBtnPrint);

    Chart1 = new Chart(this);
    Chart1->setCursor(Qt::CrossCursor);
    Chart1->SetLegendVisible(false);
    Chart1->SetXAxisAtTop(true);
    Chart1->SetAxisTitle(Chart::Axis::X, QStringLiteral("Rho (Ohm.m)"));
    Chart1->SetAxisScale(Chart::Axis::X, Chart::Scale::Logarithmic);
    Chart1->SetAxisRange(Chart::Axis::X, 1.0, 100000.0);
    Chart1->SetAxisTitle(Chart::Axis::Y, QStringLiteral("report point (m)"));
    Chart1->SetAxisReversed(Chart::Axis::Y, true);
    Chart1->SetAxisRange(Chart::Axis::Y, 1.0, 10000.0);
    Chart1->AddPointSeries(QString(), PointStyle::Circles);
    Chart1->SetSeriesDotRadius(kSeries, kDotRadius);
    // Disabled, the chart takes no mouse input, so points cannot be clicked until
    // EnterRejectionMode enables it.
    Chart1->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);
    layout->addWidget(Chart1, 1);

    SaveDialog1.defaultExtension = QStringLiteral("bmp");
    SaveDialog1.SetFilter(QStringLiteral("bitmap (.bmp)|*.bmp|PNG picture (.png)|*.png"));
    SaveDialog1.overwritePrompt = true;

    // Every handler is wrapped in GuardedSlot with m_ui, so each one runs through the same guard.
    connect(CheckBox2, &QCheckBox::clicked, this, GuardedSlot(m_ui, [this](bool) { CheckBox2Click(); }));
    connect(Chart1, &Chart::pointClicked, this,
            GuardedSlot(m_ui, [this](int series, int index, Qt::MouseButton, bool) {
                // Clicks on any other series are dropped, so the index given to Chart1ClickSeries
                // is always an index of m_points.
                if (series == kSeries)
                    Chart1ClickSeries(index);
            }));
    connect(SpeedButton1, &QToolButton::clicked, this, GuardedSlot(m_ui, [this](bool) { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, GuardedSlot(m_ui, [this](bool) { SpeedButton2Click(); }));
    connect(ApplyFilter, &QPushButton::clicked, this, GuardedSlot(m_ui, [this](bool) { ApplyFilterClick(); }));
    connect(BitBtn2, &QPushButton::clicked, this, GuardedSlot(m_ui, [this](bool) { Button2Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, GuardedSlot(m_ui, [this](bool) { BitBtn1Click(); }));
    connect(BitBtnPrint, &QPushButton::clicked, this, GuardedSlot(m_ui, [this](bool) { Button1Click(); }));
}

TViewSoundingFrm::~TViewSoundingFrm()
{
    if (ViewSoundingFrm == this)
        ViewSoundingFrm = nullptr;
}

QString TViewSoundingFrm::StatusText() const
{
    return m_status->text();
}

void TViewSoundingFrm::SetStatus(const QString& text)
{
    m_status->setText(text);
}

void TViewSoundingFrm::SetRhoAxis(const AxisLimits& range)
{
    Chart1->SetAxisRange(Chart::Axis::X, range.lower, range.upper);
}

void TViewSoundingFrm::ShowPoints(std::vector<Sounding::Point> points)
{
    // Sorting comes first, so the chart's order and m_points' order stay the same. A point with a
    // negative row gets no label.
    Sounding::SortByRho(points);
    m_points = std::move(points);
    std::vector<ChartPoint> shown;
    shown.reserve(m_points.size());
    for (const Sounding::Point& p : m_points)
        shown.push_back({p.x, p.y, MarkColour(p.mark), p.row >= 0 ? QString::number(p.row) : QString()});
    Chart1->SetPoints(kSeries, std::move(shown));
}

// Keeps the position and label of each chart point and takes only its colour from the mark. It
// needs the series to hold as many points as m_points, which ShowPoints ensures.
void TViewSoundingFrm::RecolourSeries()
{
    // One new set of points and one redraw, rather than a repaint per point.
    std::vector<ChartPoint> shown;
    shown.reserve(m_points.size());
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        ChartPoint p = Chart1->Point(kSeries, int(i));
        p.colour = MarkColour(m_points[i].mark);
        shown.push_back(std::move(p));
    }
    Chart1->SetPoints(kSeries, std::move(shown));
    Chart1->Redraw();
}

void TViewSoundingFrm::ClearSounding()
{
    // The depth scale is not changed here; it stays as CheckBox2 last set it.
    ShowPoints({});
    SetRhoAxis(Sounding::kSingleDefault);
    Chart1->SetAxisRange(Chart::Axis::Y, 0.1, 1000000.0);
    Chart1->UnZoom();
    Chart1->Redraw();
    setWindowTitle(NoRowCaption);
}

void TViewSoundingFrm::DataSetReplaced()
{
    ClearSounding();
    // The status holds the sounding's position, so it is emptied too.
    SetStatus(QString());
}

void TViewSoundingFrm::ShowSingle(std::vector<Sounding::Point> points, const QString& status)
{
    setWindowTitle(NoRowCaption);
    SetStatus(status);
    ShowPoints(std::move(points));
    // The rho range is taken from m_points, so it has to follow ShowPoints. CheckBox2Click then
    // fits the depth axis and redraws.
    SetRhoAxis(Sounding::SingleRhoAxis(m_points));
    CheckBox2Click();
}

void TViewSoundingFrm::ShowMulti(std::vector<Sounding::Point> points)
{
    FilterPanel->hide();
    setWindowTitle(MultiCaption);
    SetStatus(QString());
    ShowPoints(std::move(points));
    SetRhoAxis(Sounding::MultiRhoAxis(m_points));
    CheckBox2Click();
    // This comes after CheckBox2Click, so the chart stays disabled until EnterRejectionMode.
    Chart1->setEnabled(false);
}

void TViewSoundingFrm::EnterRejectionMode(const QString& caption)
{
    // The points are left as they are; only the caption, the filter panel and the chart's clicks
    // change.
    setWindowTitle(caption);
    FilterPanel->show();
    Chart1->setEnabled(true);
}

void TViewSoundingFrm::CheckBox2Click()
{
    const bool logarithmic = CheckBox2->isChecked();
    // The depth range depends on the chosen scale, and is computed from the current points each
    // time the box is clicked.
    const AxisLimits range = Sounding::DepthAxis(m_points, logarithmic);
    // The scale before the range, so a logarithmic axis never holds a bound of 0 or below.
    Chart1->SetAxisScale(Chart::Axis::Y, logarithmic ? Chart::Scale::Logarithmic : Chart::Scale::Linear);
    Chart1->SetAxisRange(Chart::Axis::Y, range.lower, range.upper);
    Chart1->Redraw();
}

std::optional<std::pair<int, int>> TViewSoundingFrm::PointsInRange() const
{
    return Chart1->VisibleIndexRange(kSeries);
}

void TViewSoundingFrm::Chart1ClickSeries(int index)
{
    // An index outside the points is ignored.
    if (index < 0 || std::size_t(index) >= m_points.size())
        return;
    Sounding::Point& p = m_points[std::size_t(index)];
    const NumberSeparators separators = NumberSeparators::Regional();
    // Depth, then rho, each with two decimals and the regional separators. For y = 12.5 and x =
    // 340 this gives "12.50 / 340.00", with the region's decimal sign.
    SetStatus(FormatFloat(u"0.00", p.y, separators) + QStringLiteral(" / ") + FormatFloat(u"0.00", p.x, separators));
    p.mark = Sounding::Clicked(p.mark);
    // Only this point is recoloured; no full redraw is needed.
    Chart1->SetPointColour(kSeries, index, MarkColour(p.mark));
}

void TViewSoundingFrm::SpeedButton1Click()
{
    // The button stays disabled while the step runs, and the wait cursor is scoped so that it is
    // restored before the button comes back.
    SpeedButton1->setEnabled(false);
    {
        WaitCursor hourglass;
        // With no visible points no mark changes, but the series is still recoloured.
        if (const auto range = PointsInRange())
            Sounding::RejectStep(m_points, range->first, range->second);
        RecolourSeries();
    }
    SpeedButton1->setEnabled(true);
}

void TViewSoundingFrm::SpeedButton2Click()
{
    SpeedButton2->setEnabled(false);
    {
        WaitCursor hourglass;
        if (const auto range = PointsInRange())
            Sounding::UndoStep(m_points, range->first, range->second);
        // This is Undo's counterpart to SpeedButton1Click: the same guard and the same visible
        // range.
        RecolourSeries();
    }
    SpeedButton2->setEnabled(true);
}

void TViewSoundingFrm::ApplyFilterClick()
{
    TKytral* data = m_host ? m_host->Data() : nullptr;
    bool rejected = false;
    if (const auto range = PointsInRange()) {
        // Only the points in the visible range can be rejected, so zooming the chart chooses which
        // points OK applies to.
        for (int i = range->first; i <= range->second; ++i) {
            Sounding::Point& p = m_points[std::size_t(i)];
            if (!Sounding::Rejectable(p.mark))
                continue;
            p.mark = Mark::Rejected;
            // The point's mark changes even when there is no data set or no record at its row;
            // only rows with a record are written.
            if (!data || !data->Record(p.row))
                continue;
            data->SetRowKept(p.row, false);
            data->FChanged[std::size_t(p.row)] = true;
            rejected = true;
        }
    }
    RecolourSeries();
    if (m_host) {
        // The rejections are an edit like any command's: in the file image and
        // the grid, and unsaved until the user saves.
        if (rejected)
            TProcessingFrame(*m_host).Commit();
        else
            m_host->RefreshDisplay(false);
    }
    // The window closes whether or not any row was rejected.
    close();
}

void TViewSoundingFrm::Button2Click()
{
    close();
}

void TViewSoundingFrm::BitBtn1Click()
{
    if (SaveDialog1.Execute(m_ui))
        Chart1->saveImage(SaveDialog1.fileName, Chart1->size());
}

void TViewSoundingFrm::Button1Click()
{
    // The printer is used with its default settings; no print dialog is shown here.
    QPrinter printer;
    Chart1->Print(printer);
}
