#pragma once

#include "common/ColumnTexts.h"
#include "common/DataSetHost.h"

#include <QString>

class FileDialog;

// The save dialogs of the main window an export can save through. Each keeps
// the folder and name last chosen in it while the program runs.
enum class TExportDialog {
    Save,         // the shared export dialog, with the fifteen file types
    SpreadSheet,  // text and comma-separated spreadsheets
    SaveDat,      // the inversion files that write their companions themselves
};

// What the export commands need of the main window beyond the data set.
class TExportHost : public virtual TDataSetHost {
public:
    // Status panel 0, where a running export says so.
    virtual QString StatusText() const = 0;
    virtual void SetStatusText(const QString& text) = 0;
    // Status panel 1: the current data file's path.
    virtual QString FileNameText() const = 0;
    // Lets the window paint and handle what came meanwhile (user input aside).
    virtual void ProcessPendingEvents() = 0;
    virtual FileDialog& ExportDialog(TExportDialog which) = 0;
    // The current data file as status panel 1 names it; empty for none.
    virtual QString DataFileText() const = 0;
    // The file name the open dialog holds: the data file last chosen there.
    virtual QString OpenedFileName() const = 0;
    // Opens the help at a topic number.
    virtual void ShowHelp(int topic) = 0;
    // "Spreadsheet separator": ',', ';', ' ' or TAB.
    virtual char SpreadsheetSeparator() const = 0;
    // The grid's shown columns under the chosen header set; with everyColumn
    // all 80 columns under it.
    virtual TColumnModel ExportColumnModel(bool everyColumn) const = 0;
};
