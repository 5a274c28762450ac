#pragma once

#include "positioning/UtmConversion.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

// "Convert in UTM positions": where the GPS positions were taken (at a
// distance from the closest electrode, or at the mid points) and whether
// the coordinates are rounded to the metre.
class TTrueGpsPosFrm : public QDialog {
    Q_OBJECT

public:
    // The distance shown truncated to whole metres.
    TTrueGpsPosFrm(QWidget* owner, double distance);

    void RadioGroup1Click();
    bool IsMidPoint() const { return FMidPoint; }
    void Take(TTrueGpsPosValues& values) const;

    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* RadioGroup1Distance = nullptr;
    QRadioButton* RadioGroup1MidPoint = nullptr;
    QSpinBox* DistanceEdit = nullptr;
    QCheckBox* Round = nullptr;
    QWidget* Panel1 = nullptr;
    QWidget* Panel2 = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

    bool FMidPoint = false;
};

// The dialog over the owner window, built anew for each showing.
class TTrueGpsPosDialog final : public TCommandDialog<TTrueGpsPosValues> {
public:
    explicit TTrueGpsPosDialog(QWidget* owner) : m_owner(owner) {}
    bool Execute(TTrueGpsPosValues& values) override;

private:
    QPointer<QWidget> m_owner;
};

// "Convert in UTM positions" with its dialog shown over the owner window.
class TTrueGpsPositionsForms {
public:
    TTrueGpsPositionsForms(TDataSetHost& host, QWidget* owner) : m_dialog(owner), m_command(host, m_dialog) {}

    TTrueGpsPositions& Command() { return m_command; }

private:
    TTrueGpsPosDialog m_dialog;
    TTrueGpsPositions m_command;
};
