/*
 * Sets up a read-only, whole-row table view over TMeasurementGridModel and routes its mouse
 * clicks. SetGridModel must come before any width work, because WidthKey and RowNumberWidth read
 * the model without a null check. Column widths are applied on every model reset. Widths the user
 * drags are remembered per data column in m_userWidths and win over computed ones. Clicks in the
 * keep zone pass through m_gate, which is timed by m_clock, before keepMarkClicked is emitted.
 */
#include "mainwindow/forms/MeasurementGrid.h"

#include "mainwindow/forms/MeasurementGridModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <algorithm>

namespace {

int64_t SteadyMs()
{
    // The static timer starts on the first call, so values count from first use. Only differences
    // between calls matter to the click gate.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

}  // namespace

// m_clock defaults to the steady clock; SetClock can replace it.
TMeasurementGrid::TMeasurementGrid(QWidget* parent) : QTableView(parent), m_clock(SteadyMs)
{
    setObjectName(QStringLiteral("TabMesureCLstView"));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    // Uniform fixed rows: 64000 of them cost nothing to lay out.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Only drags by the user reach m_userWidths: m_applyingWidths is set while ApplyColumnWidths
    // calls setColumnWidth, so those programmatic resizes are not stored as user choices.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (!m_applyingWidths && m_model)
            m_userWidths[WidthKey(column)] = width;
    });
}

void TMeasurementGrid::SetGridModel(TMeasurementGridModel* model)
{
    m_model = model;
    setModel(model);
    connect(model, &QAbstractItemModel::modelReset, this, &TMeasurementGrid::ApplyColumnWidths);
    ApplyColumnWidths();
}

int TMeasurementGrid::WidthKey(int viewColumn) const
{
    // Keying by data column rather than view column keeps a user width with its column when
    // SetupColumns shows a different set of columns.
    return viewColumn == 0 ? -1 : m_model->DataColumn(viewColumn);
}

int TMeasurementGrid::RowNumberWidth() const
{
    // Record numbers count from 1 to the row count; digits are of one width.
    const int digits = int(QString::number(std::max(1, m_model->rowCount())).size());
    // Example: 64000 rows give "64000", five digits. An empty model still counts one digit.
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    const int mark = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 2 * margin;
    // The result is the keep zone (at least 18 px, or the indicator plus margins when wider), plus
    // the width of that many zeros, plus margins on both sides.
    return std::max(kKeepZoneWidth, mark) + fontMetrics().horizontalAdvance(QString(digits, QLatin1Char('0'))) + 2 * margin;
}

void TMeasurementGrid::ApplyColumnWidths()
{
    if (!m_model)
        return;
    m_applyingWidths = true;
    // The widths were chosen for a smaller font: a caption that does not fit
    // widens its column so that it can be read.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const auto user = m_userWidths.find(WidthKey(c));
        // The model's width is a floor, and a wider caption raises it.
        int width = std::max(m_model->ViewColumnWidth(c), horizontalHeader()->sectionSizeHint(c));
        if (c == 0)
            width = std::max(width, RowNumberWidth());
        // A stored user width is used as is, even when it is narrower than the caption or the row
        // numbers.
        setColumnWidth(c, user != m_userWidths.end() ? user->second : width);
    }
    m_applyingWidths = false;
}

std::vector<int> TMeasurementGrid::SelectedRows() const
{
    std::vector<int> rows;
    if (!selectionModel())
        return rows;
    // Row selection gives whole-row ranges; reading them costs nothing per cell.
    std::vector<bool> selected(std::size_t(model() ? model()->rowCount() : 0), false);
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            if (row >= 0 && std::size_t(row) < selected.size())
                selected[std::size_t(row)] = true;
        }
    }
    for (std::size_t row = 0; row < selected.size(); ++row) {
        if (selected[row])
            rows.push_back(int(row));
    }
    return rows;
}

int TMeasurementGrid::KeepZoneRow(const QPoint& viewportPos) const
{
    if (!model() || model()->columnCount() == 0)
        return -1;
    const int left = columnViewportPosition(0);
    // The zone is the first kKeepZoneWidth pixels of column 0 at its current scrolled position.
    if (viewportPos.x() < left || viewportPos.x() >= left + kKeepZoneWidth)
        return -1;
    // rowAt returns -1 below the last row, so such points count as no keep zone.
    return rowAt(viewportPos.y());
}

bool TMeasurementGrid::KeepMarkClick(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    const int row = KeepZoneRow(event->position().toPoint());
    if (row < 0)
        return false;
    // When the gate refuses the click, true makes the caller accept and stop the event.
    if (!m_gate.Accept(row, m_clock(), QApplication::doubleClickInterval()))
        return true;
    emit keepMarkClicked(row);
    // An accepted keep click still returns false, so the base handler also runs and the press
    // selects the row as usual.
    return false;
}

void TMeasurementGrid::mousePressEvent(QMouseEvent* event)
{
    if (KeepMarkClick(event)) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
    // The base handler runs first, so the right click's selection is updated before the menu is
    // requested.
    if (event->button() == Qt::RightButton)
        emit popupRequested(event->globalPosition().toPoint());
}

void TMeasurementGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second click of a double click: on a keep mark it is one more click
    // of the mark; elsewhere on the rows it flips the selected rows.
    if (KeepMarkClick(event)) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
    // Only left double clicks to the right of the keep zone ask for a flip; double clicks inside
    // the zone were already handled as keep clicks above.
    if (event->button() == Qt::LeftButton && event->position().x() >= columnViewportPosition(0) + kKeepZoneWidth)
        emit rowsDoubleClicked();
}
