#pragma once

#include "common/DataFileKinds.h"
#include "common/DataSetHost.h"
#include "common/RowKeep.h"
#include "common/TKytral.h"
#include "platform/FileDialog.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class Interaction;

// The fixed texts of the file commands.
namespace DataFileText {
inline const QString UnvalidFile = QStringLiteral("Unvalid file");
// A file of a known family whose record layout this build does not read yet.
inline QString FamilyNotReadable(const QString& family)
{
    return QStringLiteral("This file holds the records of the \"%1\" family, which this version cannot read.\n"
                          "The file was not opened.")
        .arg(family);
}
inline const QString PleaseWait = QStringLiteral("Please wait, file openning can take a few minutes...");
inline const QString CreateNewDirectory = QStringLiteral("Please create new directory");
inline const QString DirectoryError = QStringLiteral("Directory Error");
inline const QString OpenTypes = QStringLiteral("Binary (*.bin,*.k3r,*.k3m,*.qnt,*.vmn)|*.bin;*.k3r;*.k3m;*.qnt;*.vmn");
inline const QString AddTypes = QStringLiteral("Binary (*.bin)|*.bin");
inline const QString SaveBinTypes = QStringLiteral("Binary (*.bin)|*.bin");
inline const QString FinishTypes =
    QStringLiteral("Binary  (*.bin)|*.bin|Res2dinv / Res3dinv  (*.dat)|*.dat|Resix  (*.rex )|*.rex");
}  // namespace DataFileText

// What a finished current-generation block download left in the data set's
// text stream, by the window's dump version.
namespace DumpVersion {
inline constexpr uint32_t None = 0;
inline constexpr uint32_t Vmn = 0x40000003;
inline constexpr uint32_t Iab = 0x50000003;
}  // namespace DumpVersion

// The results of the open-or-add question of a drop.
namespace OpenOrAddResult {
inline constexpr int Open = 1;
inline constexpr int Cancel = 2;
inline constexpr int Add = 11;
}  // namespace OpenOrAddResult

// The name a binary data file is written under: the extension of the name's
// file part replaced by ".bin", or ".bin" added when it has none.
QString BinaryFileName(const QString& name);
// The name with the extension of its file part replaced (or added).
QString ReplaceExtension(const QString& name, const QString& extension);
// The name up to and including its last '/', '\' or ':'; empty when it has none.
QString FolderOfName(const QString& name);

// What FinishDownload does for the records a download brought (0 without a
// data set), its image size, the least size its download passes and the
// window's dump version. Nothing is offered without a record.
struct TFinishDownloadPlan {
    // Enable the commands and ask for the file name.
    bool ask = false;
    // Write the data file (the image is larger than the least size).
    bool writeData = false;
    // The block dump to write beside it: 0, or DumpVersion::Iab / Vmn.
    uint32_t dump = DumpVersion::None;
};
TFinishDownloadPlan PlanFinishDownload(int records, qint64 imageSize, int leastSize, uint32_t dumpVersion);

// What the file commands need of the main window, beyond what every command
// on the data set needs.
class TDataFileWindow : public virtual TDataSetHost {
public:
    // Makes data the current data set with the window's services; the old one goes.
    virtual void SetData(std::unique_ptr<TKytral> data) = 0;
    virtual DataSetServices Services() = 0;
    virtual void EnableMenusAfterLoad() = 0;
    virtual void ProcessPendingEvents() = 0;

    // The instrument family's name beside the tool bar.
    virtual void SetDeviceCaption(const QString& caption) = 0;
    // Status panel 1, where the current file's name is shown.
    virtual void SetFileNameText(const QString& text) = 0;
    // The download panel shown while a raw file is read.
    virtual void ShowDownloadPanel(bool shown) = 0;
    virtual void SetDownloadText(const QString& text) = 0;
    // The command that shows the receiver recordings of the data set.
    virtual void SetRecordingsCommandVisible(bool visible) = 0;
    // Asks whether dropped files are opened or added (OpenOrAddResult).
    virtual int AskOpenOrAdd() = 0;
    // Starts the receiver viewer on a block dump file, and without a file.
    virtual void StartReceiverViewer(const QString& vmnFile) = 0;
    virtual void RunReceiverViewer() = 0;

    virtual QString AutosavePath() const = 0;
    virtual QString SequoraIIFolder() const = 0;
    virtual QString& LastFile() = 0;
    virtual uint32_t& DumpVersionField() = 0;
};

// Opening, saving, merging, comparing and splitting data files for the main
// window. The file a plain "Save" writes is kept here, apart from the text the
// window shows, so that a raw transfer or block dump is never overwritten with
// the binary format.
class TDataFileCommands {
public:
    explicit TDataFileCommands(TDataFileWindow& window);
    TDataFileCommands(TDataFileWindow& window, const TRawFileReaders& readers, const TDataSetClasses& classes);

    // Opens a data file, with the open dialog first unless noDialog. A data set
    // that is not saved is replaced only after the user agreed. True when the
    // file was opened.
    bool LoadFile(const QString& name, bool noDialog);
    // Opens a data file in place of the data set without asking about
    // unsaved data (the caller asked already). True when it was opened.
    bool LoadWithoutAsking(const QString& file);
    // Makes data, built by an import from source, the current data set. It is
    // not saved: status panel 1 and the last file name the source, and "Save"
    // asks for a name.
    void ShowImportedData(std::unique_ptr<TKytral> data, const QString& source);
    // With toName and a name: writes the data set there and changes nothing
    // else (the autosave copy). Otherwise "Save as..." (toName), or "Save",
    // which asks like it when no file has been saved or opened.
    void SaveFile(bool toName, const QString& name);
    // Offers to save a data set that a download filled and writes its block
    // dump beside it. Returns the data file written, or empty.
    QString FinishDownload(int leastSize);
    // Without data the first file opens and the others are added to it; with
    // data the user chooses to open the first or add them all.
    void DropFiles(const QStringList& files);
    // "Add...": asks for a data file and merges it. True when it was merged.
    bool AddFileDialog();
    // Merges a data file into the current data set. True when it was merged.
    bool AddFile(const QString& fileName);
    // "Time laps (%)...".
    void FilesDifferences();
    // "Split in files...".
    void SplitOnName();
    // The spacing transform that runs after each open.
    void TransformSpacingXyz();

    // True when there is nothing unsaved to lose, or the user agreed to lose it.
    bool ConfirmReplaceData();

    // The file "Save" writes; empty when it has to ask.
    QString SavePath() const { return m_savePath; }
    // The file the data set was last opened from; empty once a download, a
    // recovery or an import replaced the data. Saving does not change it.
    QString CurrentFile() const { return m_currentFile; }
    // The data no longer come from the file shown (a recovery, a download):
    // the name goes, and "Save" asks for one again.
    void ForgetFileName();

    FileDialog OpenDialog{FileDialog::Kind::Open};
    FileDialog SaveDialogBin{FileDialog::Kind::Save};
    // The shared export dialog, also the one a finished download asks with.
    FileDialog SaveDialog{FileDialog::Kind::Save};
    FileDialog SaveDialogSpreadSheet{FileDialog::Kind::Save};
    FileDialog FileSaveDat{FileDialog::Kind::Save};

private:
    // Whether an open asks before it replaces unsaved data.
    enum class TReplace { Ask, Unasked };
    bool Open(const QString& file, TReplace replace);
    bool OpenBinary(const QString& file, TReplace replace);
    bool OpenRaw(TFileKind kind, const QString& file, TReplace replace);
    // The save dialog until a name is chosen whose ".bin" form may be written;
    // empty on Cancel.
    QString ChooseBinaryName(FileDialog& dialog);
    // The data set the window has now replaced by another.
    void Replace(std::unique_ptr<TKytral> data);

    TDataFileWindow& m_window;
    const TRawFileReaders& m_readers;
    const TDataSetClasses& m_classes;
    QString m_savePath;
    QString m_currentFile;
};
