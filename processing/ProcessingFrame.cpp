/*
 * Runs processing commands on the host's data set inside the host's long operation, as the mirror
 * step, a work callback, then the commit. Run and RunKeepingImageWhen check Guard first.
 * RunWholeSet needs only a loaded data set and skips the mirror. All of them go through RunLong,
 * which turns the work's answer into a TAfterWork choice.
 */
#include "processing/ProcessingFrame.h"

#include "common/TKytral.h"

bool TProcessingFrame::Guard() const
{
    const TKytral* data = m_host.Data();
    // True only when a data set is loaded and its device type differs from DeviceType::Kytral;
    // false when there is none.
    return data && data->FDeviceType != DeviceType::Kytral;
}

TProcessingFrame::TStep TProcessingFrame::CommittingWhen(const TWork& work)
{
    // The step holds work by reference, not by copy, so work must outlive every call of the step.
    return [&work](TKytral& data, const TRowKeepList& rows) {
        return work(data, rows) ? TAfterWork::Commit : TAfterWork::Stop;
    };
}

bool TProcessingFrame::Run(const TWork& work) const
{
    return Guard() && RunLong(true, CommittingWhen(work));
}

bool TProcessingFrame::RunKeepingImageWhen(const TWork& imageHoldsRecords) const
{
    return Guard() && RunLong(true, [&imageHoldsRecords](TKytral& data, const TRowKeepList& rows) {
               return imageHoldsRecords(data, rows) ? TAfterWork::CommitKeepingImage : TAfterWork::Commit;
           });
}

bool TProcessingFrame::Run(TOperation operation) const
{
    return Run([operation](TKytral& data, const TRowKeepList& rows) {
        (data.*operation)(rows);
        return true;
    });
}

bool TProcessingFrame::RunWholeSet(const TWork& work) const
{
    return m_host.Data() && RunLong(false, CommittingWhen(work));
}

bool TProcessingFrame::RunLong(bool mirror, const TStep& work) const
{
    bool committed = false;
    m_host.RunLong([&] {
        // Read inside the long operation: from here on nothing else can
        // replace the data set.
        TKytral* data = m_host.Data();
        // The data set can be gone by the time the long operation runs; committed then stays
        // false.
        if (!data)
            return;
        if (mirror)
            Mirror();
        const TAfterWork after = work(*data, m_host.RowKeep());
        if (after == TAfterWork::Stop)
            return;
        // CommitKeepingImage arrives here as false, so the file image stays as the work left it.
        Commit(after == TAfterWork::Commit);
        committed = true;
    });
    return committed;
}

void TProcessingFrame::Mirror() const
{
    MirrorRowKeep(m_host.Data(), m_host.RowKeep());
}

bool TProcessingFrame::MirrorPositionedRows() const
{
    bool positioned = true;
    m_host.RunLong([&] {
        TKytral* data = m_host.Data();
        const TRowKeepList& rows = m_host.RowKeep();
        // Stops at the first record with HasXyz 0, after setting that row's flag. With three rows
        // and row 1 unpositioned, rows 0 and 1 get their flags, row 2 keeps its old one, and the
        // result is false. Rows without a record are passed over.
        for (int row = 0; data && row < int(rows.size()); ++row) {
            data->SetRowKept(row, rows[std::size_t(row)].Kept);
            const TQuintMesure* record = data->Record(row);
            if (record && record->HasXyz == 0) {
                positioned = false;
                return;
            }
        }
    });
    return positioned;
}

void TProcessingFrame::RebuildImage() const
{
    if (TKytral* data = m_host.Data())
        data->SaveToStream(2, false, 0, 0);
}

void TProcessingFrame::Commit(bool rebuildImage) const
{
    if (rebuildImage)
        RebuildImage();
    m_host.RefreshDisplay(false);
    m_host.SetSaved(false);
}

void TProcessingFrame::RecomputeRho(TKytral& data, const TRowKeepList& rows) const
{
    // The image is rebuilt before Rho is recomputed, so the recomputation reads the rebuilt image.
    RebuildImage();
    data.RecomputeRho(rows);
}
