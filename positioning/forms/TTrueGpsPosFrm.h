#pragma once

#include "platform/forms/FormDialog.h"
#include "positioning/UtmConversion.h"

#include <QDialog>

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
    explicit TTrueGpsPosFrm(QWidget* owner);

    void RadioGroup1Click();
    bool IsMidPoint() const { return FMidPoint; }
    // The distance shown truncated to whole metres.
    void Fill(const TTrueGpsPosValues& values);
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
    QPushButton* HelpButton = nullptr;

    bool FMidPoint = false;
};

using TTrueGpsPosDialog = TFormDialog<TTrueGpsPosFrm, TTrueGpsPosValues>;

// "Convert in UTM positions" with its dialog shown over the owner window.
class TTrueGpsPositionsForms {
public:
    TTrueGpsPositionsForms(TDataSetHost& host, QWidget* owner) : m_dialog(owner), m_command(host, m_dialog) {}

    TTrueGpsPositions& Command() { return m_command; }

private:
    TTrueGpsPosDialog m_dialog;
    TTrueGpsPositions m_command;
};
