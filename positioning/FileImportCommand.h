#pragma once

#include "common/DataSetHost.h"
#include "platform/FileDialog.h"
#include "processing/ProcessingFrame.h"

#include <QString>

// The frame of an import from a chosen file: the open dialog, the keep flags
// into the records, the import, and the commit of the rows when the import
// took the file (import returns false when it left the data as they were).
template <typename Import>
void RunFileImport(TDataSetHost& host, FileDialog& openDialog, const QString& fileTypes, Import import)
{
    openDialog.SetFilter(fileTypes);
    openDialog.fileTypeIndex = 1;
    if (!openDialog.Execute(host.UserInteraction()))
        return;
    const TProcessingFrame frame(host);
    if (!frame.Guard())
        return;
    const QString fileName = openDialog.fileName;
    host.RunLong([&] { frame.Mirror(); });
    if (!import(fileName))
        return;
    host.RunLong([&] {
        if (host.Data())
            frame.Commit();
    });
}
