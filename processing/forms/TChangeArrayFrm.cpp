/*
 * Lets the user choose an electrode array from an editable combo box of names. Fill keeps a copy
 * of the TArrayValues and shows its names and text. Take writes back the current text and the
 * picked index, where -1 means the text was typed. OK runs the copy's check on a filled-in copy
 * and closes only when the check passes or when there is no check; Cancel rejects.
 */
#include "processing/forms/TChangeArrayFrm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

TChangeArrayFrm::TChangeArrayFrm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ChangeArrayFrm"));
    setWindowTitle(QStringLiteral("Change Electrode Array"));
    // CustomizeWindowHint with only WindowTitleHint gives a title bar without the system close,
    // minimise or maximise buttons.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    // With NoInsert, typed text is never added to the list, so the entries always stay
    // values.names.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setMinimumWidth(145);
    layout->addWidget(ComboBox1, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    StopDownload = new QPushButton(QStringLiteral("Cancel"), this);
    StopDownload->setObjectName(QStringLiteral("StopDownload"));
    // Cancel is not auto-default, so Enter triggers OK.
    StopDownload->setAutoDefault(false);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(StopDownload);
    layout->addLayout(buttons);

    // Only an entry picked from the list counts as picked, until the text
    // is changed again.
    connect(ComboBox1, &QComboBox::activated, this, [this](int index) { m_picked = index; });
    // For example, picking entry 2 sets m_picked to 2, and editing the text away from that entry's
    // name sets it to -1. It stays -1 even if the same name is typed back, until an entry is
    // picked from the list again.
    connect(ComboBox1, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (m_picked >= 0 && text != ComboBox1->itemText(m_picked))
            m_picked = -1;
    });
    connect(BitBtn1, &QPushButton::clicked, this, &TChangeArrayFrm::BitBtn1Click);
    connect(StopDownload, &QPushButton::clicked, this, &QDialog::reject);
    resize(289, 115);
}

// Signals are blocked while the list and text are replaced, so neither handler runs. That is why
// m_picked is reset by hand afterwards.
void TChangeArrayFrm::Fill(const TArrayValues& values)
{
    m_values = values;
    const QSignalBlocker quiet(ComboBox1);
    ComboBox1->clear();
    ComboBox1->addItems(values.names);
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(values.text);
    m_picked = -1;
}

void TChangeArrayFrm::Take(TArrayValues& values) const
{
    values.text = ComboBox1->currentText();
    values.picked = m_picked;
}

// The check runs on a copy, so m_values stays as Fill gave it whether or not the check passes.
void TChangeArrayFrm::BitBtn1Click()
{
    TArrayValues typed = m_values;
    Take(typed);
    if (m_values.check && !m_values.check(typed))
        return;
    accept();
}
