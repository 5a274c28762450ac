/*
 * Builds and fills the editable location combo boxes of the node and spacing dialogs.
 */
#include "processing/forms/LocationBoxes.h"

#include <QComboBox>
#include <QSignalBlocker>

QComboBox* NewLocationBox(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setFixedWidth(124);
    return box;
}

void ShowLocationTexts(QComboBox& box, const QStringList& texts, const QString& text)
{
    const QSignalBlocker quiet(&box);
    box.clear();
    box.addItems(texts);
    // indexOf gives -1 for an absent text, which selects no item; setEditText then shows the text
    // anyway.
    box.setCurrentIndex(int(texts.indexOf(text)));
    box.setEditText(text);
}
