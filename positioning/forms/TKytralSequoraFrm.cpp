/*
 * Builds the "Import Sequora V1, V2" dialog: a combo box for the electrode array and a read-only,
 * unwrapped view of the document's comment, with Help on the left and OK and Cancel on the right.
 * Fill loads the array names, the selected array and the comment; Take returns only the chosen
 * array index.
 */
#include "positioning/forms/TKytralSequoraFrm.h"

#include "platform/Help.h"
#include "processing/forms/DialogControls.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TKytralSequoraFrm::TKytralSequoraFrm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("KytralSequoraFrm"));
    setWindowTitle(QStringLiteral("Import Sequora V1, V2"));

    ElarrayCb = new QComboBox(this);
    ElarrayCb->setObjectName(QStringLiteral("ElarrayCb"));
    ElarrayCb->setMaxVisibleItems(11);
    auto* arrayLabel = new QLabel(QStringLiteral("Electrode array"), this);
    arrayLabel->setBuddy(ElarrayCb);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);

    // OK and Cancel only close the dialog with accept or reject; Help opens the topic without
    // closing it.
    BitBtn1 = CommandButton(this, QStringLiteral("BitBtn1"), QStringLiteral("OK"));
    BitBtn1->setDefault(true);
    BitBtn2 = CommandButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Cancel"));
    BitBtn3 = CommandButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Help"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn3);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(arrayLabel);
    layout->addWidget(ElarrayCb);
    layout->addWidget(Memo1, 1);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, &TKytralSequoraFrm::BitBtn3Click);
    resize(420, 330);
}

void TKytralSequoraFrm::Fill(const TSequoraValues& values)
{
    ElarrayCb->clear();
    ElarrayCb->addItems(values.arrayNames);
    // The caller's index becomes the preselected array.
    ElarrayCb->setCurrentIndex(values.arrayIndex);
    // The comment's lines end with CR LF, which the memo would show as two breaks.
    QString text = values.comment;
    Memo1->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TKytralSequoraFrm::Take(TSequoraValues& values) const
{
    // Only the chosen index goes back; the names and the comment are never read back.
    values.arrayIndex = ElarrayCb->currentIndex();
}

void TKytralSequoraFrm::BitBtn3Click()
{
    ShowHelp(HelpTopic::SequenceImport);
}
