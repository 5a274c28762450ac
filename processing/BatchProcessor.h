#pragma once

#include "common/ColumnTexts.h"
#include "processing/ProcessingHost.h"

#include "platform/FileDialog.h"

#include <QString>
#include <QStringList>
#include <span>
#include <utility>

class IniFile;
class MemoryStream;

// The fixed texts of the batch processor.
namespace BatchText {
inline QString BatchFileNotFound(const QString& path)
{
    return QStringLiteral("Batch file not found: %1").arg(path);
}
inline const QString OpenTypes = QStringLiteral("Binary  (*.bin)|*.bin|Batch File (*.ini)|*.ini");
inline const QString NoFileName = QStringLiteral("No file name: save the data first");
inline QString AddNameRefused(const QString& addName)
{
    return QStringLiteral("AddName \"%1\" may not hold \"/\", \"\\\" or \"..\".\nNothing was saved.").arg(addName);
}
}  // namespace BatchText

// What the batch needs of the main window beyond the processing host.
class TBatchHost {
public:
    virtual ~TBatchHost() = default;

    // The file the data set was last opened from; empty after a download or
    // a recovery replaced it. Saving does not change it.
    virtual QString CurrentFileName() const = 0;
    // Opens a data file in place of the data set, without asking about
    // unsaved data. True when it was opened.
    virtual bool LoadWithoutAsking(const QString& file) = 0;
    // True when there is nothing unsaved to lose, or the user agreed to lose it.
    virtual bool ConfirmReplaceData() = 0;
    virtual char SpreadsheetSeparator() const = 0;
    virtual TColumnModel ExportColumnModel(bool everyColumn) const = 0;
    // Status panel 1, where the current file's name is shown.
    virtual void SetFileNameText(const QString& text) = 0;
    virtual QString& LastFile() = 0;
    virtual QString& BatchFile() = 0;
    // Where the saved and exported files go: to disk, atomically, unless a
    // caller keeps them elsewhere. Throws FileError when a file cannot be written.
    virtual void WriteOutput(const QString& path, const MemoryStream& bytes);
};

// The spreadsheet's name: ".csv" for a comma or semicolon separator, else ".txt".
QString BatchExportName(const QString& stem, char separator);

// Runs the processing blocks a batch ini file switches on, always in the same
// order, on the data set of the processing host, inside one long operation.
// Failures that stop a run (a missing batch file, no file name, a file that
// cannot be written) throw AppError; the command guard shows them.
class TBatchProcessor {
public:
    TBatchProcessor(TProcessingHost& host, TBatchHost& batch) : m_host(host), m_batch(batch) {}

    // One data file: opened first unless it is the current file (whose data
    // in memory, with any unsaved edits, are used then).
    void RunBatch(const QString& fileName) const;
    // Each file in turn, each replacing the previous data set. Unsaved data
    // that the first file would replace are given up only after one question.
    void RunOnFiles(const QStringList& files) const;
    // The blocks of a batch file read already, on the data set loaded.
    void RunBlocks(const IniFile& batch) const;

private:
    void RequireBatchFile() const;

    TProcessingHost& m_host;
    TBatchHost& m_batch;
};

// "Select batch...", "File in use" and "Set of files...".
class TBatchCommands {
public:
    using THandler = void (TBatchCommands::*)();

    TBatchCommands(TProcessingHost& host, TBatchHost& batch) : m_host(host), m_batch(batch) {}

    // Chooses the batch file; nothing runs.
    void SelectBatch1Click();
    // The batch on the data in memory.
    void FileInUse1Click();
    // The batch on each chosen data file, in the dialog's order.
    void SetOfFile1Click();

    static std::span<const std::pair<const char*, THandler>> Handlers();

    // Shared by the batch file choice and the data files choice; its file
    // types are set at every use.
    FileDialog OpenDialog1{FileDialog::Kind::Open};

private:
    TProcessingHost& m_host;
    TBatchHost& m_batch;
};
