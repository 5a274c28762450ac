#pragma once

#include <QStyledItemDelegate>

class ColumnMappingModel;

// The destination list as the editor of a row's destination: a choice takes
// effect at once (and checks the row), and leaving the list frees the other
// rows that hold the destination chosen.
class DestinationDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DestinationDelegate(ColumnMappingModel& model, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

private:
    ColumnMappingModel& m_model;
};
