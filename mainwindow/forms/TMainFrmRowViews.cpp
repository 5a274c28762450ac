// The windows that follow the grid's selected row (the IP window and the
// sounding window), the M edits of the selected rows and the duplicate choice.
#include "mainwindow/forms/TMainFrm.h"

#include "mainwindow/forms/MeasurementGrid.h"
#include "mainwindow/forms/MeasurementGridModel.h"
#include "platform/NumberFormat.h"
#include "platform/forms/GuardedCommand.h"
#include "platform/forms/MainFormPlacement.h"
#include "plots/Sounding.h"
#include "plots/forms/TChooseIpFrm.h"
#include "plots/forms/TViewSoundingFrm.h"
#include "positioning/forms/TViewLatLongFrm.h"
#include "processing/ProcessingFrame.h"

#include <QItemSelectionModel>
#include <QScopedValueRollback>

// Selection changes are ignored while m_movingSelection is set. This way, the deselect step inside
// MoveGridSelection does not briefly show "no row" in the row windows.
void TMainFrm::ConnectRowSelection()
{
    connect(TabMesureCLstView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            GuardedSlot(*m_ui, [this](const QItemSelection&, const QItemSelection&) {
                if (!m_movingSelection)
                    TabMesureCLstViewSelectItem();
            }));
    // The map draws what the grid lists: whatever rebuilt or repainted the
    // rows changed what it must draw.
    const auto rowsChanged = [this] {
        // Only a map that is attached to this window is told to redraw; a map attached to another
        // host is left alone.
        if (ViewLatLongFrm && ViewLatLongFrm->Host() == this)
            ViewLatLongFrm->DataChanged();
    };
    connect(m_gridModel, &QAbstractItemModel::modelReset, this, rowsChanged);
    connect(m_gridModel, &QAbstractItemModel::dataChanged, this, rowsChanged);
}

// With detach set, each window also loses its host, so it can no longer call back into this
// window. The sounding window is reset whatever its host is, while the IP and map windows are
// reset only when this window is their host.
void TMainFrm::ForgetViewedRows(bool detach)
{
    // Rows of the data set that goes must not be read (Next, M = 9999) or
    // rejected (OK of the rejection) in the one that comes.
    if (ViewIpFrm && ViewIpFrm->Host() == this) {
        ViewIpFrm->FormShow();
        ViewIpFrm->ShowNoRow();
        if (detach)
            ViewIpFrm->SetHost(nullptr);
    }
    if (ViewSoundingFrm) {
        ViewSoundingFrm->DataSetReplaced();
        if (detach)
            ViewSoundingFrm->SetHost(nullptr);
    }
    if (ViewLatLongFrm && ViewLatLongFrm->Host() == this) {
        ViewLatLongFrm->DataSetReplaced();
        if (detach)
            ViewLatLongFrm->SetHost(nullptr);
    }
}

// Turns a grid item into a data row by reading the item's label as a 1-based number. For example,
// label "12" gives row 11. A label that is not a number, or an item outside FRowKeep, gives -1.
int TMainFrm::RowOfItem(int item) const
{
    if (item < 0 || std::size_t(item) >= FRowKeep.size())
        return -1;
    bool number = false;
    const int label = FRowKeep[std::size_t(item)].Label.toInt(&number);
    return number ? label - 1 : -1;
}

void TMainFrm::ShowIpWindows(int row)
{
    if (!FData || row < 0 || !ViewIpFrm)
        return;
    ViewIpFrm->SetHost(this);
    const TQuintMesure* record = FData->Record(row);
    // A row with no record, or one beyond FRowKeep, clears the IP window instead of showing a
    // stale measurement.
    if (!record || std::size_t(row) >= FRowKeep.size()) {
        ViewIpFrm->ShowNoRow();
        return;
    }
    ViewIpFrm->ShowMeasurement(row, QString::fromLatin1(FRowKeep[std::size_t(row)].Label), *record);
}

void TMainFrm::ViewIPwindows1Click(QObject*)
{
    if (!ViewIpFrm)
        return;
    ViewIpFrm->SetHost(this);
    ShowCentredOnMainForm(*ViewIpFrm);
    ViewIpFrm->setWindowTitle(TViewIpFrm::NoRowCaption);
}

void TMainFrm::ShowPositionMap(int mode)
{
    if (!FData || !ViewLatLongFrm)
        return;
    ViewLatLongFrm->SetHost(this);
    // The mode's controls first: they set the least size the shrink stops at,
    // and a shown window may widen as they show.
    const QRect before = ViewLatLongFrm->geometry();
    ViewLatLongFrm->SetViewMode(mode);
    TViewLatLongFrm::ShrinkAndCenter(*ViewLatLongFrm, before);
    ShowInFront(*ViewLatLongFrm);
    ViewLatLongFrm->FormResize();
}

void TMainFrm::ViewLatLong1Click(QObject*)
{
    ShowPositionMap(0);
}

void TMainFrm::Viewnodesposition1Click(QObject*)
{
    ShowPositionMap(1);
}

void TMainFrm::TabMesureCLstViewSelectItem()
{
    const QModelIndex current = TabMesureCLstView->currentIndex();
    // The current index decides the row, but it counts only if its row is also selected. A current
    // row left behind after a deselect is treated as no selection.
    const int item = current.isValid() ? current.row() : -1;
    const bool selected = item >= 0 && TabMesureCLstView->selectionModel()->isRowSelected(item, {});
    const int row = RowOfItem(item);
    // The map's row callback has the first say: if it refuses the row, neither the IP window nor
    // the sounding window is updated.
    if (OnRowSelectedForMap && FData && selected && !OnRowSelectedForMap(row))
        return;
    // A visible IP window is cleared when nothing is selected, but the sounding window keeps
    // whatever it showed last.
    if (ViewIpFrm && ViewIpFrm->isVisible()) {
        if (FData && selected)
            ShowIpWindows(row);
        else
            ViewIpFrm->ShowNoRow();
    }
    if (ViewSoundingFrm && ViewSoundingFrm->isVisible() && FData && selected)
        ShowSoundingAt(row);
}

void TMainFrm::ShowSoundingAt(int row)
{
    // The title is reset first, so a row without a record leaves the window marked as showing no
    // row.
    ViewSoundingFrm->setWindowTitle(TViewSoundingFrm::NoRowCaption);
    if (row < 0 || !FData->Record(row))
        return;
    // With the "0.##" pattern, 12.5 becomes "Sounding at 12.5 m" and 12 becomes "Sounding at 12
    // m"; the decimal sign follows the regional settings.
    const QString status = QStringLiteral("Sounding at ") +
                           FormatFloat(u"0.## m", FData->SoundingLocation(row), NumberSeparators::Regional());
    TKytral::BadPointScope oneMessage(*FData);
    ViewSoundingFrm->ShowSingle(Sounding::SinglePoints(*FData, FRowKeep, row), status);
}

int TMainFrm::GridRowCount() const
{
    return m_gridModel->rowCount();
}

void TMainFrm::MoveGridSelection(int from, int to)
{
    QItemSelectionModel* selection = TabMesureCLstView->selectionModel();
    {
        // The rollback clears m_movingSelection at the end of this block. The deselect is
        // therefore silent, but the select below does notify the row windows.
        QScopedValueRollback moving(m_movingSelection, true);
        selection->select(m_gridModel->index(from, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
    const QModelIndex target = m_gridModel->index(to, 0);
    selection->setCurrentIndex(target, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    TabMesureCLstView->scrollTo(target);
}

void TMainFrm::ChangeSelectedM(const std::function<void(int row)>& change, int onlyRow)
{
    // Without a data set nothing changed that could be saved.
    if (!FData)
        return;
    for (const int item : TabMesureCLstView->SelectedRows()) {
        // Rows that are not kept are skipped. An item whose label is not a row number ends the
        // loop, leaving the later selected items unchanged.
        if (!IsRowKept(FRowKeep, item))
            continue;
        const int row = RowOfItem(item);
        if (row < 0)
            break;
        // A non-negative onlyRow limits the change to that one data row among the selected ones.
        if ((onlyRow >= 0 && row != onlyRow) || !FData->Record(row))
            continue;
        change(row);
        m_gridModel->RepaintRow(item);
    }
    // Once a data set exists, the set is marked unsaved even if no selected row was changed.
    SetSaved(false);
}

void TMainFrm::SetSelectedMValueTo9999()
{
    // Writes 9999 into M for every kept, selected row that has a record; RestoreSelectedMValue
    // instead recomputes M from the windows.
    ChangeSelectedM([this](int row) { FData->Record(row)->M = 9999.0f; }, -1);
}

void TMainFrm::RestoreSelectedMValue()
{
    ChangeSelectedM([this](int row) { FData->RecomputeMFromWindows(row); }, -1);
}

void TMainFrm::ChangeMValueto9999Click(QObject*)
{
    SetSelectedMValueTo9999();
}

void TMainFrm::RestoreMvalueClick(QObject*)
{
    RestoreSelectedMValue();
}

void TMainFrm::SetMValueTo9999(int measurement)
{
    // A negative measurement does nothing here, since passing -1 to ChangeSelectedM would change
    // every selected row.
    if (measurement >= 0)
        ChangeSelectedM([this](int row) { FData->Record(row)->M = 9999.0f; }, measurement);
}

void TMainFrm::RestoreMValue(int measurement)
{
    if (measurement >= 0)
        ChangeSelectedM([this](int row) { FData->RecomputeMFromWindows(row); }, measurement);
}

void TMainFrm::Sorttablemanual1Click(QObject*)
{
    // ChooseIpFrm is checked here because the lambda below dereferences it.
    if (!FData || !ChooseIpFrm)
        return;
    TProcessingFrame(ProcessingHost()).RunWholeSet([](TKytral& data, const TRowKeepList& rows) {
        data.RemoveDuplicatesManual(rows, *ChooseIpFrm);
        return true;
    });
}

void TMainFrm::Viewsounding1Click(QObject*)
{
    if (!ViewSoundingFrm)
        return;
    ViewSoundingFrm->SetHost(&ProcessingHost());
    ViewSoundingFrm->ClearSounding();
    ShowCentredOnMainForm(*ViewSoundingFrm);
}

void TMainFrm::Soundingsection1Click(QObject*)
{
    if (!FData || !ViewSoundingFrm)
        return;
    // The row keep list is mirrored into the data set before the points are gathered from both.
    MirrorRowKeep(FData.get(), FRowKeep);
    ViewSoundingFrm->SetHost(&ProcessingHost());
    {
        // The scope covers only the building and showing of the points.
        TKytral::BadPointScope oneMessage(*FData);
        ViewSoundingFrm->ShowMulti(Sounding::MultiPoints(*FData, FRowKeep));
    }
    ShowCentredOnMainForm(*ViewSoundingFrm);
}

void TMainFrm::Exterminatebaddatapoint1Click(QObject*)
{
    Soundingsection1Click(nullptr);
    // If Soundingsection1Click returned early because there was no data set or no window, this
    // check skips the rejection mode as well.
    if (FData && ViewSoundingFrm)
        ViewSoundingFrm->EnterRejectionMode(QStringLiteral("Exteminate bad data point..."));
}
