/*
 * Runs the phone book dialog of the modem link. The constructor loads the entries from the file,
 * sorts them without regard to letter case and fills the editable combo box. Each edit of the
 * combo text derives a dial number, writes it into the caller's string and enables Save only for
 * text not yet in the list. Save and Delete change the entries in memory, show them again and
 * rewrite the file. OK then closes with OK only when a dial number has been set.
 */
#include "download/forms/TNumeroFrm.h"

#include "platform/AppError.h"
#include "platform/Interaction.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Sorts with case ignored and keeps entries that differ only in case in their present order, e.g.
// "beta", "Alpha" becomes "Alpha", "beta".
void SortEntries(QStringList& entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

}  // namespace

TNumeroFrm::TNumeroFrm(QWidget* owner, QString* dialNumber, PhoneBookFile file, Interaction& ui)
    : QDialog(owner), m_dialNumber(dialNumber), m_file(std::move(file)), m_ui(ui)
{
    BuildControls();
    // Save starts disabled because the text shown at first comes from the caller, not from the
    // user's typing.
    SauverBtn->setEnabled(false);
    m_entries = m_file.Load();
    SortEntries(m_entries);
    ShowEntries();
    const QString initial = m_dialNumber ? *m_dialNumber : QString();
    {
        // Blocks editTextChanged so that DialCBChange does not run on the caller's number: it
        // would rewrite the caller's string through DialNumberOf and enable Save.
        const QSignalBlocker quiet(DialCB);
        DialCB->setEditText(initial);
    }
    NumLbl->setText(initial);
}

void TNumeroFrm::BuildControls()
{
    setWindowTitle(QStringLiteral("phone book"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::StyledPanel);
    DialCB = new QComboBox(Bevel1);
    DialCB->setEditable(true);
    DialCB->setInsertPolicy(QComboBox::NoInsert);
    DialCB->setMinimumWidth(260);
    Label1 = new QLabel(QStringLiteral("Dial number :"), Bevel1);
    NumLbl = new QLabel(Bevel1);
    NumLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SauverBtn = new QPushButton(QStringLiteral("Save"), this);
    EffacerBtn = new QPushButton(QStringLiteral("Delete"), this);
    OkBtn = new QPushButton(QStringLiteral("Ok"), this);
    OkBtn->setDefault(true);

    auto* numbers = new QGridLayout(Bevel1);
    numbers->addWidget(DialCB, 0, 0, 1, 2);
    numbers->addWidget(Label1, 1, 0);
    numbers->addWidget(NumLbl, 1, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {SauverBtn, EffacerBtn, OkBtn, CancelBtn})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Bevel1);
    layout->addLayout(buttons);

    connect(DialCB, &QComboBox::editTextChanged, this, [this] { DialCBChange(); });
    connect(SauverBtn, &QPushButton::clicked, this, [this] { SauverBtnClick(); });
    connect(EffacerBtn, &QPushButton::clicked, this, [this] { EffacerBtnClick(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
}

int TNumeroFrm::EntryIndex(const QString& text) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void TNumeroFrm::ShowEntries()
{
    // Without the blocker, clear and addItems would run DialCBChange. clear also wipes the edit
    // text, so the text is read first and set back after the list is refilled with nothing
    // selected.
    const QSignalBlocker quiet(DialCB);
    const QString text = DialCB->currentText();
    DialCB->clear();
    DialCB->addItems(m_entries);
    DialCB->setCurrentIndex(-1);
    DialCB->setEditText(text);
}

// The file is written only when the list changed, so typing costs no writes
// and a folder that cannot be written is reported once.
void TNumeroFrm::WriteEntries()
{
    try {
        // Only AppError is caught here; the entries in memory keep the change even when the file
        // is not written.
        m_file.Save(m_entries);
    } catch (const AppError& e) {
        if (!m_writeFailureShown)
            m_ui.ShowMessage(e.Text());
        m_writeFailureShown = true;
    }
}

void TNumeroFrm::DialCBChange()
{
    const QString number = DialNumberOf(DialCB->currentText());
    if (m_dialNumber)
        *m_dialNumber = number;
    NumLbl->setText(number);
    // Save stays disabled while the typed text already matches an entry, e.g. typing "HOME" when
    // "home" is saved.
    SauverBtn->setEnabled(EntryIndex(DialCB->currentText()) < 0);
}

void TNumeroFrm::SauverBtnClick()
{
    const QString text = DialCB->currentText();
    // Guards against a duplicate that differs only in letter case, since the button can be clicked
    // before the text changes.
    if (EntryIndex(text) >= 0)
        return;
    m_entries.append(text);
    // Sorting again after the append keeps the list in the order that the constructor set up.
    SortEntries(m_entries);
    ShowEntries();
    WriteEntries();
    SauverBtn->setEnabled(false);
}

void TNumeroFrm::EffacerBtnClick()
{
    const int index = EntryIndex(DialCB->currentText());
    if (index < 0)
        return;
    // Removing an entry leaves the rest in order, so no sort is needed. Save is enabled afterwards
    // because the text is no longer in the list.
    m_entries.removeAt(index);
    ShowEntries();
    WriteEntries();
    SauverBtn->setEnabled(true);
}

void TNumeroFrm::OKBtnClick()
{
    // The dial number is the one set by the last edit, or the caller's starting value. When it is
    // empty or there is no target string, the result is Cancel.
    const bool chosen = m_dialNumber && !m_dialNumber->isEmpty();
    done(chosen ? IdOk : IdCancel);
}

void TNumeroFrm::CancelBtnClick()
{
    done(IdCancel);
}
