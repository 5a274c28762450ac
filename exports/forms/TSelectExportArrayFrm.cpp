/*
 * Builds a fixed-size dialog with a read-only list of array names above OK and Cancel. SetChoices
 * refills the list and enables OK only when there is a name; after the dialog closes, ChosenArray
 * turns the shown name into a code through ExportArrayCode. Each time the window becomes active,
 * keyboard focus goes back to the list.
 */
#include "exports/forms/TSelectExportArrayFrm.h"

#include "exports/ExportArrayChoice.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TSelectExportArrayFrm::TSelectExportArrayFrm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("SelectExportArrayFrm"));
    setWindowTitle(QStringLiteral("Select array"));

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    GroupBox1 = new QGroupBox(QStringLiteral("Select electrode array to be exported"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Not editable, so the text ChosenArray looks up can only come from the names given to
    // SetChoices.
    ComboBox1->setEditable(false);
    ComboBox1->setMinimumWidth(129);

    // As the design places them (the group at 16, 16, the list inside it, the
    // buttons below), the dialog as large as its title and the longest array
    // name need, and no larger.
    auto* group = new QVBoxLayout(GroupBox1);
    group->setContentsMargins(16, 8, 16, 8);
    group->addWidget(ComboBox1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TSelectExportArrayFrm::SetChoices(const QStringList& names)
{
    ComboBox1->clear();
    ComboBox1->addItems(names);
    // An empty list leaves OK disabled, so the dialog can then only be cancelled or closed.
    BitBtn1->setEnabled(!names.isEmpty());
    if (!names.isEmpty())
        ComboBox1->setCurrentIndex(0);
}

std::optional<int> TSelectExportArrayFrm::ChosenArray() const
{
    // Goes by the text, not the index, so the code follows the name whatever order the names were
    // given in.
    return ExportArrayCode(ComboBox1->currentText());
}

void TSelectExportArrayFrm::FormActivate()
{
    ComboBox1->setFocus();
}

bool TSelectExportArrayFrm::event(QEvent* event)
{
    // WindowActivate arrives on every activation, not only the first show; the event still goes on
    // to QDialog afterwards.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}
