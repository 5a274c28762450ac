#pragma once

#include "common/TQuintMesure.h"

#include <QWidget>
#include <memory>

class Chart;
class Interaction;
class QCheckBox;
class QLabel;
class QPushButton;

// What the IP window reaches of the main window: the grid's rows and
// selection, the fill of the window and the M edits of one measurement.
class IpWindowHost {
public:
    virtual ~IpWindowHost() = default;
    virtual int GridRowCount() const = 0;
    // Row from loses its selection; row to becomes the current row, selected
    // and scrolled into view. The grid's selection reaction then runs.
    virtual void MoveGridSelection(int from, int to) = 0;
    virtual void ShowIpWindows(int row) = 0;
    virtual void SetMValueTo9999(int row) = 0;
    virtual void RestoreMValue(int row) = 0;
};

// The IP decay of one measurement: its window chargeabilities against the
// window ends, the part below 0 shaded, the normalised decay under it, and
// its M, Dev., Vp and Rho. It follows the grid's selected row, steps through
// the rows with Prev and Next and sets M aside as 9999 or restores it.
class TViewIpFrm : public QWidget {
    Q_OBJECT

public:
    static inline const QString NoRowCaption = QStringLiteral("SELECT ONE #");
    static inline const QString RowCaption = QStringLiteral("Ip Windows #");

    // Null ui: Qt's message boxes for a failing handler.
    explicit TViewIpFrm(Interaction* ui = nullptr);
    ~TViewIpFrm() override;

    void SetHost(IpWindowHost* host) { m_host = host; }
    IpWindowHost* Host() const { return m_host; }

    // The measurement of a row: caption, texts, buttons and both decays.
    void ShowMeasurement(int row, const QString& rowLabel, const TQuintMesure& record);
    // No row shown: "SELECT ONE #", the buttons off, the texts empty.
    void ShowNoRow();
    bool ShowsRow() const { return windowTitle() != NoRowCaption; }
    // How many times a measurement was shown, for the tests of the grid's reaction.
    int Fills() const { return m_fills; }

    // ---- Handlers ----
    void FormShow();
    void CheckBox1Click();
    void CheckBox2Click();
    void nextButtonClick();
    void prevButtonClick();
    void MTo9999Click();

    int FCurrentRow = 0;

    QPushButton* prevButton = nullptr;
    QCheckBox* MTo9999 = nullptr;
    QPushButton* nextButton = nullptr;
    Chart* IpGraph = nullptr;
    Chart* NGraph = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QLabel* MTxt = nullptr;
    QLabel* DevTxt = nullptr;
    QLabel* VpTxt = nullptr;
    QLabel* RhoTxt = nullptr;
    QCheckBox* CheckBox2 = nullptr;

    // The series of the charts: the negative area and the decay line of
    // IpGraph, the normalised decay of NGraph.
    static constexpr int kAreaSeries = 0;
    static constexpr int kLineSeries = 1;
    static constexpr int kNormalisedSeries = 0;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ClearCharts();
    void Step(int direction);

    std::unique_ptr<Interaction> m_ownUi;
    Interaction& m_ui;
    IpWindowHost* m_host = nullptr;
    bool m_changingFlags = false;
    int m_fills = 0;
};

// The IP window created hidden at start-up with the program's other forms.
extern TViewIpFrm* ViewIpFrm;
std::unique_ptr<QWidget> CreateViewIpFrm(Interaction* ui = nullptr);
