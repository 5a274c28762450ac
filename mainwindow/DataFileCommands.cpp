/*
 * Carries out the main window's data file commands through the TDataFileWindow interface: opening
 * binary and raw instrument files, saving, merging, differences, splitting and finishing a
 * download. Open sorts a file by kind and passes it to OpenBinary, which picks a data class from
 * the device type read from the bytes, or to OpenRaw, which uses a registered reader. Both hand
 * the new data set to the window through Replace, which also clears the pending dump version.
 * m_savePath holds what a plain Save writes and is cleared for raw and imported data, and
 * m_currentFile holds the last file opened. ChooseBinaryName and PlanFinishDownload decide the
 * names and the parts a save or a finished download writes.
 */
#include "mainwindow/DataFileCommands.h"

#include "exports/ExportFrame.h"

#include "mainwindow/DataFileMerge.h"
#include "mainwindow/MainSession.h"
#include "platform/Interaction.h"
#include "platform/MemoryStream.h"
#include "processing/ProcessingCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Runs the clean-up when the scope ends, also when an exception leaves it.
template <typename Function>
class ScopeExit {
public:
    // Holds a callable and calls it from the destructor. Copying is deleted, so the clean-up runs
    // exactly once, for the object that owns it.
    explicit ScopeExit(Function function) : m_function(std::move(function)) {}
    ~ScopeExit() { m_function(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Function m_function;
};

}  // namespace

QString ReplaceExtension(const QString& name, const QString& extension)
{
    return WithoutExtension(name) + extension;
}

QString BinaryFileName(const QString& name)
{
    // "survey.vmn" becomes "survey.bin".
    return ReplaceExtension(name, QStringLiteral(".bin"));
}

QString FolderOfName(const QString& name)
{
    // For "C:/data/x.bin" this is "C:/data/".
    return name.left(FilePartStart(name));
}

TFinishDownloadPlan PlanFinishDownload(int records, qint64 imageSize, int leastSize, uint32_t dumpVersion)
{
    // However a transfer ends, the image is rebuilt with its head, so only
    // the records tell whether anything came.
    if (records <= 0)
        return {};
    // With 5 records, an image of 100 bytes and a least size of 50, the plan asks and writes the
    // data without a dump. With an image of 40 bytes and version Iab, it asks and writes only the
    // .iab dump.
    const bool larger = imageSize > leastSize;
    if (!larger && dumpVersion == DumpVersion::None)
        return {};
    // A nonzero version that is neither Iab nor Vmn still makes the plan ask, but no dump is
    // written.
    const bool knownDump = dumpVersion == DumpVersion::Iab || dumpVersion == DumpVersion::Vmn;
    return {true, larger, knownDump ? dumpVersion : DumpVersion::None};
}

TDataFileCommands::TDataFileCommands(TDataFileWindow& window)
    : TDataFileCommands(window, RawFileReaders(), DataSetClasses())
{
}

// The reader and class registries are kept by reference, so they must outlive this object.
TDataFileCommands::TDataFileCommands(TDataFileWindow& window, const TRawFileReaders& readers,
                                     const TDataSetClasses& classes)
    : m_window(window), m_readers(readers), m_classes(classes)
{
    // Only these fixed settings are made once; the open and binary save dialogs get their filters
    // on each use.
    SaveDialogBin.overwritePrompt = true;
    SaveDialog.overwritePrompt = true;
    SaveDialogSpreadSheet.overwritePrompt = true;
    SaveDialogSpreadSheet.SetFilter(ExportText::SpreadSheetTypes);
    FileSaveDat.defaultExtension = QStringLiteral(".dat");
    FileSaveDat.SetFilter(ExportText::SaveDatTypes);
}

bool TDataFileCommands::ConfirmReplaceData()
{
    // Without data, or with saved data, nothing can be lost, so there is no question. Otherwise
    // only a Yes answer allows the replacement.
    if (!m_window.Data() || m_window.IsSaved())
        return true;
    const int answer = m_window.UserInteraction().Message(
        {SessionText::QuitQuestion, SessionText::QuitCaption, MessageIcon::Warning, MessageButtons::YesNo, IdNo});
    return answer == IdYes;
}

void TDataFileCommands::Replace(std::unique_ptr<TKytral> data)
{
    m_window.SetData(std::move(data));
    // A dump left by a download belongs to the data set it came with.
    m_window.DumpVersionField() = DumpVersion::None;
}

bool TDataFileCommands::LoadFile(const QString& name, bool noDialog)
{
    OpenDialog.SetFilter(DataFileText::OpenTypes);
    OpenDialog.fileTypeIndex = 1;
    QString file = name;
    // An empty name or the autosave copy opens the dialog without a preset file. It opens in the
    // documents folder only when the dialog has no last folder; otherwise the folder is left
    // empty.
    if (name.isEmpty() || name == m_window.AutosavePath()) {
        OpenDialog.fileName.clear();
        OpenDialog.folder = OpenDialog.LastFolder().isEmpty()
                                ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                : QString();
    } else {
        OpenDialog.fileName = name;
        OpenDialog.folder.clear();
    }
    if (noDialog) {
        // Without the dialog the given name is opened as it stands.
        OpenDialog.fileName = name;
    } else {
        if (!OpenDialog.Execute(m_window.UserInteraction()))
            return false;
        file = OpenDialog.fileName;
    }
    return Open(file, TReplace::Ask);
}

bool TDataFileCommands::LoadWithoutAsking(const QString& file)
{
    return Open(file, TReplace::Unasked);
}

bool TDataFileCommands::Open(const QString& file, TReplace replace)
{
    // Missing files and unknown kinds fail without a message; m_currentFile changes only on
    // success.
    if (!QFileInfo(file).isFile())
        return false;
    const TFileKind kind = FileKindOf(file);
    if (kind == TFileKind::None)
        return false;
    const bool opened = kind == TFileKind::BIN ? OpenBinary(file, replace) : OpenRaw(kind, file, replace);
    if (opened)
        m_currentFile = file;
    return opened;
}

bool TDataFileCommands::OpenBinary(const QString& file, TReplace replace)
{
    MemoryStream stream;
    // The file is read whole, up to kMaxFileBytes.
    if (!stream.LoadFromFile(file, TKytral::kMaxFileBytes)) {
        m_window.UserInteraction().ShowMessage(DataFileText::UnvalidFile);
        return false;
    }
    const int deviceType = DeviceTypeOfFile(stream.Bytes());
    std::unique_ptr<TKytral> data = m_classes.Create(deviceType);
    // Create gives no object for a device type it does not know. Families with their own record
    // layout get a message naming the family; any other type gets the generic one.
    if (!data) {
        m_window.UserInteraction().ShowMessage(HasOwnRecordLayout(deviceType)
                                                   ? DataFileText::FamilyNotReadable(DeviceCaption(deviceType))
                                                   : DataFileText::UnvalidFile);
        return false;
    }
    // The question comes only after the file was read and its type known, so a file that cannot be
    // read never asks.
    if (replace == TReplace::Ask && !ConfirmReplaceData())
        return false;

    m_window.RunLong([&] {
        m_window.SetDeviceCaption(DeviceCaption(deviceType));
        Replace(std::move(data));
        m_window.SetFileNameText(DataFileText::PleaseWait);
        // The loaded image moves into the new data set as its stream.
        m_window.Data()->FStream = std::move(stream);
        m_window.SetFileNameText(file);
        m_savePath = file;
        m_window.RefreshDisplay(true);
        m_window.EnableMenusAfterLoad();
        m_window.LastFile() = file;
        m_window.SetSaved(true);
    });
    // Nothing touched the records since the parse.
    RunSpacingTransform(m_window, true);
    // The recordings command appears only for data of the WaveFiles version.
    m_window.SetRecordingsCommandVisible(m_window.Data()->FVersion == DataFileVersion::WaveFiles);
    return true;
}

bool TDataFileCommands::OpenRaw(TFileKind kind, const QString& file, TReplace replace)
{
    const TRawFileReader* reader = m_readers.Find(kind);
    // A kind with no registered reader fails without a message. Here, unlike the binary path, the
    // user is asked before the file is read.
    if (!reader)
        return false;
    if (replace == TReplace::Ask && !ConfirmReplaceData())
        return false;

    MemoryStream stream;
    if (!stream.LoadFromFile(file, reader->maxBytes)) {
        m_window.UserInteraction().ShowMessage(DataFileText::UnvalidFile);
        return false;
    }
    std::unique_ptr<TKytral> data = reader->create();
    // The new data set gets the window's services before the reader runs on it.
    data->SetServices(m_window.Services());
    const TRawReadContext context{m_window.SequoraIIFolder(),
                                  [this](const QString& text) { m_window.SetDownloadText(text); }};
    {
        // The window's data stay until the file was read whole.
        m_window.SetDownloadText({});
        m_window.ShowDownloadPanel(true);
        // The panel is cleared and hidden even when the read throws. In that case Replace is never
        // reached.
        const ScopeExit hidePanel([this] {
            m_window.SetDownloadText({});
            m_window.ShowDownloadPanel(false);
        });
        m_window.RunLong(
            [&] {
                reader->read(*data, stream, context);
                if (kind == TFileKind::VMN)
                    data->SaveToStream(2, false, 0, 0);
            },
            true);
    }
    Replace(std::move(data));
    // "Save" must not write the binary format over the raw file.
    m_savePath.clear();
    m_window.RefreshDisplay(true);
    // Only K3R and QNT files put their name in the status panel.
    if (kind == TFileKind::K3R || kind == TFileKind::QNT)
        m_window.SetFileNameText(file);
    if (kind == TFileKind::VMN) {
        // A least size of 0 makes any non-empty image count as larger, so a VMN transfer with
        // records offers to write the data file.
        const QString written = FinishDownload(0);
        if (!written.isEmpty())
            m_window.LastFile() = written;
        m_window.RunReceiverViewer();
    }
    return true;
}

void TDataFileCommands::ShowImportedData(std::unique_ptr<TKytral> data, const QString& source)
{
    // The caption is read before Replace moves the data away.
    m_window.SetDeviceCaption(DeviceCaption(data->FDeviceType));
    Replace(std::move(data));
    // "Save" must not write the binary format over the imported file, and a
    // batch has no data file to name its result after.
    m_savePath.clear();
    m_currentFile.clear();
    m_window.SetRecordingsCommandVisible(false);
    m_window.EnableMenusAfterLoad();
    m_window.SetFileNameText(source);
    m_window.LastFile() = source;
    m_window.RefreshDisplay(false);
}

void TDataFileCommands::TransformSpacingXyz()
{
    RunSpacingTransform(m_window);
}

QString TDataFileCommands::ChooseBinaryName(FileDialog& dialog)
{
    Interaction& ui = m_window.UserInteraction();
    for (;;) {
        if (!dialog.Execute(ui))
            return {};
        const QString chosen = dialog.fileName;
        // A chosen "x.dat" is written as "x.bin"; the dialog's own overwrite question only covered
        // "x.dat".
        const QString target = BinaryFileName(chosen);
        // The dialog asked about the name chosen, not about the one written.
        if (target == chosen || !QFileInfo::exists(target))
            return target;
        const int answer = ui.Message({QFileInfo(target).fileName() +
                                           QStringLiteral(" already exists.\nDo you want to replace it?"),
                                       QStringLiteral("Please confirm"), MessageIcon::Warning, MessageButtons::YesNo,
                                       IdNo});
        if (answer == IdYes)
            return target;
        // On No the dialog opens again, preset to the ".bin" name.
        dialog.fileName = target;
    }
}

void TDataFileCommands::ForgetFileName()
{
    m_savePath.clear();
    m_currentFile.clear();
    m_window.SetFileNameText(QString());
}

void TDataFileCommands::SaveFile(bool toName, const QString& name)
{
    TKytral* data = m_window.Data();
    // The autosave path: the save state, save path and shown name stay as they were.
    if (toName && !name.isEmpty()) {
        if (data)
            data->SaveToFile(name);
        return;
    }
    if (!data)
        return;
    QString target = m_savePath;
    // "Save as..." always asks; "Save" asks only when no save path is known.
    if (toName || target.isEmpty()) {
        SaveDialogBin.SetFilter(DataFileText::SaveBinTypes);
        SaveDialogBin.defaultExtension = QStringLiteral("bin");
        SaveDialogBin.fileTypeIndex = 1;
        SaveDialogBin.folder = QDir::currentPath();
        target = ChooseBinaryName(SaveDialogBin);
        if (target.isEmpty())
            return;
    }
    m_window.RunLong([&] { data->SaveToFile(target); });
    m_window.SetSaved(true);
    m_window.SetFileNameText(target);
    m_savePath = target;
    m_window.LastFile() = target;
}

QString TDataFileCommands::FinishDownload(int leastSize)
{
    TKytral* data = m_window.Data();
    // This is a reference to the window's field, so the resets below clear the window's pending
    // dump.
    uint32_t& dumpVersion = m_window.DumpVersionField();
    const TFinishDownloadPlan plan =
        PlanFinishDownload(data ? data->RecordCount() : 0, data ? data->FStream.Size() : 0, leastSize, dumpVersion);
    // The plan asks only when there are records, which needs data, so data is not null below.
    if (!plan.ask)
        return {};
    // The menus are enabled before the dialog, so they stay enabled even if the user cancels.
    m_window.EnableMenusAfterLoad();

    SaveDialog.SetFilter(DataFileText::FinishTypes);
    SaveDialog.defaultExtension = QStringLiteral("bin");
    SaveDialog.fileTypeIndex = 1;
    SaveDialog.folder = FolderOfName(m_window.LastFile());
    const QString name = ChooseBinaryName(SaveDialog);
    if (name.isEmpty())
        return {};

    QString written;
    // Without writeData the chosen name only places the dump file.
    if (plan.writeData) {
        m_window.RunLong([&] { data->SaveToFile(name); });
        m_window.SetSaved(true);
        m_window.SetFileNameText(name);
        m_savePath = name;
        m_window.RefreshDisplay(true);
        written = name;
    }
    if (plan.dump == DumpVersion::Iab) {
        data->FTextStream.SaveToFile(ReplaceExtension(name, QStringLiteral(".iab")));
        // The dump is cleared once written, so the next finish does not offer it again.
        dumpVersion = DumpVersion::None;
    } else if (plan.dump == DumpVersion::Vmn) {
        const QString dump = ReplaceExtension(name, QStringLiteral(".vmn"));
        data->FTextStream.SaveToFile(dump);
        dumpVersion = DumpVersion::None;
        m_window.ProcessPendingEvents();
        m_window.StartReceiverViewer(dump);
    }
    return written;
}

void TDataFileCommands::DropFiles(const QStringList& files)
{
    bool open = true;
    if (m_window.Data()) {
        const int answer = m_window.AskOpenOrAdd();
        if (answer == OpenOrAddResult::Cancel)
            return;
        open = answer == OpenOrAddResult::Open;
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (i == 0 && open) {
            // The other files were meant for this one, not for the data it did not replace.
            if (!LoadFile(files[i], true))
                return;
        } else {
            AddFile(files[i]);
        }
    }
}

bool TDataFileCommands::AddFileDialog()
{
    const TKytral* data = m_window.Data();
    // Adding needs a data set, and data of type Kytral cannot take another file.
    if (!data || data->FDeviceType == DeviceType::Kytral)
        return false;
    const QString lastFolder = FolderOfName(m_window.LastFile());
    // The dialog starts in the last file's folder when that still exists, otherwise in the current
    // directory.
    OpenDialog.folder = !lastFolder.isEmpty() && QFileInfo(lastFolder).isDir() ? lastFolder : QDir::currentPath();
    OpenDialog.fileName.clear();
    OpenDialog.SetFilter(DataFileText::AddTypes);
    OpenDialog.fileTypeIndex = 1;
    if (!OpenDialog.Execute(m_window.UserInteraction()))
        return false;
    return AddFile(OpenDialog.fileName);
}

bool TDataFileCommands::AddFile(const QString& fileName)
{
    TKytral* data = m_window.Data();
    if (!data || data->FDeviceType == DeviceType::Kytral)
        return false;
    // The uppercase extension only has to contain "BIN", so "a.bin" passes.
    if (!UpperExtension(fileName).contains(QLatin1String("BIN")))
        return false;
    // The outcome starts as Incompatible, so a file that fails to load gets the invalid-file
    // message. Any outcome other than Merged or Incompatible shows nothing.
    TMergeOutcome outcome = TMergeOutcome::Incompatible;
    m_window.RunLong([&] {
        MemoryStream file;
        if (!file.LoadFromFile(fileName, TKytral::kMaxFileBytes))
            return;
        outcome = MergeDataFile(*data, m_window.RowKeep(), file.Bytes());
        if (outcome != TMergeOutcome::Merged)
            return;
        m_window.RefreshDisplay(true);
        m_window.EnableMenusAfterLoad();
    });
    if (outcome == TMergeOutcome::Incompatible)
        m_window.UserInteraction().ShowMessage(DataFileText::UnvalidFile);
    return outcome == TMergeOutcome::Merged;
}

void TDataFileCommands::FilesDifferences()
{
    const TKytral* data = m_window.Data();
    if (!data)
        return;
    // The record count before the merge is where the added survey begins. With 120 records, the
    // second survey starts at record 120.
    const int secondSurveyStart = data->RecordCount();
    if (!AddFileDialog())
        return;
    m_window.RunLong([&] {
        TKytral& merged = *m_window.Data();
        merged.ComputeDifferences(m_window.RowKeep(), secondSurveyStart);
        // The merged records are written back into the image after the differences are computed.
        merged.SaveToStream(2, true, 0, 0);
        m_window.RefreshDisplay(true);
        m_window.EnableMenusAfterLoad();
    });
}

void TDataFileCommands::SplitOnName()
{
    TKytral* data = m_window.Data();
    if (!data)
        return;
    Interaction& ui = m_window.UserInteraction();
    FolderDialog dialog;
    dialog.folder = QDir::currentPath();
    // The loop ends on an existing empty folder or a newly made one. A folder with entries asks
    // for a new one, and a failed mkdir shows an error; both open the dialog again.
    for (;;) {
        if (!dialog.Execute(ui))
            return;
        const QDir folder(dialog.folder);
        // The folder picker makes new folders itself, so an empty one counts as new.
        if (folder.exists()) {
            if (folder.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
                break;
            ui.ShowMessage(DataFileText::CreateNewDirectory);
            continue;
        }
        if (QDir().mkdir(dialog.folder))
            break;
        ui.Error(DataFileText::DirectoryError, QStringLiteral("Error"));
    }
    const QString prefix = QDir(dialog.folder).absolutePath() + QLatin1Char('/');
    m_window.RunLong([&] {
        // Each file written leaves its own image behind.
        const ScopeExit rebuild([data] { data->SaveToStream(2, false, 0, 0); });
        data->SplitByName(prefix);
    });
}
