#pragma once

#include "mainwindow/KeepFlags.h"

#include <QTableView>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class TMeasurementGridModel;

// The measurement grid: whole rows selected, several at once, read-only, with
// grid lines. Its mouse rules: a left click on a row's keep mark (the first
// pixels of the "#" column) asks for that row's flag to flip, a second click on
// the same row within the double-click time is swallowed; a double click
// anywhere else on the rows asks for the selected rows to flip; the right
// button asks for the pop-up menu at the click point.
class TMeasurementGrid : public QTableView {
    Q_OBJECT

public:
    // Width of the keep mark's zone at the left of the "#" column.
    static constexpr int kKeepZoneWidth = 18;

    explicit TMeasurementGrid(QWidget* parent = nullptr);

    void SetGridModel(TMeasurementGridModel* model);
    TMeasurementGridModel* GridModel() const { return m_model; }
    // Columns sized as their numbers ask, or to their captions when wider,
    // the "#" column for the largest record number (after the model's rows or
    // columns changed). A column whose width the user set keeps it.
    void ApplyColumnWidths();

    // The selected rows, ascending.
    std::vector<int> SelectedRows() const;
    // The row of the keep zone under a point of the viewport; -1 when none.
    int KeepZoneRow(const QPoint& viewportPos) const;

    // Milliseconds of a steady clock; tests replace it.
    void SetClock(std::function<int64_t()> clock) { m_clock = std::move(clock); }

signals:
    void keepMarkClicked(int row);
    void rowsDoubleClicked();
    void popupRequested(const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // True when the click was on a keep mark and is to go no further.
    bool KeepMarkClick(QMouseEvent* event);
    // The width the "#" column needs for the keep mark and the widest label.
    int RowNumberWidth() const;
    // The column a width belongs to, whichever columns are shown: its data
    // column, -1 for "#".
    int WidthKey(int viewColumn) const;

    TMeasurementGridModel* m_model = nullptr;
    TKeepClickGate m_gate;
    std::function<int64_t()> m_clock;
    std::map<int, int> m_userWidths;
    bool m_applyingWidths = false;
};
