#pragma once

#include "processing/CorrectionCommands.h"

#include <QDialog>

class QComboBox;
class QPushButton;

// "Change Electrode Array": the array names, showing the current one. OK
// gives the kept rows the array picked (or typed as listed); a text that
// names no array keeps the dialog open.
class TChangeArrayFrm : public QDialog {
    Q_OBJECT

public:
    explicit TChangeArrayFrm(QWidget* owner);

    void Fill(const TArrayValues& values);
    void Take(TArrayValues& values) const;

    QComboBox* ComboBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* StopDownload = nullptr;

private:
    void BitBtn1Click();

    TArrayValues m_values;
    int m_picked = -1;
};
