#include "exports/forms/TSelectExportArrayFrm.h"

#include "exports/ExportArrayChoice.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QPushButton>

TSelectExportArrayFrm::TSelectExportArrayFrm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("SelectExportArrayFrm"));
    setWindowTitle(QStringLiteral("Select array"));
    setFixedSize(225, 153);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(22, 112, 75, 25);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(126, 112, 75, 25);

    GroupBox1 = new QGroupBox(QStringLiteral("Select electrode array to be exported"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(16, 16, 193, 73);
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    ComboBox1->setGeometry(32, 32, 129, 21);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TSelectExportArrayFrm::SetChoices(const QStringList& names)
{
    ComboBox1->clear();
    ComboBox1->addItems(names);
    BitBtn1->setEnabled(!names.isEmpty());
    if (!names.isEmpty())
        ComboBox1->setCurrentIndex(0);
}

std::optional<int> TSelectExportArrayFrm::ChosenArray() const
{
    return ExportArrayCode(ComboBox1->currentText());
}

void TSelectExportArrayFrm::FormActivate()
{
    ComboBox1->setFocus();
}

bool TSelectExportArrayFrm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}
