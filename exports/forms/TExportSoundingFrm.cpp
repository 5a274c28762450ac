/*
 * Builds and runs the "Extract sounding" dialog. Fill loads the entries into the two edits and the
 * check box, and Take reads them back. Every change to either edit runs the entries through
 * SoundingEntriesConvert, which enables or disables OK.
 */
#include "exports/forms/TExportSoundingFrm.h"

#include "processing/forms/DialogControls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TExportSoundingFrm::TExportSoundingFrm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ExportSoundingFrm"));
    setWindowTitle(QStringLiteral("Extract sounding"));
    auto* grid = new QGridLayout(this);
    // A single border: the dialog keeps its size.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    Label1 = new QLabel(QStringLiteral("Sounding location (mid point) :"), this);
    XLocEdit = new QLineEdit(QStringLiteral("0"), this);
    XLocEdit->setObjectName(QStringLiteral("XLocEdit"));
    Label2 = new QLabel(QStringLiteral("Centered span window :"), this);
    XSpanEdit = new QLineEdit(QStringLiteral("0"), this);
    XSpanEdit->setObjectName(QStringLiteral("XSpanEdit"));
    CheckBox1 = new QCheckBox(QStringLiteral("Keep non symmetrical quadripoles"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(XLocEdit, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(XSpanEdit, 1, 1);
    grid->addWidget(CheckBox1, 2, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    BitBtn1 = CommandButton(this, QStringLiteral("BitBtn1"), QStringLiteral("OK"));
    BitBtn1->setDefault(true);
    BitBtn2 = CommandButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Cancel"));
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    grid->addLayout(buttons, 3, 0, 1, 2);

    connect(XLocEdit, &QLineEdit::textChanged, this, [this] { EditChange(); });
    connect(XSpanEdit, &QLineEdit::textChanged, this, [this] { EditChange(); });
    // OK and Cancel only close the dialog; the caller reads the entries afterwards with Take.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TExportSoundingFrm::EditChange()
{
    // Builds the entries from the widgets as they stand. The converted values are discarded, and
    // only whether the conversion succeeded decides OK.
    TSoundingEntries entries;
    Take(entries);
    BitBtn1->setEnabled(SoundingEntriesConvert(entries));
}

void TExportSoundingFrm::Fill(const TSoundingEntries& entries)
{
    XLocEdit->setText(entries.location);
    XSpanEdit->setText(entries.span);
    CheckBox1->setChecked(entries.keepNonSymmetrical);
    // Run explicitly, so OK matches the loaded text even when setText raises no change signal.
    EditChange();
}

void TExportSoundingFrm::Take(TSoundingEntries& entries) const
{
    entries.location = XLocEdit->text();
    entries.span = XSpanEdit->text();
    entries.keepNonSymmetrical = CheckBox1->isChecked();
}
