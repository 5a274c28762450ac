#pragma once

#include "exports/ExportHost.h"
#include "platform/FileDialog.h"
#include "tests/support/HeadlessHost.h"

#include <QString>
#include <QStringList>

// The main window as the export commands see it, without widgets: it keeps
// the status text and its changes, counts the event pumps and holds the three
// save dialogs.
class ExportTestHost : public HeadlessHost, public TExportHost {
public:
    // What status panel 0 showed before the command ("Data :" counts).
    QString status = QStringLiteral("Data : 3 / 3");
    QStringList statusChanges;
    int pumps = 0;
    FileDialog saveDialog{FileDialog::Kind::Save};
    FileDialog spreadSheetDialog{FileDialog::Kind::Save};
    FileDialog saveDatDialog{FileDialog::Kind::Save};
    char separator = ' ';
    QString dataFileText;
    QString openedFileName;
    TColumnModel shownColumns;
    TColumnModel everyColumn;

    QString fileText;
    QString StatusText() const override { return status; }
    QString FileNameText() const override { return fileText; }
    void SetStatusText(const QString& text) override
    {
        status = text;
        statusChanges << text;
    }
    void ProcessPendingEvents() override { ++pumps; }
    void ShowHelp(int topic) override { HeadlessHost::ShowHelp(topic); }
    FileDialog& ExportDialog(TExportDialog which) override
    {
        switch (which) {
        case TExportDialog::SpreadSheet:
            return spreadSheetDialog;
        case TExportDialog::SaveDat:
            return saveDatDialog;
        case TExportDialog::Save:
            break;
        }
        return saveDialog;
    }
    QString DataFileText() const override { return dataFileText; }
    QString OpenedFileName() const override { return openedFileName; }
    char SpreadsheetSeparator() const override { return separator; }
    TColumnModel ExportColumnModel(bool every) const override { return every ? everyColumn : shownColumns; }
};
