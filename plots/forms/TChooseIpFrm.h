#pragma once

#include "common/DuplicateChooser.h"

#include <QDialog>
#include <memory>

class Chart;
class QLabel;
class QPushButton;
class TKytral;

// Two measurements of the same geometry side by side, each with its decay and
// its M, Dev. and Rho; the user keeps one of them. The manual duplicate
// removal asks it once per pair.
class TChooseIpFrm : public QDialog, public DuplicateChooser {
    Q_OBJECT

public:
    explicit TChooseIpFrm(QWidget* owner = nullptr);
    ~TChooseIpFrm() override;

    // Fills the dialog from two rows of the data set; does not show it.
    void SetMeasurements(const TKytral& records, int first, int second);
    // SetMeasurements, then the dialog, modal: KeepCurrent for the left
    // "Keep", KeepCandidate for the right one, StopChoosing when it is closed.
    int Choose(const TKytral& data, int currentRow, int candidateRow) override;

    Chart* Chart1 = nullptr;
    Chart* Chart2 = nullptr;
    QLabel* MTxt = nullptr;
    QLabel* DevTxt = nullptr;
    QLabel* RhoTxt = nullptr;
    QLabel* MTxt2 = nullptr;
    QLabel* DevTxt2 = nullptr;
    QLabel* RhoTxt2 = nullptr;
    QPushButton* ButtonKeep1 = nullptr;
    QPushButton* ButtonKeep2 = nullptr;

    void reject() override;
};

// The dialog created hidden at start-up with the program's other forms.
extern TChooseIpFrm* ChooseIpFrm;
std::unique_ptr<QWidget> CreateChooseIpFrm();
