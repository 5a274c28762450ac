#pragma once

#include "platform/FileDialog.h"
#include "platform/forms/Chart.h"
#include "plots/ColumnGraph.h"

#include <QDialog>
#include <memory>
#include <vector>

class Interaction;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The graph of one grid column: a curve per measurement level, a check list
// that shows or hides the levels, the electrodes of a clicked point, axis
// ranges set by hand, printing and saving the picture.
class TViewGraphFrm : public QDialog {
    Q_OBJECT

public:
    static inline const QString HintText = QStringLiteral(
        "Click on axis to  modify them, click on curve to display values, or double-click to modify thickness ");

    // Null ui: Qt's own dialogs over the window.
    TViewGraphFrm(QWidget* owner, Interaction* ui);
    ~TViewGraphFrm() override;

    // The curves and the list, one item per level; an item is checked and
    // enabled when its level has points.
    void Fill(const ColumnGraphData& graph, const QString& valueCaption);

    // ---- Handlers ----
    void FormShow();
    void CheckListBox1ClickCheck();
    void CheckListBox1DblClick();
    void Chart1ClickSeries(int series, int index, Qt::MouseButton button, bool doubleClick);
    void Chart1MouseDown();
    void Chart1ClickLegend();
    void Chart1ClickAxis(Chart::Axis axis);
    void BitBtnPrintClick();
    void BitBtn1Click();

    int SeriesCount() const { return int(m_widths.size()); }
    int PenWidth(int series) const { return m_widths[std::size_t(series)]; }

    Chart* Chart1 = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QPushButton* BitBtnPrint = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLabel* Label1 = nullptr;
    FileDialog SaveDialog1{FileDialog::Kind::Save};

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetWidth(int series, int width);
    // The left axis over the values of the shown curves; a flat curve gets a
    // small range around its value.
    void FitValueAxis();
    void FitPositionAxis();

    std::unique_ptr<Interaction> m_ownUi;
    Interaction& m_ui;
    int FPenWidth = 2;
    std::vector<int> m_widths;
    bool m_updatingList = false;
    // The value axis follows the shown curves until the user sets its range.
    bool m_valueAxisAutomatic = true;
    QString m_xTitle;
    QString m_yTitle;
};

// The graph window created hidden at start-up with the program's other forms.
extern TViewGraphFrm* ViewGraphFrm;
std::unique_ptr<QWidget> CreateViewGraphFrm(Interaction* ui = nullptr);
