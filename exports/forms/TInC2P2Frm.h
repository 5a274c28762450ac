#pragma once

#include "exports/Res2dinvExport.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Remote electrode location": whether the exact geometric factor is used
// and where the remote current (C2) and potential (P2) electrodes stand. The
// positions can be typed only while the check box is on; P2 is shown for
// pole-pole data only.
class TInC2P2Frm : public QDialog {
    Q_OBJECT

public:
    using THelp = std::function<void(int topic)>;
    static constexpr int kHelpTopic = 1500;

    TInC2P2Frm(QWidget* owner, THelp help);

    void Fill(const TRemoteElectrodeEntries& entries);
    void Take(TRemoteElectrodeEntries& entries) const;

    QCheckBox* CheckBox1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit[6] = {};
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;

private:
    void CheckBox1Click();
    void ShowP2(bool shown);

    THelp m_help;
};
