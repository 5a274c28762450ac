/*
 * Presents the keep list and the data set from the DataSource as a flat table without copying
 * either. m_columns maps each view column to a data column, with -1 for the leading "#" column,
 * and m_captions holds the matching headers. SetupColumns rebuilds both inside a model reset.
 * BeginRebuild and EndRebuild bracket changes to the shared keep list: until EndRebuild the model
 * reports no rows and no data. data fetches the current data set on each call and formats cells
 * through m_formatter.
 */
#include "mainwindow/forms/MeasurementGridModel.h"

#include "common/TKytral.h"

#include <QPainter>
#include <QPixmap>

namespace {

// The header mark of the columns a click can graph: a small curve.
QIcon GraphMark()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    painter.drawLine(2, 14, 14, 14);
    painter.drawLine(2, 2, 2, 14);
    painter.setPen(QPen(QColor(0x20, 0x50, 0xC0), 1.6));
    // Four points of a rising, zigzag line inside the axes drawn above.
    const QPointF curve[] = {{3, 12}, {6, 7}, {9, 10}, {13, 4}};
    painter.drawPolyline(curve, 4);
    return QIcon(pixmap);
}

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

}  // namespace

TMeasurementGridModel::TMeasurementGridModel(DataSource data, const TRowKeepList& rows, QObject* parent)
    : QAbstractTableModel(parent),
      m_data(std::move(data)),
      m_rows(rows),
      m_formatter(NumberSeparators::Regional()),
      m_columns{-1},
      m_captions{GridRowColumn::Caption},
      m_graphMark(GraphMark())
{
}

void TMeasurementGridModel::SetupColumns(const std::array<int, ColumnNumber::kFlagCount>& visible,
                                         const TColumnCaptionTables& tables, int headerSet)
{
    // A reset makes views drop cached columns; in TMeasurementGrid it also triggers
    // ApplyColumnWidths.
    beginResetModel();
    const TColumnModel model = tables.Model(visible, headerSet);
    m_columns = {-1};
    // View column n + 1 shows data column model.columns[n].
    m_columns.insert(m_columns.end(), model.columns.begin(), model.columns.end());
    m_captions = QStringList{GridRowColumn::Caption} + model.captions;
    endResetModel();
}

int TMeasurementGridModel::DataColumn(int viewColumn) const
{
    // Any view column out of range gives -1, the same as "#".
    return viewColumn >= 0 && viewColumn < int(m_columns.size()) ? m_columns[std::size_t(viewColumn)] : -1;
}

int TMeasurementGridModel::ViewColumnWidth(int viewColumn) const
{
    if (viewColumn == 0)
        return GridRowColumn::Width;
    return GridColumnSpec(DataColumn(viewColumn)).width;
}

void TMeasurementGridModel::BeginRebuild()
{
    beginResetModel();
    // Rows are hidden from the start of the rebuild, so views never ask for rows of a keep list
    // that is changing.
    m_ready = false;
    m_rowCount = 0;
}

void TMeasurementGridModel::EndRebuild()
{
    // The row count is read from the list only here, once it is complete.
    m_rowCount = int(m_rows.size());
    m_ready = true;
    endResetModel();
}

void TMeasurementGridModel::RepaintRows()
{
    // With zero rows, index(-1, …) would be invalid, so nothing is emitted.
    if (m_rowCount > 0)
        emit dataChanged(index(0, 0), index(m_rowCount - 1, columnCount() - 1));
}

void TMeasurementGridModel::RepaintRow(int row)
{
    if (row >= 0 && row < m_rowCount)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int TMeasurementGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int TMeasurementGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

Qt::ItemFlags TMeasurementGridModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant TMeasurementGridModel::data(const QModelIndex& index, int role) const
{
    if (!m_ready || !index.isValid())
        return {};
    // A null data set, with nothing loaded, leaves every cell empty.
    const TKytral* data = m_data();
    const int row = index.row();
    // The row is checked against the list itself as well as m_rowCount.
    if (!data || row < 0 || std::size_t(row) >= m_rows.size())
        return {};
    try {
        return CellData(*data, row, index.column(), role);
    } catch (...) {
        // A cell that cannot be shown stays empty; the paint goes on.
        return {};
    }
}

QVariant TMeasurementGridModel::CellData(const TKytral& data, int row, int viewColumn, int role) const
{
    const TRowKeepEntry& entry = m_rows[std::size_t(row)];
    switch (role) {
    case Qt::DisplayRole:
        if (viewColumn == 0)
            return QString::fromLatin1(entry.Label);
        return m_formatter.Text(data, row, DataColumn(viewColumn));
    case Qt::CheckStateRole:
        if (viewColumn == 0)
            return entry.Kept ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(kRight);
    case Qt::BackgroundRole:
        // FChanged is indexed by row, and the colour applies to every column of that row.
        return data.FChanged[std::size_t(row)] ? ChangedRowColour() : QColor(Qt::white);
    default:
        return {};
    }
}

QVariant TMeasurementGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(m_columns.size()))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_captions[section];
    case Qt::DecorationRole:
        // Only data columns whose spec is graphable carry the curve mark; "#" never does.
        if (section > 0 && GridColumnSpec(DataColumn(section)).graphable)
            return m_graphMark;
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(kRight);
    default:
        return {};
    }
}
