#pragma once

#include "platform/FileDialog.h"
#include "plots/Sounding.h"

#include <QWidget>
#include <memory>
#include <vector>

class Chart;
class Interaction;
class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class TDataSetHost;

// Apparent resistivity against depth: the sounding at the grid's selected
// row, every kept row at once, or every kept row with the bad-point
// rejection, whose marks OK turns into ignored rows.
class TViewSoundingFrm : public QWidget {
    Q_OBJECT

public:
    static inline const QString NoRowCaption = QStringLiteral("SELECT ONE #");
    static inline const QString MultiCaption = QStringLiteral("Multi Sounding");

    // Null ui: Qt's own dialogs over the window.
    explicit TViewSoundingFrm(Interaction* ui = nullptr);
    ~TViewSoundingFrm() override;

    // The window of the data set that OK rejects rows of.
    void SetHost(TDataSetHost* host) { m_host = host; }

    // "View sounding": no point, the default ranges.
    void ClearSounding();
    // The data set went: nothing of it stays, its sounding position neither.
    void DataSetReplaced();
    // The sounding at a row, with its position as the status text.
    void ShowSingle(std::vector<Sounding::Point> points, const QString& status);
    // Every kept row; the chart takes no clicks.
    void ShowMulti(std::vector<Sounding::Point> points);
    // The multi sounding with the filter panel and clickable points.
    void EnterRejectionMode(const QString& caption);

    // ---- Handlers ----
    void CheckBox2Click();
    void Chart1ClickSeries(int index);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void ApplyFilterClick();
    void Button2Click();
    void BitBtn1Click();
    void Button1Click();

    const std::vector<Sounding::Point>& Points() const { return m_points; }
    QString StatusText() const;
    static QColor MarkColour(Sounding::Mark mark);

    QWidget* Panel1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QWidget* FilterPanel = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QLabel* StaticText1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QPushButton* ApplyFilter = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtnPrint = nullptr;
    Chart* Chart1 = nullptr;
    FileDialog SaveDialog1{FileDialog::Kind::Save};

private:
    void SetStatus(const QString& text);
    // The points to the chart, each in the colour of its mark.
    void ShowPoints(std::vector<Sounding::Point> points);
    void SetRhoAxis(const AxisLimits& range);
    void RecolourSeries();
    // First and last index of the points the chart shows; nothing when none.
    std::optional<std::pair<int, int>> PointsInRange() const;

    std::unique_ptr<Interaction> m_ownUi;
    Interaction& m_ui;
    TDataSetHost* m_host = nullptr;
    QLabel* m_status = nullptr;
    std::vector<Sounding::Point> m_points;
};

// The sounding window created hidden at start-up with the program's other forms.
extern TViewSoundingFrm* ViewSoundingFrm;
std::unique_ptr<QWidget> CreateViewSoundingFrm(Interaction* ui = nullptr);
