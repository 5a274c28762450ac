/*
 * Small Qt helpers for the command dialogs: buttons that do not become default on focus, and a
 * check list built on a QListWidget, filled from names and flags and read back in row order.
 */
#include "processing/forms/DialogControls.h"

#include <QListWidget>
#include <QPushButton>

QPushButton* CommandButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Without this, a focused button would take Enter away from the dialog's default button.
    button->setAutoDefault(false);
    return button;
}

void FillCheckList(QListWidget* list, const QStringList& items, const std::vector<bool>& checked)
{
    list->clear();
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QListWidgetItem(items[i], list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Items past the end of checked start unchecked.
        const bool on = std::size_t(i) < checked.size() && checked[std::size_t(i)];
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

std::vector<bool> CheckedItems(const QListWidget* list)
{
    std::vector<bool> checked;
    for (int i = 0; i < list->count(); ++i)
        checked.push_back(list->item(i)->checkState() == Qt::Checked);
    return checked;
}

void CheckAll(QListWidget* list, bool checked)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}
