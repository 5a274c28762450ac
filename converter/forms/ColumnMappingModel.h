#pragma once

#include "converter/ColumnMapping.h"

#include <QAbstractTableModel>

// The column list over the mapping: a row per input column, its check box and
// text in the first column and its destination in the second. Edits go
// through the mapping's rules; the model only tells the view what changed.
class ColumnMappingModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { SourceColumn = 0, DestinationColumn = 1 };

    explicit ColumnMappingModel(ColumnMapping& mapping, QObject* parent = nullptr);

    ColumnMapping& Mapping() { return m_mapping; }
    // Shows the mapping again after it changed outside the model (a file
    // read, auto-map, clear, a profile).
    void Refresh();
    // The destination list left after a choice in row: other rows holding the
    // same destination are freed.
    void LeaveDestinationList(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The map profile label changed with a change of the mapping.
    void ProfileLabelChanged(const QString& label);

private:
    void AllChanged();

    ColumnMapping& m_mapping;
};
