#pragma once

#include <QStringList>
#include <vector>

class QListWidget;
class QPushButton;
class QWidget;

// A button of a command dialog; Enter reaches it only when it is the default.
QPushButton* CommandButton(QWidget* parent, const QString& name, const QString& caption);

// A check-list box on a list widget: the items with their checks, read back
// and set all at once.
void FillCheckList(QListWidget* list, const QStringList& items, const std::vector<bool>& checked);
std::vector<bool> CheckedItems(const QListWidget* list);
void CheckAll(QListWidget* list, bool checked);
