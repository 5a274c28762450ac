// The measurement grid of the main window: its rows and columns, the keep
// flags, the selection commands and the Options dialog.
#include "mainwindow/forms/TMainFrm.h"

#include "mainwindow/KeepFlags.h"
#include "mainwindow/forms/MeasurementGrid.h"
#include "mainwindow/forms/MeasurementGridModel.h"
#include "mainwindow/forms/OptionsFrm.h"
#include "platform/Interaction.h"
#include "platform/forms/Cursor.h"
#include "platform/forms/GuardedCommand.h"

#include <QLabel>
#include <QMenu>
#include <QHeaderView>
#include <QProgressBar>
#include <QTimer>

void TMainFrm::BuildGrid(QWidget* parent)
{
    TabMesureCLstView = new TMeasurementGrid(parent);
    // Hidden during a download, it keeps its place: the bars below stay at the bottom.
    QSizePolicy policy = TabMesureCLstView->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    TabMesureCLstView->setSizePolicy(policy);
    m_gridModel = new TMeasurementGridModel([this] { return FData.get(); }, FRowKeep, TabMesureCLstView);
    TabMesureCLstView->SetGridModel(m_gridModel);
    ConnectRowSelection();
    connect(TabMesureCLstView, &TMeasurementGrid::keepMarkClicked, this,
            GuardedSlot(*m_ui, [this](int row) { KeepMarkClick(row); }));
    connect(TabMesureCLstView, &TMeasurementGrid::rowsDoubleClicked, this,
            GuardedSlot(*m_ui, [this] { TabMesureCLstViewDblClick(TabMesureCLstView); }));
    // The pop-up opens where the button went down.
    connect(TabMesureCLstView, &TMeasurementGrid::popupRequested, this, [this](const QPoint& globalPos) {
        if (FData && PopupMenu1)
            PopupMenu1->popup(globalPos);
    });
    QHeaderView* header = TabMesureCLstView->horizontalHeader();
    header->setSectionsClickable(true);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::sectionClicked, this,
            GuardedSlot(*m_ui, [this](int viewColumn) { TabMesureCLstViewColumnClick(viewColumn); }));
    connect(header, &QHeaderView::customContextMenuRequested, this,
            GuardedSlot(*m_ui, [this, header](const QPoint& pos) {
                TabMesureCLstViewColumnRightClick(header->logicalIndexAt(pos), header->mapToGlobal(pos));
            }));
}

void TMainFrm::SetupColumns()
{
    m_gridModel->SetupColumns(FColumnVisible, ColumnCaptions(), FColumnHeaderIndex);
}

void TMainFrm::RefreshDisplay(bool parse)
{
    FContinue = true;
    WaitCursor hourglass;
    for (const char* name : RefreshDisplayBusyCommands())
        SetCommandEnabled(QString::fromLatin1(name), false);
    SetStatusText(0, QString());
    ProgressBar1->setValue(0);

    FDisplayReady = false;
    m_gridModel->BeginRebuild();
    const TDisplayFlags flags = RebuildRowKeep(FData.get(), parse, FRowKeep);
    if (!flags.dataSet || !flags.error.isEmpty()) {
        SetStatusText(1, QString());
        NameLblx->clear();
    }
    m_gridModel->EndRebuild();
    FDisplayReady = true;

    SetStatusText(0, KeepStatusText(flags.kept, int(FRowKeep.size())));
    TabMesureCLstView->show();
    for (const TCommandState& state : RefreshDisplayCommandStates(flags))
        SetCommandEnabled(QString::fromLatin1(state.name), state.enabled);
    ProgressBar1->setValue(0);
    // A data set that could not read its own image back says why, rather
    // than showing an empty grid as if that were its content.
    if (!flags.error.isEmpty())
        m_ui->Error(flags.error, ProgramTitle());
}

int TMainFrm::KeptRows() const
{
    return FData ? FData->CountKept(FRowKeep) : 0;
}

void TMainFrm::ShowKeepCounts()
{
    SetStatusText(0, KeepStatusText(KeptRows(), int(FRowKeep.size())));
}

void TMainFrm::ShowKeepChange(int kept)
{
    m_gridModel->RepaintRows();
    SetStatusText(0, KeepStatusText(kept, int(FRowKeep.size())));
    // Without a data set nothing changed that could be saved.
    if (FData)
        SetSaved(false);
}

void TMainFrm::KeepMarkClick(int row)
{
    if (!FData)
        return;
    ToggleRows(FData.get(), FRowKeep, {row});
    ShowKeepChange(KeptRows());
}

void TMainFrm::TabMesureCLstViewDblClick(QObject* sender)
{
    // Only the grid's own double click flips rows: called from elsewhere (a
    // download after marking every row kept) it would flip the selected rows
    // or not depending on where the mouse happens to be.
    if (sender != TabMesureCLstView)
        return;
    WaitCursor hourglass;
    ToggleRows(FData.get(), FRowKeep, TabMesureCLstView->SelectedRows());
    ShowKeepChange(KeptRows());
}

void TMainFrm::Check1Click(QObject*)
{
    WaitCursor hourglass;
    SetRowsKept(FData.get(), FRowKeep, TabMesureCLstView->SelectedRows(), true);
    ShowKeepChange(KeptRows());
}

void TMainFrm::Uncheck1Click(QObject*)
{
    WaitCursor hourglass;
    SetRowsKept(FData.get(), FRowKeep, TabMesureCLstView->SelectedRows(), false);
    ShowKeepChange(KeptRows());
}

void TMainFrm::Invert1Click(QObject*)
{
    WaitCursor hourglass;
    ShowKeepChange(InvertRows(FData.get(), FRowKeep));
}

void TMainFrm::Selectalldata1Click(QObject*)
{
    WaitCursor hourglass;
    TabMesureCLstView->selectAll();
}

void TMainFrm::DeleteUnselectedDataClick(QObject*)
{
    if (!DeleteIgnoredRows(FData.get(), FRowKeep, *m_ui))
        return;
    RefreshDisplay(true);
    SetSaved(false);
}

void TMainFrm::Displayoptions1Click(QObject*)
{
    TOptionsFrm dialog(this, {FTypeGraph, FColumnHeaderIndex, *Timer1, ColumnCaptions()});
    FillVisibleColumns(dialog, FColumnVisible, ColumnCaptions(), FColumnHeaderIndex);
    if (dialog.exec() != QDialog::Accepted)
        return;
    TakeVisibleColumns(dialog, FColumnVisible);
    // The interval the settings keep; a timer that had none runs from now on.
    m_autoSaveInterval = Timer1->interval();
    if (m_autoSaveInterval > 0 && !Timer1->isActive())
        Timer1->start();
    SetupColumns();
    if (FData)
        RefreshDisplay(false);
}
