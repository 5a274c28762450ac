/*
 * Shows two text fields, the water resistivity and the sounder-to-electrode distance, with an OK
 * button. Fill puts the entries' strings into the fields and Take copies the field text back
 * unchanged. Execute runs the form modally between the two.
 */
#include "exports/forms/TWaterSurveysFrm.h"

#include "processing/forms/DialogControls.h"
#include "platform/forms/FormDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TWaterSurveysFrm::TWaterSurveysFrm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("WaterSurveysFrm"));
    setWindowTitle(QStringLiteral("Water surveys"));
    auto* grid = new QGridLayout(this);
    Label1 = new QLabel(QStringLiteral("Water resitivity  (Ohm.m) :"), this);
    // The start text "0" shows only until Fill replaces it with the entries' values.
    WaterResLblx = new QLineEdit(QStringLiteral("0"), this);
    WaterResLblx->setObjectName(QStringLiteral("WaterResLblx"));
    Label2 = new QLabel(QStringLiteral("Distance between sounder and first current electrode Ca (m) : "), this);
    DistanceLblx = new QLineEdit(QStringLiteral("0"), this);
    DistanceLblx->setObjectName(QStringLiteral("DistanceLblx"));
    BitBtn1 = CommandButton(this, QStringLiteral("BitBtn1"), QStringLiteral("OK"));
    BitBtn1->setDefault(true);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(WaterResLblx, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(DistanceLblx, 1, 1);
    grid->addWidget(BitBtn1, 2, 1, Qt::AlignRight);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

void TWaterSurveysFrm::Fill(const TWaterSurveyEntries& entries)
{
    WaterResLblx->setText(entries.waterResistivity);
    DistanceLblx->setText(entries.distance);
}

void TWaterSurveysFrm::Take(TWaterSurveyEntries& entries) const
{
    entries.waterResistivity = WaterResLblx->text();
    entries.distance = DistanceLblx->text();
}

bool TWaterSurveyFormDialog::Execute(TWaterSurveyEntries& entries)
{
    TWaterSurveysFrm form(m_owner);
    form.Fill(entries);
    ExecuteModalForm(form);
    // The text goes back as typed; no number is parsed or checked here.
    form.Take(entries);
    // True in every case, so the caller never treats the dialog as cancelled.
    return true;
}
