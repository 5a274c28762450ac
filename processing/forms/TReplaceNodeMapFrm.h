#pragma once

#include "processing/NodeCommands.h"

#include <QDialog>
#include <optional>
#include <vector>

class Chart;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Replace node": the node to move, picked from the list of plan positions
// and the elevations there or by a click on the node map, and the position it
// moves to; or a file of such moves. The map draws the current electrodes in
// red and the potential ones in blue, the chosen node (fuchsia) and its new
// place (lime); dragging zooms, a right click shows everything again.
class TReplaceNodeMapFrm : public QDialog {
    Q_OBJECT

public:
    explicit TReplaceNodeMapFrm(QWidget* owner);

    void Fill(const TReplaceNodeValues& values);
    void Take(TReplaceNodeValues& values) const;

    // The listed position chosen, with the Z text; throws when there is none
    // or the text is no number.
    TXYZPoint GetSelectedNode() const;
    TXYZPoint GetReplacementPosition() const;
    QString GetReplacementFileName() const { return m_fileName; }
    bool GetRecomputeRho() const;

    // The series of the map.
    enum Series { CurrentSeries, PotentialSeries, MarkerSeries };

    QWidget* RelativePanel3 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QComboBox* m_XYCombobox = nullptr;
    QComboBox* m_ZCombobox = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLineEdit* m_replaceX = nullptr;
    QLineEdit* m_replaceY = nullptr;
    QLineEdit* m_replaceZ = nullptr;
    QCheckBox* m_recomputeRhoCheckbox = nullptr;
    QPushButton* m_loadFileButton = nullptr;
    Chart* m_map = nullptr;
    QWidget* Panel2 = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void FillXYCombobox();
    void SelectXYItem(double x, double y);
    void FillZCombobox();
    void BuildMap();
    void FillMapSeries();
    void ShowReplacementMarkers();
    // The "by" boxes at the chosen node; left as they are when there is none.
    void CopySelectedNodeToFields();
    std::optional<TMapPoint> SelectedPosition() const;

    void m_XYComboboxChange();
    void m_replaceChange();
    void coordChange();
    void m_mapClickSeries(int series, int index);
    void m_mapMouseDown(Qt::MouseButton button);
    void m_loadFileButtonClick();
    void m_mapResize();

    TNodeMapNodes m_nodes;
    std::vector<TMapPoint> m_positions;
    std::vector<double> m_elevations;
    std::function<std::optional<QString>()> m_chooseFile;
    QString m_fileName;
    bool m_filling = false;
    bool m_building = false;
};
