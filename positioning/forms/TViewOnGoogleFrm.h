#pragma once

#include "platform/forms/FormDialog.h"
#include "positioning/GoogleEarthViews.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

// "View on google earth": electrode or GPS positions, and the UTM zone and
// hemisphere of the electrodes' coordinates, shown only for the electrodes.
// The hemisphere is typed freely; the writer says when it is no hemisphere.
class TViewOnGoogleFrm : public QDialog {
    Q_OBJECT

public:
    explicit TViewOnGoogleFrm(QWidget* owner);

    void RadioGroup1Click();
    bool IsElectrodePosition() const;
    // The proposed zone and hemisphere; "N" without a hemisphere.
    void Fill(const TViewOnGoogleValues& values);
    void Take(TViewOnGoogleValues& values) const;

    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* RadioGroup1Electrodes = nullptr;
    QRadioButton* RadioGroup1Gps = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QSpinBox* Zone = nullptr;
    QComboBox* Letter = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* Button1 = nullptr;
};

using TViewOnGoogleDialog = TFormDialog<TViewOnGoogleFrm, TViewOnGoogleValues>;
