/*
 * Builds the "Merge electrode automatically" dialog, which asks for the merge distance in whole
 * metres. Merge accepts and Cancel rejects. Fill sets the spin box before the dialog runs, and
 * Take reads it afterwards.
 */
#include "positioning/forms/TMergeElectrodeAutoFrm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <climits>

TMergeElectrodeAutoFrm::TMergeElectrodeAutoFrm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("MergeElectrodeAutoFrm"));
    setWindowTitle(QStringLiteral("Merge electrode automatically"));

    Label1 = new QLabel(QStringLiteral("Merge all electrodes separated by"), this);
    MeterEdit = new QSpinBox(this);
    MeterEdit->setObjectName(QStringLiteral("MeterEdit"));
    // Negative distances are impossible, but any non-negative int is allowed.
    MeterEdit->setRange(0, INT_MAX);
    Label2 = new QLabel(QStringLiteral("meters or less"), this);
    MergeButton = new QPushButton(QStringLiteral("Merge"), this);
    MergeButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    connect(MergeButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* distance = new QHBoxLayout;
    distance->addWidget(Label1);
    distance->addWidget(MeterEdit);
    distance->addWidget(Label2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(MergeButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(distance);
    layout->addLayout(buttons);

    // At least the design's 336 x 130; the layout keeps the texts whole.
    setMinimumSize(minimumSizeHint().expandedTo(QSize(336, 130)));
    // Opens at the smallest size the layout and the design allow.
    resize(minimumSize());
    // With an owner, the dialog is centred on the owner's geometry; without one, it keeps its
    // default position.
    if (owner) {
        const QRect frame = owner->geometry();
        move(frame.left() + frame.width() / 2 - width() / 2, frame.top() + frame.height() / 2 - height() / 2);
    }
}

void TMergeElectrodeAutoFrm::Fill(int metres)
{
    MeterEdit->setValue(metres);
}

void TMergeElectrodeAutoFrm::Take(int& metres) const
{
    // Gives the spin box value, which is always within 0 to INT_MAX.
    metres = MeterEdit->value();
}
