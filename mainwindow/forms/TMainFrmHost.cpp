// The window's side of the commands that work on the data set: the file
// commands, the processing and export commands and, through the processing host, the
// plot windows.
#include "mainwindow/forms/TMainFrmHost.h"

#include "mainwindow/forms/MeasurementGrid.h"
#include "mainwindow/forms/TOpenOrAddFrm.h"
#include "platform/Help.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

void TMainFrm::BuildHost()
{
    // The order matters. m_host comes first because every command object takes it. m_files must
    // exist before m_pelidrome and m_gpsImport, which take its OpenDialog.
    m_host = std::make_unique<THost>(*this);
    m_files = std::make_unique<TDataFileCommands>(*m_host);
    m_processing = std::make_unique<TProcessingCommands>(*m_host);
    m_nodeCommands = std::make_unique<TNodeCommandForms>(*m_host, this);
    m_corrections = std::make_unique<TCorrectionCommandForms>(*m_host, this);
    m_pelidrome = std::make_unique<TPelidromeImportForms>(*m_host, m_files->OpenDialog, this);
    m_exports = std::make_unique<TExportCommandForms>(*m_host, this);
    m_gpsImport = std::make_unique<TGpsImportForms>(*m_host, m_files->OpenDialog, this);
    m_batch = std::make_unique<TBatchCommands>(*m_host, *m_host);
    m_gpsTracks = std::make_unique<TGpsTrackCommands>(*m_host);
    m_utmConversion = std::make_unique<TTrueGpsPositionsForms>(*m_host, this);
    m_topography = std::make_unique<TTopographyForms>(*m_host, this);
    // Drops are enabled last, because a drop is handed to m_files.
    setAcceptDrops(true);
}

TProcessingHost& TMainFrm::ProcessingHost()
{
    return *m_host;
}

void TMainFrm::ReplaceNodeSpacing(double x, double y, double z, bool presetXY, bool presetZ)
{
    m_nodeCommands->Commands().ReplaceNodeSpacing(x, y, z, presetXY, presetZ);
}

bool TMainFrm::EditElectrodes(const ElectrodeEdit& edit)
{
    // With no data set there is nothing to edit: the method reports false and changes nothing.
    if (!FData)
        return false;
    {
        // The operation lives in its own block, so the long operation has ended before the save
        // and refresh. If edit returns false, nothing is saved or refreshed and the saved flag is
        // left alone.
        TLongOperation operation(*this, true);
        if (!edit(*FData, FRowKeep, operation.Scope()))
            return false;
    }
    // After a successful edit, the data set writes itself out before the grid is rebuilt without
    // parsing. The window is then marked unsaved.
    FData->SaveToStream(2, false, 0, 0);
    RefreshDisplay(false);
    SetSaved(false);
    return true;
}

// ---- Every command on the data set ----

Interaction& TMainFrm::THost::UserInteraction()
{
    // Every THost method reaches the window through m_form; THost keeps no state of its own.
    return *m_form.m_ui;
}

TKytral* TMainFrm::THost::Data()
{
    return m_form.FData.get();
}

TRowKeepList& TMainFrm::THost::RowKeep()
{
    return m_form.FRowKeep;
}

void TMainFrm::THost::RefreshDisplay(bool parse)
{
    m_form.RefreshDisplay(parse);
}

void TMainFrm::THost::SetSaved(bool saved)
{
    m_form.SetSaved(saved);
}

bool TMainFrm::THost::IsSaved() const
{
    return m_form.IsSaved();
}

void TMainFrm::THost::RunLong(const std::function<void()>& work, bool cancellable)
{
    // The operation spans only the call to work. Its destructor ends the long operation even if
    // work throws.
    TLongOperation operation(m_form, cancellable);
    work();
}

void TMainFrm::THost::ResetProgress()
{
    m_form.ProgressBar1->setValue(0);
}

bool TMainFrm::THost::LongSpacing() const
{
    return m_form.LongSpacing1->isChecked();
}

void TMainFrm::THost::SetLongSpacing(bool checked)
{
    m_form.LongSpacing1->setChecked(checked);
}

// ---- The processing commands ----

void TMainFrm::THost::ShowBusyPanel(const QString& message, const QString& progressCaption)
{
    m_form.Label1->setText(message);
    // When a caption is given, it takes the progress bar's place and the bar is hidden;
    // HideBusyPanel shows the bar again.
    if (!progressCaption.isEmpty()) {
        m_form.ProgressBarLbl->setText(progressCaption);
        m_form.ProgressBar1->hide();
    }
    m_form.SetStatusText(0, QString());
    m_form.DownloadGB->show();
    m_form.DownloadGB->raise();
    // The Stop button appears only when the current long operation was started as cancellable.
    m_form.StopDownload->setVisible(m_form.m_longCancellable);
    // Painted before the work holds the thread; clicks are not taken.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TMainFrm::THost::HideBusyPanel()
{
    // This undoes ShowBusyPanel: the bar comes back, the caption is cleared, Stop is shown again
    // and the label returns to the download wait text. The panel is then ready for a download.
    m_form.ProgressBar1->show();
    m_form.ProgressBarLbl->clear();
    m_form.StopDownload->show();
    m_form.DownloadGB->hide();
    m_form.ProgressBar1->setValue(0);
    m_form.TabMesureCLstView->show();
    m_form.Label1->setText(MainFrmText::DownloadWait);
    // The panel took the counts away; they come back with the grid.
    if (m_form.FData)
        m_form.ShowKeepCounts();
}

QString TMainFrm::THost::ProgramFolder() const
{
    return m_form.m_programFolder;
}

void TMainFrm::THost::ShowHelp(int topic)
{
    ::ShowHelp(topic);
}

TPlotFields& TMainFrm::THost::PlotFields()
{
    return m_form.FPlotFields;
}

// ---- The file commands ----

void TMainFrm::THost::SetData(std::unique_ptr<TKytral> data)
{
    m_form.SetData(std::move(data));
}

DataSetServices TMainFrm::THost::Services()
{
    return m_form.Services();
}

void TMainFrm::THost::EnableMenusAfterLoad()
{
    m_form.EnableMenusAfterLoad();
}

void TMainFrm::THost::ProcessPendingEvents()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// ---- The export commands ----

QString TMainFrm::THost::StatusText() const
{
    // Status field 0 holds the kept counts and messages; field 1 holds the file name, which both
    // FileNameText and DataFileText return.
    return m_form.StatusText(0);
}

void TMainFrm::THost::SetStatusText(const QString& text)
{
    m_form.SetStatusText(0, text);
}

QString TMainFrm::THost::FileNameText() const
{
    return m_form.StatusText(1);
}

FileDialog& TMainFrm::THost::ExportDialog(TExportDialog which)
{
    // Save, like any value not named here, falls through to the general SaveDialog.
    switch (which) {
    case TExportDialog::SpreadSheet:
        return m_form.m_files->SaveDialogSpreadSheet;
    case TExportDialog::SaveDat:
        return m_form.m_files->FileSaveDat;
    case TExportDialog::Save:
        break;
    }
    return m_form.m_files->SaveDialog;
}

QString TMainFrm::THost::DataFileText() const
{
    return m_form.StatusText(1);
}

QString TMainFrm::THost::OpenedFileName() const
{
    return m_form.m_files->OpenDialog.fileName;
}

char TMainFrm::THost::SpreadsheetSeparator() const
{
    return m_form.FSeparator;
}

TColumnModel TMainFrm::THost::ExportColumnModel(bool everyColumn) const
{
    return everyColumn ? ColumnCaptions().AllColumns(m_form.FColumnHeaderIndex)
                       : ColumnCaptions().Model(m_form.FColumnVisible, m_form.FColumnHeaderIndex);
}

void TMainFrm::THost::SetDeviceCaption(const QString& caption)
{
    m_form.NameLblx->setText(caption);
}

void TMainFrm::THost::SetFileNameText(const QString& text)
{
    m_form.SetStatusText(1, text);
}

void TMainFrm::THost::ShowDownloadPanel(bool shown)
{
    // Progress is reset whether the panel is shown or hidden. Only showing it raises it above the
    // grid.
    m_form.ProgressBar1->setValue(0);
    m_form.DownloadGB->setVisible(shown);
    if (shown)
        m_form.DownloadGB->raise();
}

void TMainFrm::THost::SetDownloadText(const QString& text)
{
    m_form.ProgressBarLbl->setText(text);
}

void TMainFrm::THost::SetRecordingsCommandVisible(bool visible)
{
    // If no command has this name, nothing happens.
    if (QAction* command = m_form.Command(QStringLiteral("ShowIabandVmnfileinPelidromViewer1")))
        command->setVisible(visible);
}

int TMainFrm::THost::AskOpenOrAdd()
{
    TOpenOrAddFrm dialog(&m_form);
    return dialog.exec();
}

void TMainFrm::THost::StartReceiverViewer(const QString& vmnFile)
{
    m_form.StartReceiverViewer(vmnFile);
}

void TMainFrm::THost::RunReceiverViewer()
{
    // The menu handler registered under this name is called with a null sender. If no handler is
    // registered, nothing runs.
    const auto handler = m_form.m_handlers.constFind(QStringLiteral("RunPelidromViewer1Click"));
    if (handler != m_form.m_handlers.constEnd())
        (*handler)(nullptr);
}

QString TMainFrm::THost::AutosavePath() const
{
    return m_form.m_session.Autosave().Path();
}

QString TMainFrm::THost::SequoraIIFolder() const
{
    return m_form.FSequoraIIFolder;
}

// The field is returned by reference, so the file commands update FLastFile in place;
// DumpVersionField and BatchFile work the same way.
QString& TMainFrm::THost::LastFile()
{
    return m_form.FLastFile;
}

uint32_t& TMainFrm::THost::DumpVersionField()
{
    return m_form.FDumpVersion;
}

// ---- The batch ----

QString TMainFrm::THost::CurrentFileName() const
{
    return m_form.m_files->CurrentFile();
}

bool TMainFrm::THost::LoadWithoutAsking(const QString& file)
{
    return m_form.m_files->LoadWithoutAsking(file);
}

QString& TMainFrm::THost::BatchFile()
{
    return m_form.FBatchFile;
}
