#pragma once

#include "processing/GroupSelection.h"

#include <QDialog>

class QListWidget;
class QPushButton;

// The check list of the group commands: one item per group, checked to keep
// its rows. OK hands the checks back; Cancel hands nothing back.
class TSelectLevelFrm : public QDialog {
    Q_OBJECT

public:
    explicit TSelectLevelFrm(QWidget* owner);

    void Fill(const TGroupChoice& choice);
    void Take(TGroupChoice& choice) const;

    void BitBtn3Click();
    void BitBtn4Click();

    QListWidget* SectionGroup = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
};
