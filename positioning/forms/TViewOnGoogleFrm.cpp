/*
 * Builds the "View on google earth" dialog and moves its values to and from a TViewOnGoogleValues
 * record. The constructor lays out three parts: the choice between electrode and GPS positions,
 * the UTM zone box and the Ok button. Fill loads the proposed zone and hemisphere before the
 * dialog is shown. Take reads back the zone, the hemisphere text and the position choice after it
 * closes. RadioGroup1Click shows the zone box only while electrode positions are chosen.
 */
#include "positioning/forms/TViewOnGoogleFrm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

TViewOnGoogleFrm::TViewOnGoogleFrm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ViewOnGoogleFrm"));
    setWindowTitle(QStringLiteral("View on google earth"));
    setFixedSize(635, 163);

    RadioGroup1 = new QGroupBox(QStringLiteral("Do want to view"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1Electrodes = new QRadioButton(QStringLiteral("Electrode position"), RadioGroup1);
    RadioGroup1Gps = new QRadioButton(QStringLiteral("GPS position (column lat/lon)"), RadioGroup1);
    // The electrodes start checked, and the zone box starts visible to match; the toggled signal
    // is connected only further down, so this call triggers nothing.
    RadioGroup1Electrodes->setChecked(true);
    auto* columns = new QHBoxLayout(RadioGroup1);
    columns->addWidget(RadioGroup1Electrodes);
    columns->addWidget(RadioGroup1Gps);

    GroupBox1 = new QGroupBox(QStringLiteral("UTM Zone"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Label1 = new QLabel(QStringLiteral("Zone :"), GroupBox1);
    Zone = new QSpinBox(GroupBox1);
    Zone->setObjectName(QStringLiteral("Zone"));
    // UTM zones run from 1 to 60; a value Fill passes outside this range is clamped by the spin
    // box.
    Zone->setRange(1, 60);
    Letter = new QComboBox(GroupBox1);
    Letter->setObjectName(QStringLiteral("Letter"));
    // Editable, so Take can hand back any typed text, not only N or S.
    Letter->setEditable(true);
    Letter->addItems({QStringLiteral("N"), QStringLiteral("S")});
    auto* zoneRow = new QHBoxLayout(GroupBox1);
    zoneRow->addWidget(Label1);
    zoneRow->addWidget(Zone);
    zoneRow->addWidget(Letter);
    zoneRow->addStretch();

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Button1 = new QPushButton(QStringLiteral("Ok"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    auto* buttons = new QHBoxLayout(Panel1);
    buttons->addStretch();
    buttons->addWidget(Button1);

    auto* choices = new QHBoxLayout;
    choices->addWidget(RadioGroup1, 1);
    choices->addWidget(GroupBox1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addStretch();
    layout->addWidget(Panel1);

    // Both buttons have RadioGroup1 as parent, so they are exclusive and any change of choice
    // toggles the electrodes button; one connection covers both.
    connect(RadioGroup1Electrodes, &QRadioButton::toggled, this, [this] { RadioGroup1Click(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void TViewOnGoogleFrm::RadioGroup1Click()
{
    GroupBox1->setVisible(IsElectrodePosition());
}

bool TViewOnGoogleFrm::IsElectrodePosition() const
{
    return RadioGroup1Electrodes->isChecked();
}

void TViewOnGoogleFrm::Fill(const TViewOnGoogleValues& values)
{
    Zone->setValue(values.zone);
    const QByteArray letter = values.letter.toLatin1();
    // Keeps only the first Latin-1 character, upper-cased: "south" gives "S", and an empty letter
    // gives "N".
    Letter->setEditText(QString(QLatin1Char(letter.isEmpty() ? 'n' : letter.front())).toUpper());
}

void TViewOnGoogleFrm::Take(TViewOnGoogleValues& values) const
{
    values.zone = Zone->value();
    values.letter = Letter->currentText();
    values.electrodePosition = IsElectrodePosition();
}
