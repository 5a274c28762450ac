#pragma once

#include "positioning/GoogleEarthViews.h"

#include <QDialog>
#include <QPointer>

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
    TViewOnGoogleFrm(QWidget* owner, char hemisphere, int zone);

    void RadioGroup1Click();
    bool IsElectrodePosition() const;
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

// The dialog over the owner window, built anew for each showing.
class TViewOnGoogleDialog final : public TCommandDialog<TViewOnGoogleValues> {
public:
    explicit TViewOnGoogleDialog(QWidget* owner) : m_owner(owner) {}
    bool Execute(TViewOnGoogleValues& values) override;

private:
    QPointer<QWidget> m_owner;
};
