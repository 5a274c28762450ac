#pragma once

#include "processing/CorrectionCommands.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

// "Modify spacing...": twelve values added to or multiplying the electrode
// coordinates, optionally only for electrodes at or beyond a location, and
// whether Rho is recomputed. Switching the function resets every value.
class TIncrementSpacingFrm : public QDialog {
    Q_OBJECT

public:
    explicit TIncrementSpacingFrm(QWidget* owner);

    void Fill(const TSpacingValues& values);
    void Take(TSpacingValues& values) const;

    QTableWidget* StringGrid1 = nullptr;
    QGroupBox* FunctionGb = nullptr;
    QRadioButton* AddItem = nullptr;
    QRadioButton* MultiplyItem = nullptr;
    QCheckBox* RecomputeRhoCB = nullptr;
    QCheckBox* FromCb = nullptr;
    QGroupBox* FromGb = nullptr;
    QComboBox* XLblx = nullptr;
    QComboBox* YLblx = nullptr;
    QComboBox* ZLblx = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;

private:
    void BuildGrid();
    void FunctionGbClick();
    void FromCbClick();
    void BitBtn1Click();
    void SetCell(int row, int column, const QString& text);

    TSpacingValues m_values;
};
