#pragma once

#include "exports/Res2dinvExport.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Water surveys": the water's resistivity and the distance from the sounder
// to the first current electrode. It has only an OK button; closing it any
// other way keeps what was typed too.
class TWaterSurveysFrm : public QDialog {
    Q_OBJECT

public:
    explicit TWaterSurveysFrm(QWidget* owner);

    void Fill(const TWaterSurveyEntries& entries);
    void Take(TWaterSurveyEntries& entries) const;

    QLabel* Label1 = nullptr;
    QLineEdit* WaterResLblx = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* DistanceLblx = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

// The water dialog as the writer asks it: the entries are taken whatever
// way it closed.
class TWaterSurveyFormDialog final : public TWaterSurveyDialog {
public:
    explicit TWaterSurveyFormDialog(QWidget* owner) : m_owner(owner) {}
    bool Execute(TWaterSurveyEntries& entries) override;

private:
    QWidget* m_owner;
};
