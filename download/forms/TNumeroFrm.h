#pragma once

#include "download/PhoneBook.h"

#include <QDialog>

class Interaction;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

// The modem's phone book: the user picks or types an entry, may save it in or
// delete it from the list, and confirms the dial number found in it. The
// result is 1 (OK) with a dial number in the caller's text, else 2 (Cancel).
class TNumeroFrm : public QDialog {
    Q_OBJECT

public:
    TNumeroFrm(QWidget* owner, QString* dialNumber, PhoneBookFile file, Interaction& ui);

    void DialCBChange();
    void SauverBtnClick();
    void EffacerBtnClick();
    void OKBtnClick();
    void CancelBtnClick();
    void reject() override { CancelBtnClick(); }

    // The saved entries in the list's order.
    QStringList Entries() const { return m_entries; }

    QPushButton* CancelBtn = nullptr;
    QFrame* Bevel1 = nullptr;
    QComboBox* DialCB = nullptr;
    QLabel* NumLbl = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* SauverBtn = nullptr;
    QPushButton* EffacerBtn = nullptr;
    QPushButton* OkBtn = nullptr;

private:
    void BuildControls();
    // The index of the entry equal to the text, letter case ignored; -1 for none.
    int EntryIndex(const QString& text) const;
    // Shows the entries in the list, keeping the text being edited.
    void ShowEntries();
    void WriteEntries();

    QString* m_dialNumber;
    PhoneBookFile m_file;
    Interaction& m_ui;
    QStringList m_entries;
    bool m_writeFailureShown = false;
};
