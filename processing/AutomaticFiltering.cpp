#include "processing/AutomaticFiltering.h"

#include "common/TKytral.h"
#include "processing/AutomaticFilterSettings.h"
#include "processing/ProcessingFrame.h"

#include <functional>

bool NoIpValues(const TKytral& data)
{
    for (int i = 0; i < data.RecordCount(); ++i) {
        const TQuintMesure* r = data.Record(i);
        if (r && r->M != 0.0f)
            return false;
    }
    return true;
}

void RunAutomaticFilter(const TProcessingFrame& frame, const TAutomaticFilterSettings& settings)
{
    if (!frame.Guard())
        return;
    TDataSetHost& host = frame.Host();
    host.RunLong([&] {
        TKytral* data = host.Data();
        if (!data)
            return;
        // The data's own ranges before any stage: the quantities the file does
        // not bound then reject nothing.
        TFilterLimits limits;
        bool noIpInUse = false;
        data->GetFilterRanges(limits, noIpInUse);
        settings.OverwriteLimits(limits);

        const auto stage = [&](const std::function<void(const TRowKeepList&)>& operation) {
            frame.Mirror();
            operation(host.RowKeep());
            frame.RebuildImage();
            host.RefreshDisplay(false);
        };
        if (settings.Execute != 0)
            stage([&](const TRowKeepList& rows) { data->RejectOverload(rows); });
        stage([&](const TRowKeepList&) { data->ApplyFilter(limits, settings.AbsVp, NoIpValues(*data), false); });
        stage([&](const TRowKeepList& rows) {
            data->AutomaticFilter(settings.MedianNbSpacing, settings.SliceNbSpacing, rows);
        });
        host.SetSaved(false);
    });
}
