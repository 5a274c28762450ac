/*
 * Handles clicks on the measurement grid's column headers. A left click on a graphable data column
 * opens a modal graph of that column. A right click stores the column as the sort key and shows
 * the column popup, whose ascending and descending items then sort by it. HeaderSortNumber gives
 * the graph and the sort the same one-based column number, and SortRows relies on a right click
 * having set FSortColumn first.
 */
#include "mainwindow/GridCells.h"
#include "mainwindow/forms/MeasurementGridModel.h"
#include "mainwindow/forms/TMainFrm.h"
#include "platform/forms/Cursor.h"
#include "platform/forms/MainFormPlacement.h"
#include "plots/ColumnGraph.h"
#include "plots/forms/TViewGraphFrm.h"

#include "common/TKytral.h"

#include <QMenu>
#include <exception>
#include <memory>

int TMainFrm::HeaderSortNumber(int viewColumn) const
{
    // View column 0 or below maps to 1, and any other view column maps to its data column plus
    // one: a view column whose data column is 2 gives 3, and one the model cannot map (-1) gives
    // 0.
    return viewColumn <= 0 ? 1 : m_gridModel->DataColumn(viewColumn) + 1;
}

void TMainFrm::TabMesureCLstViewColumnClick(int viewColumn)
{
    const int column = m_gridModel->DataColumn(viewColumn);
    // View column 0, unmapped columns and columns whose spec is not graphable open nothing.
    if (viewColumn <= 0 || column < 0 || !GridColumnSpec(column).graphable)
        return;
    WaitCursor hourglass;
    if (!FData)
        return;
    std::unique_ptr<TViewGraphFrm> graph;
    try {
        graph = std::make_unique<TViewGraphFrm>(this, m_ui);
        CentreOnMainForm(*graph);
        const QString caption = m_gridModel->headerData(viewColumn, Qt::Horizontal, Qt::DisplayRole).toString();
        // FTypeGraph == 1 selects the other kind of column graph; the caption is the header text
        // as shown.
        graph->Fill(BuildColumnGraph(*FData, FRowKeep, HeaderSortNumber(viewColumn), FTypeGraph == 1), caption);
    } catch (const std::exception&) {
        // A graph that could not be filled is not shown, as a half-drawn graph would mislead.
        return;
    }
    // The hook sees the graph only after it was filled without throwing.
    if (OnColumnGraphFilled)
        OnColumnGraphFilled(graph.get());
    // The wait cursor lives until the method returns, so an arrow is pushed over it while the
    // modal graph runs.
    PushCursor(Qt::ArrowCursor);
    graph->exec();
    PopCursor();
}

void TMainFrm::TabMesureCLstViewColumnRightClick(int viewColumn, const QPoint& globalPos)
{
    if (!FData || viewColumn < 0)
        return;
    FSortColumn = HeaderSortNumber(viewColumn);
    // A sort number of 0 comes from an unmapped column and shows no menu.
    if (FSortColumn > 0 && PopupMenuColumn)
        PopupMenuColumn->popup(globalPos);
}

void TMainFrm::SortRows(bool ascending)
{
    if (!FData)
        return;
    FData->SortByColumn(FSortColumn, ascending);
    FData->SaveToStream(2, false, 0, 0);
    RefreshDisplay(false);
}

void TMainFrm::Sortascending1Click(QObject*)
{
    SortRows(true);
}

void TMainFrm::Sortdescending1Click(QObject*)
{
    SortRows(false);
}
