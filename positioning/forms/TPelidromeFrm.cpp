/*
 * Builds the Pelidrome import dialog and runs its OK check. Fill keeps the whole value set in
 * m_values and shows the file name, one read-only text per pulse duration and the time difference.
 * Take copies back only the time difference. On OK, BitBtn1Click puts the typed difference into a
 * copy of the stored values and passes that copy to the stored check, if there is one. A refusal
 * keeps the dialog open with the difference selected, so Fill has to run before OK because both
 * the check and the other fields come from it.
 */
#include "positioning/forms/TPelidromeFrm.h"

#include "processing/forms/DialogControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TPelidromeFrm::TPelidromeFrm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("PelidromeFrm"));
    setWindowTitle(QStringLiteral("Pelidrome import"));

    FilenameStxt = new QLabel(this);
    FilenameStxt->setObjectName(QStringLiteral("FilenameStxt"));
    FilenameStxt->setFrameShape(QFrame::StyledPanel);
    FilenameStxt->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* fields = new QVBoxLayout;
    fields->addWidget(FilenameStxt);
    // Puts a caption above a new edit in the fields column and makes the edit the caption's buddy,
    // then returns the edit so the caller can keep the pointer.
    const auto labelled = [this, fields](const QString& name, const QString& label) {
        auto* caption = new QLabel(label, this);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        caption->setBuddy(edit);
        fields->addWidget(caption);
        fields->addWidget(edit);
        return edit;
    };
    // One read-only edit per pulse duration, named by its index and captioned with its length in
    // milliseconds; p 0 gives the name "IabDateEdt0". Fill later reads values.pulses at each of
    // these indices.
    for (int p = 0; p < PulseDuration::kCount; ++p) {
        QLineEdit* edit = labelled(QStringLiteral("IabDateEdt%1").arg(p),
                                   QStringLiteral("I PELIDROME %1ms:").arg(PulseDuration::Milliseconds(p)));
        edit->setReadOnly(true);
        IabDateEdt[std::size_t(p)] = edit;
    }
    DateAdjustTxt = labelled(QStringLiteral("DateAdjustTxt"),
                             QStringLiteral("Time difference between the TAVIK Data and the I PELIDROME( in second)"));

    BitBtn1 = CommandButton(this, QStringLiteral("BitBtn1"), QStringLiteral("OK"));
    BitBtn1->setDefault(true);
    BitBtn2 = CommandButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &TPelidromeFrm::BitBtn1Click);
    // Cancel rejects at once, without running the check.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    resize(460, 370);
}

void TPelidromeFrm::Fill(const TPelidromeValues& values)
{
    // The whole set is kept because OK checks a copy of it, while Take writes back nothing but the
    // difference.
    m_values = values;
    FilenameStxt->setText(values.fileName);
    for (std::size_t p = 0; p < IabDateEdt.size(); ++p)
        IabDateEdt[p]->setText(values.pulses[p]);
    DateAdjustTxt->setText(values.dateAdjust);
}

void TPelidromeFrm::Take(TPelidromeValues& values) const
{
    values.dateAdjust = DateAdjustTxt->text();
}

void TPelidromeFrm::BitBtn1Click()
{
    // Starting from the stored values means the check sees the file and pulses exactly as filled,
    // with only the difference as typed.
    TPelidromeValues typed = m_values;
    Take(typed);
    // With no check set, any text in the difference is accepted.
    if (m_values.check && !m_values.check(typed)) {
        DateAdjustTxt->setFocus();
        DateAdjustTxt->selectAll();
        return;
    }
    accept();
}
