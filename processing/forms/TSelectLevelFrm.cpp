/*
 * Shows a resizable dialog: a check list on the left and a column of buttons on the right. Fill
 * sets the caption from the choice's word and lists one item per key, checked as the choice says.
 * Take copies the list's checks back into the choice. Select all and Desel. all change every item,
 * OK accepts and Cancel rejects. No button touches the choice itself, which changes only when the
 * caller calls Take.
 */
#include "processing/forms/TSelectLevelFrm.h"

#include "processing/forms/DialogControls.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TSelectLevelFrm::TSelectLevelFrm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("SelectLevelFrm"));
    setWindowTitle(QStringLiteral("Select Level"));
    resize(224, 372);

    SectionGroup = new QListWidget(this);
    SectionGroup->setObjectName(QStringLiteral("SectionGroup"));
    SectionGroup->setFixedWidth(113);
    // Gives the list the button background colour instead of the usual base colour.
    SectionGroup->setBackgroundRole(QPalette::Button);
    BitBtn3 = CommandButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Select all"));
    BitBtn4 = CommandButton(this, QStringLiteral("BitBtn4"), QStringLiteral("Desel. all"));
    BitBtn1 = CommandButton(this, QStringLiteral("BitBtn1"), QStringLiteral("OK"));
    BitBtn1->setDefault(true);
    BitBtn2 = CommandButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Cancel"));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(BitBtn3);
    buttons->addWidget(BitBtn4);
    // The stretch keeps the two check buttons at the top and pushes OK and Cancel to the bottom.
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(SectionGroup);
    layout->addLayout(buttons);

    connect(BitBtn3, &QPushButton::clicked, this, &TSelectLevelFrm::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TSelectLevelFrm::BitBtn4Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TSelectLevelFrm::Fill(const TGroupChoice& choice)
{
    setWindowTitle(GroupCaption(choice.word));
    QStringList items;
    // Items follow the order of choice.keys, so list row i stands for keys[i], and the check
    // states given to FillCheckList refer to those rows.
    for (int key : choice.keys)
        items << GroupItemText(key);
    FillCheckList(SectionGroup, items, choice.checked);
}

void TSelectLevelFrm::Take(TGroupChoice& choice) const
{
    // Only the checks are replaced; the keys and the word of the choice stay as Fill found them.
    choice.checked = CheckedItems(SectionGroup);
}

void TSelectLevelFrm::BitBtn3Click()
{
    CheckAll(SectionGroup, true);
}

void TSelectLevelFrm::BitBtn4Click()
{
    CheckAll(SectionGroup, false);
}
