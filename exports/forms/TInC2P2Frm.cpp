/*
 * Builds the "Remote electrode location" dialog. It holds a check box for the exact geometric
 * factor, six edits for the C2 and P2 coordinates, and OK, Cancel and Help buttons. The check box
 * decides whether the coordinate group can be edited, and Fill hides the P2 row when its entries
 * ask. Fill and Take copy text between the entries and the edits without converting it.
 */
#include "exports/forms/TInC2P2Frm.h"

#include "processing/forms/DialogControls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TInC2P2Frm::TInC2P2Frm(QWidget* owner, THelp help) : QDialog(owner), m_help(std::move(help))
{
    setObjectName(QStringLiteral("InC2P2Frm"));
    setWindowTitle(QStringLiteral("Remote electrode location"));
    auto* layout = new QVBoxLayout(this);
    CheckBox1 = new QCheckBox(QStringLiteral("Exact geometric factor used"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    layout->addWidget(CheckBox1);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(GroupBox1);
    Label1 = new QLabel(QStringLiteral("C2 remote electrode X, Y and Z location :"), GroupBox1);
    Label2 = new QLabel(QStringLiteral("P2 remote electrode X, Y and Z location :"), GroupBox1);
    grid->addWidget(Label1, 0, 0, 1, 3);
    grid->addWidget(Label2, 2, 0, 1, 3);
    // Edits 0 to 2 are the C2 x, y and z on grid row 1, and edits 3 to 5 are P2 on row 3. Fill,
    // Take and ShowP2 all rely on this split into threes.
    for (int i = 0; i < 6; ++i) {
        Edit[i] = new QLineEdit(QStringLiteral("0"), GroupBox1);
        Edit[i]->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        grid->addWidget(Edit[i], i < 3 ? 1 : 3, i % 3);
    }
    layout->addWidget(GroupBox1);

    auto* buttons = new QHBoxLayout;
    BitBtn1 = CommandButton(this, QStringLiteral("BitBtn1"), QStringLiteral("OK"));
    BitBtn1->setDefault(true);
    BitBtn2 = CommandButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Cancel"));
    BitBtn3 = CommandButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Help"));
    buttons->addStretch();
    for (QPushButton* button : {BitBtn1, BitBtn2, BitBtn3})
        buttons->addWidget(button);
    layout->addLayout(buttons);

    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Without a help callback, the Help button does nothing.
    connect(BitBtn3, &QPushButton::clicked, this, [this] {
        if (m_help)
            m_help(kHelpTopic);
    });
    // Run once at construction, because toggled fires only on a change. The box starts unchecked,
    // so the group starts disabled.
    CheckBox1Click();
}

void TInC2P2Frm::CheckBox1Click()
{
    const bool on = CheckBox1->isChecked();
    GroupBox1->setEnabled(on);
    Label1->setEnabled(on);
    Label2->setEnabled(on);
    for (QLineEdit* edit : Edit)
        edit->setEnabled(on);
}

void TInC2P2Frm::ShowP2(bool shown)
{
    // Only hides the P2 widgets; their text is still kept and returned by Take.
    Label2->setVisible(shown);
    for (int i = 3; i < 6; ++i)
        Edit[i]->setVisible(shown);
}

void TInC2P2Frm::Fill(const TRemoteElectrodeEntries& entries)
{
    ShowP2(entries.showP2);
    // If this changes the state, toggled runs CheckBox1Click. If it does not, the enabled state is
    // already in step with the box.
    CheckBox1->setChecked(entries.exactFactor);
    for (int i = 0; i < 3; ++i) {
        Edit[i]->setText(entries.c2[i]);
        Edit[i + 3]->setText(entries.p2[i]);
    }
}

void TInC2P2Frm::Take(TRemoteElectrodeEntries& entries) const
{
    // showP2 is not written back; it is only an input for Fill.
    entries.exactFactor = CheckBox1->isChecked();
    for (int i = 0; i < 3; ++i) {
        entries.c2[i] = Edit[i]->text();
        entries.p2[i] = Edit[i + 3]->text();
    }
}
