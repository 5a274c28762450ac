#pragma once

#include "common/TKytral.h"
#include "platform/CommandDialog.h"
#include "processing/ProcessingFrame.h"

// A command with a dialog first: inside one long operation the keep flags are
// mirrored (this stands when the dialog is cancelled) and prepare(data, rows)
// gives the values the dialog shows; the dialog runs outside it; on OK,
// inside another, apply(data, rows, values) and the commit. Nothing without
// a data set.
template <typename Values, typename Prepare, typename Apply>
void RunDialogCommand(const TProcessingFrame& frame, TCommandDialog<Values>& dialog, Prepare prepare, Apply apply)
{
    if (!frame.Guard())
        return;
    TDataSetHost& host = frame.Host();
    TKytral* data = nullptr;
    Values values;
    host.RunLong([&] {
        data = host.Data();
        if (!data)
            return;
        frame.Mirror();
        values = prepare(*data, host.RowKeep());
    });
    if (!data || !dialog.Execute(values))
        return;
    host.RunLong([&] {
        // The modal dialog kept the data set in place.
        if (host.Data() != data)
            return;
        apply(*data, host.RowKeep(), values);
        frame.Commit();
    });
}
