/*
 * Exposes a ColumnMapping as a two-column Qt table. Reads come straight from the mapping, and each
 * edit calls the mapping and then emits dataChanged over the rows it may have touched, plus the
 * profile label where a tick changes it.
 */
#include "converter/forms/ColumnMappingModel.h"

ColumnMappingModel::ColumnMappingModel(ColumnMapping& mapping, QObject* parent)
    : QAbstractTableModel(parent), m_mapping(mapping)
{
}

void ColumnMappingModel::Refresh()
{
    // A full reset, since a new file can change the number of rows.
    beginResetModel();
    endResetModel();
    emit ProfileLabelChanged(m_mapping.ProfileLabel());
}

void ColumnMappingModel::LeaveDestinationList(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    m_mapping.LeaveDestinationList(row);
    // Any row may have been freed, so all rows are repainted.
    AllChanged();
}

int ColumnMappingModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_mapping.ColumnCount();
}

int ColumnMappingModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ColumnMappingModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    if (index.column() == SourceColumn) {
        if (role == Qt::DisplayRole)
            return m_mapping.ColumnText(row);
        if (role == Qt::CheckStateRole)
            return m_mapping.IsChecked(row) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role == Qt::DisplayRole)
        return ColumnMapping::DestinationTexts().value(m_mapping.Entry(row));
    if (role == Qt::EditRole)
        return m_mapping.Entry(row);
    return {};
}

bool ColumnMappingModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= rowCount())
        return false;
    const int row = index.row();
    if (index.column() == SourceColumn && role == Qt::CheckStateRole) {
        // A tick can change other rows and the profile label, hence the full repaint and the
        // signal.
        m_mapping.Tick(row, value.toInt() == Qt::Checked);
        AllChanged();
        emit ProfileLabelChanged(m_mapping.ProfileLabel());
        return true;
    }
    if (index.column() == DestinationColumn && role == Qt::EditRole) {
        const int code = value.toInt();
        // Codes outside the destination list are refused, leaving the mapping as it was.
        if (code < 0 || code >= kDestinationCount)
            return false;
        m_mapping.ChooseDestination(row, code);
        // Both cells of the row are repainted, the source cell included; rows that shared the
        // destination are repainted only by LeaveDestinationList.
        emit dataChanged(this->index(row, SourceColumn), this->index(row, DestinationColumn));
        return true;
    }
    return false;
}

Qt::ItemFlags ColumnMappingModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == SourceColumn)
        return base | Qt::ItemIsUserCheckable;
    return base | Qt::ItemIsEditable;
}

QVariant ColumnMappingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == SourceColumn ? QStringLiteral("Input source field") : QStringLiteral("Vorlex destination field");
}

void ColumnMappingModel::AllChanged()
{
    // With no rows, index(-1, ...) would be invalid, so nothing is emitted.
    if (rowCount() > 0)
        emit dataChanged(index(0, SourceColumn), index(rowCount() - 1, DestinationColumn));
}
