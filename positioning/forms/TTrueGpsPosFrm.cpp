/*
 * Builds the UTM conversion dialog and moves its values in and out. The mid-point radio button's
 * toggled signal keeps FMidPoint in step and disables the distance edit when mid points are
 * chosen. Fill shows the given distance in whole metres, held to the edit's range. Take returns
 * the edit's distance, the rounding box and FMidPoint. Because Fill sets only the distance, the
 * radio buttons and the rounding box start as the constructor left them: distance chosen, no
 * rounding.
 */
#include "positioning/forms/TTrueGpsPosFrm.h"

#include "platform/Help.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Whole metres, as far as a GPS device can stand from a line.
constexpr int kMaxDistance = 9999999;

// A proposal beyond the spin edit's range stops at its end.
int WholeMetres(double distance)
{
    // Truncation goes toward zero, then the result is held to the range: 12.9 gives 12, -3.7 gives
    // -3, 1e8 gives 9999999 and -1e8 gives -9999999.
    const double whole = std::trunc(distance);
    // The negated comparison also sends NaN, which fails every comparison, to -kMaxDistance,
    // together with -infinity.
    if (!(whole > -kMaxDistance))
        return -kMaxDistance;
    // +infinity and anything from kMaxDistance up give kMaxDistance. Every other value is in
    // range, so the int conversion is exact.
    return whole >= kMaxDistance ? kMaxDistance : int(whole);
}

}  // namespace

TTrueGpsPosFrm::TTrueGpsPosFrm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TrueGpsPosFrm"));
    setWindowTitle(QStringLiteral("Convert in UTM positions"));

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    RadioGroup1 = new QGroupBox(QStringLiteral("Lat long coordinates are"), Panel2);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1Distance =
        new QRadioButton(QStringLiteral("distance between GPS device and closest electrode (in meters) :"), RadioGroup1);
    RadioGroup1MidPoint = new QRadioButton(QStringLiteral("mid point"), RadioGroup1);
    // Distance is checked first, which matches FMidPoint's initial false, so no toggled signal is
    // needed at start.
    RadioGroup1Distance->setChecked(true);
    DistanceEdit = new QSpinBox(RadioGroup1);
    DistanceEdit->setObjectName(QStringLiteral("DistanceEdit"));
    // The same bounds as WholeMetres, so a value Fill passes is never clipped again by the spin
    // edit.
    DistanceEdit->setRange(-kMaxDistance, kMaxDistance);
    DistanceEdit->setMinimumHeight(DistanceEdit->sizeHint().height());
    auto* items = new QGridLayout(RadioGroup1);
    items->addWidget(RadioGroup1Distance, 0, 0);
    items->addWidget(DistanceEdit, 0, 1);
    items->addWidget(RadioGroup1MidPoint, 1, 0);
    Round = new QCheckBox(QStringLiteral("Round in meter"), Panel2);
    Round->setObjectName(QStringLiteral("Round"));
    auto* choices = new QVBoxLayout(Panel2);
    choices->addWidget(RadioGroup1);
    choices->addWidget(Round);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    OkButton = new QPushButton(QStringLiteral("OK"), Panel1);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), Panel1);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    // Which item to choose after "Import GPS..." is told there.
    HelpButton = new QPushButton(QStringLiteral("Help"), Panel1);
    HelpButton->setObjectName(QStringLiteral("HelpButton"));
    auto* buttons = new QHBoxLayout(Panel1);
    buttons->addWidget(HelpButton);
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    layout->addWidget(Panel2, 1);
    layout->addWidget(Panel1);

    // A fixed height: the design's 179 pixels, or what the choices need in
    // the user's font.
    setFixedHeight(std::max(179, minimumSizeHint().height()));

    // Only the mid-point button is connected. The two buttons share a parent and are
    // auto-exclusive, so its toggled signal fires on every switch in either direction.
    connect(RadioGroup1MidPoint, &QRadioButton::toggled, this, [this] { RadioGroup1Click(); });
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Help opens the UTM conversion topic.
    connect(HelpButton, &QPushButton::clicked, this, [] { ShowHelp(HelpTopic::UtmConversion); });
}

void TTrueGpsPosFrm::RadioGroup1Click()
{
    FMidPoint = RadioGroup1MidPoint->isChecked();
    DistanceEdit->setEnabled(!FMidPoint);
}

void TTrueGpsPosFrm::Fill(const TTrueGpsPosValues& values)
{
    DistanceEdit->setValue(WholeMetres(values.distance));
}

void TTrueGpsPosFrm::Take(TTrueGpsPosValues& values) const
{
    // The spin value is whole metres, so a distance of 12.9 passed to Fill comes back as 12.0.
    values.distance = double(DistanceEdit->value());
    values.round = Round->isChecked();
    // FMidPoint as last set by the toggle, and false if the mid-point button was never chosen.
    values.midPoint = IsMidPoint();
}
