/*
 * Presents the main window, as a single object, to five families of commands: data files,
 * downloads, processing, exports and batch, each through its own base interface. It holds only a
 * reference to the window, so it must not outlive it. BuildHost creates it before any command
 * object, since each of them is given it. Its methods either forward to the window's members and
 * widgets or return references to window fields, which the commands then change in place.
 */
#pragma once

#include "download/DownloadCommands.h"
#include "exports/ExportHost.h"
#include "mainwindow/DataFileCommands.h"
#include "mainwindow/forms/TMainFrm.h"
#include "processing/BatchProcessor.h"
#include "processing/ProcessingHost.h"

// The window as its file, download, processing and export commands and plot
// windows see it.
class TMainFrm::THost final : public TDataFileWindow, public TDownloadWindow, public TProcessingHost, public TExportHost,
                            public TBatchHost {
public:
    // The window is referenced, not owned. Both are created and destroyed together by the window
    // itself.
    explicit THost(TMainFrm& form) : m_form(form) {}

    // ---- Every command on the data set ----
    Interaction& UserInteraction() override;
    // Returns null while no data set is loaded, so callers must check it.
    TKytral* Data() override;
    TRowKeepList& RowKeep() override;
    void RefreshDisplay(bool parse) override;
    void SetSaved(bool saved) override;
    bool IsSaved() const override;
    void RunLong(const std::function<void()>& work, bool cancellable) override;
    void ResetProgress() override;
    bool LongSpacing() const override;
    void SetLongSpacing(bool checked) override;

    // ---- The processing commands ----
    void ShowBusyPanel(const QString& message, const QString& progressCaption = QString()) override;
    void HideBusyPanel() override;
    QString ProgramFolder() const override;
    void ShowHelp(int topic) override;
    TPlotFields& PlotFields() override;

    // ---- The file commands ----
    void SetData(std::unique_ptr<TKytral> data) override;
    DataSetServices Services() override;
    void EnableMenusAfterLoad() override;
    void ProcessPendingEvents() override;
    void SetDeviceCaption(const QString& caption) override;
    void SetFileNameText(const QString& text) override;
    void ShowDownloadPanel(bool shown) override;
    void SetDownloadText(const QString& text) override;
    void SetRecordingsCommandVisible(bool visible) override;
    int AskOpenOrAdd() override;
    void StartReceiverViewer(const QString& vmnFile) override;
    void RunReceiverViewer() override;
    QString AutosavePath() const override;
    QString SequoraIIFolder() const override;
    // LastFile, DumpVersionField and BatchFile return writable references into the window's own
    // fields.
    QString& LastFile() override;
    uint32_t& DumpVersionField() override;

    // ---- The export commands ----
    QString StatusText() const override;
    QString FileNameText() const override;
    void SetStatusText(const QString& text) override;
    FileDialog& ExportDialog(TExportDialog which) override;
    QString DataFileText() const override;
    QString OpenedFileName() const override;
    char SpreadsheetSeparator() const override;
    TColumnModel ExportColumnModel(bool everyColumn) const override;

    // ---- The batch ----
    QString CurrentFileName() const override;
    bool LoadWithoutAsking(const QString& file) override;
    QString& BatchFile() override;

    // ---- The download commands ----
    QString FinishDownload(int leastSize) override;
    bool ConfirmReplaceData() override;
    void ForgetFileName() override;
    LinkPortHolder& Ports() override;
    int LinkKind() const override;
    QString SkyletAddress() const override;
    void ClearGrid() override;
    void ShowGrid(bool shown) override;
    void ShowKeptCounts() override;
    ProgressReporter& DownloadProgress() override;
    void RunTransfer(const std::function<void()>& work) override;
    void RunDialog(const std::function<void()>& work) override;
    QString ModemDevice() const override;

private:
    // Every override goes through this one reference.
    TMainFrm& m_form;
};
