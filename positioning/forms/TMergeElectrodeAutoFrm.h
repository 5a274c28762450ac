#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

// "Merge electrode automatically": the distance, in whole metres, below which
// the position map merges electrode positions. Opens centred on its owner.
class TMergeElectrodeAutoFrm : public QDialog {
public:
    explicit TMergeElectrodeAutoFrm(QWidget* owner);

    void Fill(int metres);
    void Take(int& metres) const;

    QLabel* Label1 = nullptr;
    QSpinBox* MeterEdit = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* MergeButton = nullptr;
    QPushButton* cancelButton = nullptr;
};
