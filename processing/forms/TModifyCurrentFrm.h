#pragma once

#include "processing/CorrectionCommands.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// "Modify current and recompute Rho": a value added to the current or
// multiplying it. The box takes the characters of a number only; the arrows
// count it up or down by one.
class TModifyCurrentFrm : public QDialog {
    Q_OBJECT

public:
    explicit TModifyCurrentFrm(QWidget* owner);

    void Fill(const TCurrentValues& values);
    void Take(TCurrentValues& values) const;

    QLabel* StaticText1 = nullptr;
    QLineEdit* ValueEdit = nullptr;
    QToolButton* SpinUp = nullptr;
    QToolButton* SpinDown = nullptr;
    QPushButton* AddButton = nullptr;
    QPushButton* MultiplyButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void Choose(bool add);

    TCurrentValues m_values;
    bool m_add = false;
};
