#pragma once

#include "positioning/PelidromeImport.h"

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

// "Pelidrome import": the current file, what it holds per pulse duration, and
// the time difference between the instrument's clock and the receiver's. OK
// keeps the dialog open, with the difference selected, until it is a number.
class TPelidromeFrm : public QDialog {
    Q_OBJECT

public:
    explicit TPelidromeFrm(QWidget* owner);

    void Fill(const TPelidromeValues& values);
    void Take(TPelidromeValues& values) const;

    QLabel* FilenameStxt = nullptr;
    std::array<QLineEdit*, PulseDuration::kCount> IabDateEdt{};
    QLineEdit* DateAdjustTxt = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

private:
    void BitBtn1Click();

    TPelidromeValues m_values;
};
