/*
 * Edits a row's destination with a combo box of the destination texts, whose index is the
 * destination code. A choice is written as soon as it is activated, and destroying the editor
 * frees the other rows holding that destination.
 */
#include "converter/forms/DestinationDelegate.h"

#include "converter/ColumnMapping.h"
#include "converter/forms/ColumnMappingModel.h"

#include <QComboBox>

DestinationDelegate::DestinationDelegate(ColumnMappingModel& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model)
{
}

QWidget* DestinationDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* list = new QComboBox(parent);
    list->addItems(ColumnMapping::DestinationTexts());
    list->setMaxVisibleItems(20);
    // A persistent index follows the row through model changes while the list is open, and is
    // invalid once the row is gone.
    const QPersistentModelIndex row(index);
    connect(list, &QComboBox::activated, this, [this, row](int code) {
        if (row.isValid())
            m_model.setData(row, code, Qt::EditRole);
    });
    return list;
}

void DestinationDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    static_cast<QComboBox*>(editor)->setCurrentIndex(index.data(Qt::EditRole).toInt());
}

void DestinationDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    model->setData(index, static_cast<QComboBox*>(editor)->currentIndex(), Qt::EditRole);
}

void DestinationDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    QStyledItemDelegate::destroyEditor(editor, index);
    // Other rows holding this row's destination are freed only now, after the editor is gone.
    m_model.LeaveDestinationList(index.row());
}
