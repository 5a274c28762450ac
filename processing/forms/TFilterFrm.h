#pragma once

#include "processing/ValueFilter.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QGroupBox;
class TBarPlotFrm;
class TProcessingHost;

// The value filter dialog: the histograms of eight quantities of the kept
// rows, each with its limits. "Apply" filters the data set at once; OK hands
// the limits to the command. The command reads IsApplied and GetLimits after
// the dialog closed.
class TFilterFrm : public QDialog, public ValueFilterModel {
    Q_OBJECT

public:
    TFilterFrm(QWidget* owner, TProcessingHost& host, bool* absVp, bool* changeMTo9999, TKytral* data,
               TRowKeepList* rowKeep);

    void BitBtn1Click();
    void ApplyButtonClick();
    void AbsVpCbClick();
    void CustomComboBoxChange();
    void BitBtn3Click();

    QWidget* GridPanel2 = nullptr;
    QWidget* Panel6 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QLabel* PourcentData = nullptr;
    QPushButton* ApplyButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* BitBtn1 = nullptr;
    TBarPlotFrm* RhoBarPlot = nullptr;
    TBarPlotFrm* InBarPlot = nullptr;
    QWidget* VpPanel = nullptr;
    TBarPlotFrm* VpBarPlot = nullptr;
    QCheckBox* AbsVpCb = nullptr;
    TBarPlotFrm* DevBarPlot = nullptr;
    TBarPlotFrm* MBarPlot = nullptr;
    TBarPlotFrm* KBarPlot = nullptr;
    QWidget* DevMPanel = nullptr;
    TBarPlotFrm* DevMBarPlot = nullptr;
    QGroupBox* IgnoreOrChangeM = nullptr;
    QRadioButton* ChangeMItem = nullptr;
    QRadioButton* IgnoreItem = nullptr;
    QComboBox* CustomComboBox = nullptr;
    TBarPlotFrm* CustomBarPlot = nullptr;

private:
    // A histogram and the quantity whose limits it holds.
    struct Histogram {
        TBarPlotFrm* plot;
        TFilterQuantity quantity;
    };

    void BuildGrid();
    void BuildButtonPanel();
    void FitToScreen();
    void ShowLimits();
    void UpdateKeepLabel();
    void FillHistograms();
    void FillHistogram(TBarPlotFrm* plot, TFilterQuantity quantity);
    void FillVpHistogram();
    void FillCustomHistogram();
    // The OK steps; false, with the message shown, when a box holds no number.
    bool TakeLimits();
    // The histograms filled from their boxes, in the dialog's order, the Dev/M
    // one only while shown; the custom one last.
    std::vector<Histogram> FixedHistograms() const;
    bool DevMShown() const;
    std::optional<TFilterQuantity> CustomChoice() const;

    TProcessingHost& m_host;
};

// The Value command's dialog on TFilterFrm, over the owner.
class TFilterFrmDialog final : public TValueFilterDialog {
public:
    TFilterFrmDialog(QWidget* owner, TProcessingHost& host) : m_owner(owner), m_host(host) {}
    std::optional<TFilterLimits> Execute(bool& absVp, bool& changeMTo9999, TKytral& data,
                                         TRowKeepList& rows) override;

private:
    QWidget* m_owner;
    TProcessingHost& m_host;
};
