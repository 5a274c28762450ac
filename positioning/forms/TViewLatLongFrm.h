#pragma once

#include "common/TXYZPoint.h"
#include "platform/CommandDialog.h"
#include "positioning/PositionMap.h"
#include "positioning/PositionMapHost.h"
#include "positioning/Scatter3DModel.h"

#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class Chart;
class Chart3D;
class Interaction;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// "View Latitude Longitude": where the measurements were taken. Mode 0 plots
// the kept rows' GPS positions, mode 1 their distinct electrodes, where the
// user reads an electrode's coordinates, opens the node replacement on it,
// picks electrodes with Alt (or Ctrl) + click and hides a remote electrode.
// It shows the electrodes, or the position, of the grid's selected row.
class TViewLatLongFrm : public QWidget {
    Q_OBJECT

public:
    // Null ui: Qt's message boxes.
    explicit TViewLatLongFrm(Interaction* ui = nullptr);
    ~TViewLatLongFrm() override;

    // The main window, through which the map reads the data set and opens the
    // node replacement; null leaves the map empty.
    void SetHost(PositionMapHost* host) { m_host = host; }
    PositionMapHost* Host() const { return m_host; }

    int GetMode() const { return FViewMode; }
    void SetViewMode(int mode);
    void UpdateModeControls(int mode);
    // Refills the series and widens the bounds to the data.
    void FillChart(int mode, MapBounds& bounds);
    void RefreshChart(int mode);
    // Two-thirds of the size the window had at the geometry from, or the
    // least it takes, around the centre it had there (every use shrinks it
    // again). from is read before the view mode is set: showing the mode's
    // controls may already widen the window.
    static void ShrinkAndCenter(QWidget& form, const QRect& from);
    void ResetSelectionColors();
    // In mode 1 with "3D": the row's electrodes shown apart in the 3D view.
    void HighlightMeasurement(int row);
    // The 3D view afresh from the data set, the selection, the highlight and
    // the hidden remote, keeping the user's rotation, height and zoom.
    void Build3DView();
    // What the 3D view shows, also where no view can be drawn.
    const Scatter3DModel& Model3D() const { return m_model3D; }
    // The grid's selection reaction: false for no row, which ends it; the
    // highlight of the row when the map is shown.
    bool ShowSelectedRow(int row);

    // The data set changed in place (positions, rows or keep flags): the map
    // draws it anew when the command ends (FollowData).
    void DataChanged() { m_stale = true; }
    // The data set goes for another (or for none): what the map kept of it
    // (the remote, the picks, the grid's row) goes too and the map is emptied
    // at once; when the command ends it shows the whole of the new one.
    void DataSetReplaced();
    // At the end of a command, when the map is shown and the data changed
    // since it last drew: the data set's points as they are now, the picks
    // ended. A zoom the user made on the chart stays unless the data set was
    // replaced; without one the axes take the data's extent, as Unzoom does.
    void FollowData();

    // ---- Handlers ----
    void FormShow();
    void FormResize();
    void UnzoomButtonClick();
    void RadioGroup1Click();
    void Chart1ClickSeries(int series, int index, Qt::KeyboardModifiers modifiers);
    void Chart1MouseUp(Qt::KeyboardModifiers modifiers);
    // A click on a point of a subset of the 3D view.
    void Pe3do1DataHotSpot(int subset, int point, Qt::KeyboardModifiers modifiers);
    void Pe3do1MouseUp(Qt::KeyboardModifiers modifiers);
    void EditCoordinateExecute();
    void DefineRemoteExecute();
    void OkButtonClick();
    void HideRemoteActionExecute();
    void MergeElectrodeAutoActionExecute();
    void MergeElectrodeButtonClick();

    // The distance dialog of the automatic merge, in whole metres; the form
    // TMergeElectrodeAutoFrm unless replaced.
    void SetMergeDistanceDialog(std::unique_ptr<TCommandDialog<int>> dialog) { m_mergeDistance = std::move(dialog); }

    QWidget* Panel1 = nullptr;
    QPushButton* UnzoomButton = nullptr;
    QPushButton* MergeElectrodeButton = nullptr;
    QPushButton* MergeElectrodeAutoButton = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* RadioGroup1Item2D = nullptr;
    QRadioButton* RadioGroup1Item3D = nullptr;
    QCheckBox* HideRemote = nullptr;
    QPushButton* Button1 = nullptr;
    QStackedWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    Chart* Chart1 = nullptr;
    int Series1 = 0;
    int Series2 = 0;
    int Series3 = 0;
    Chart3D* Pe3do1 = nullptr;
    QWidget* Panel2 = nullptr;
    QPushButton* EditCoordsButton = nullptr;
    QLabel* CoordinatesLabel = nullptr;
    QWidget* SplitView1 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* StaticText2 = nullptr;
    QPushButton* OkButton = nullptr;
    QAction* MergeElectrodeAction = nullptr;
    QAction* MergeElectrodeAutoAction = nullptr;
    QAction* EditCoordinate = nullptr;
    QAction* HideRemoteAction = nullptr;
    QAction* DefineRemote = nullptr;

    int FViewMode = 0;
    std::vector<TMapPoint> FSelection2D;
    std::vector<TXYZPoint> FSelection3D;
    std::vector<TXYZPoint> FHighlight;
    int FSelectedRow = -1;
    double FClickedX = 0;
    double FClickedY = 0;
    double FClickedZ = 0;
    std::optional<TMapPoint> FRemote;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPanel1();
    void BuildChart();
    void Build3DPage();
    void BuildPanel2();
    void BuildRemotePanel();
    bool Is2D() const;
    PositionMapMode Mode() const;
    QColor SeriesColour(int series) const;
    void DrawHighlight(int row);
    // After the electrodes moved: the chart of the current mode.
    void RedrawMap();
    // The row's electrodes A, B, M, N; nothing for a row the data set does not hold.
    std::optional<std::array<TXYZPoint, 4>> RowElectrodes(int row) const;
    // The remote, the picks and the hidden-remote action as a new showing has them.
    void ForgetShowingState();
    // Shows the model in the 3D view, keeping the user's rotation, height and zoom.
    void Show3DModel(Scatter3DModel model);

    std::unique_ptr<Interaction> m_ownUi;
    Interaction& m_ui;
    PositionMapHost* m_host = nullptr;
    std::unique_ptr<TCommandDialog<int>> m_mergeDistance;
    // Held at the last press on the chart.
    Qt::KeyboardModifiers m_pressModifiers;
    Scatter3DModel m_model3D;
    // The data changed since the map last drew it.
    bool m_stale = false;
    // The data set was replaced since the map last fitted its axes.
    bool m_replaced = false;
    // The user zoomed into the chart since its axes were last fitted.
    bool m_userZoomed = false;
};

// The one map window of the program, created hidden at start-up.
extern TViewLatLongFrm* ViewLatLongFrm;
std::unique_ptr<QWidget> CreateViewLatLongFrm(Interaction* ui = nullptr);
