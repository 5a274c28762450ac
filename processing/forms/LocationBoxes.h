#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

// An editable location box of the node and spacing dialogs: 124 pixels wide,
// typing adds no item.
QComboBox* NewLocationBox(QWidget* parent);
// The box offering the texts (already in their list order) and showing text,
// with the item of that text selected when there is one. Signals stay quiet.
void ShowLocationTexts(QComboBox& box, const QStringList& texts, const QString& text);
