#pragma once

#include "processing/NodeBox.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QPushButton;

// The node box of "Reject node..." and "Select window location...": a "from"
// and a "to" box per axis offering the coordinates present; choosing a "from"
// puts the same value into its "to" box (a box around one position). OK is
// refused, the dialog staying open, while the box cannot be used.
class TRejectNodeFrm : public QDialog {
    Q_OBJECT

public:
    explicit TRejectNodeFrm(QWidget* owner);

    void Fill(const TNodeBoxValues& values);
    void Take(TNodeBoxValues& values) const;

    QGroupBox* GroupBox1 = nullptr;
    QComboBox* XLblx = nullptr;
    QComboBox* YLblx = nullptr;
    QComboBox* ZLblx = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QComboBox* X1Lblx = nullptr;
    QComboBox* Y1Lblx = nullptr;
    QComboBox* Z1Lblx = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

private:
    void BitBtn1Click();
    std::array<QComboBox*, 6> Boxes() const { return {XLblx, YLblx, ZLblx, X1Lblx, Y1Lblx, Z1Lblx}; }

    TNodeBoxValues m_values;
};
