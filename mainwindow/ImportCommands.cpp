/*
 * Two File > Import commands that replace the data set. Each one picks a file, confirms replacing
 * unsaved data, and then builds the new set. The text import runs the converter program and opens
 * the data file it leaves next to the input. The Sequora import parses the document into a fresh
 * TKytralSequora and hands it to the file commands. ChooseFile reuses the file commands' open
 * dialog.
 */
#include "mainwindow/ImportCommands.h"

#include "common/TKytralSequora.h"
#include "converter/ConverterSession.h"
#include "mainwindow/DataFileCommands.h"
#include "platform/Interaction.h"
#include "platform/ProcessLauncher.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The largest document the counts of its header describe: 255 electrodes and
// 32767 quadripoles with IP readings. Bytes after it belong to no table.
constexpr qint64 kMaxDocumentBytes = qint64(sizeof(TSequoraHeader)) +
                                     TSequoraDocument::kMaxElectrodes * qint64(sizeof(TSequoraElectrode)) +
                                     0x7FFF * qint64(sizeof(TSequoraQuadripole) + sizeof(TSequoraReading));

// What tells a file the converter wrote from one that was there before it ran.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    QDateTime modified;

    static FileStamp Of(const QString& path)
    {
        const QFileInfo info(path);
        // A missing path or a folder gives the default stamp, which marks the file as not
        // existing.
        if (!info.isFile())
            return {};
        return {true, info.size(), info.lastModified()};
    }
    // The defaulted equality compares existence, size and modification time, so a rewrite of the
    // same size still shows through its time.
    bool operator==(const FileStamp&) const = default;
};

}  // namespace

TImportCommands::TImportCommands(TDataFileWindow& window, TDataFileCommands& files, ProcessLauncher& launcher,
                                 QString programFolder, TCommandDialog<TSequoraValues>& sequoraDialog)
    : m_window(window),
      m_files(files),
      m_launcher(launcher),
      m_programFolder(std::move(programFolder)),
      m_sequoraDialog(sequoraDialog)
{
}

QString TImportCommands::ChooseFile(const QString& fileTypes)
{
    FileDialog& dialog = m_files.OpenDialog;
    // The dialog is shared with the file commands, so its folder, name and filter are reset on
    // each call.
    dialog.folder = QDir::currentPath();
    dialog.fileName.clear();
    dialog.SetFilter(fileTypes);
    dialog.fileTypeIndex = 1;
    if (!dialog.Execute(m_window.UserInteraction()))
        return {};
    return dialog.fileName;
}

void TImportCommands::Importtextfile1Click(int tag)
{
    const QString input = ChooseFile(tag == 1 ? ImportText::TxtTypes : ImportText::CsvTypes);
    if (input.isEmpty() || !m_files.ConfirmReplaceData())
        return;
    const QString converter = QDir(m_programFolder).filePath(ImportText::ConverterName);
    const QString dataFile = ConverterSession::DataFileNameFor(input);
    // The stamp is taken before the run, so an older file of the same name can be told apart
    // afterwards.
    const FileStamp before = FileStamp::Of(dataFile);
    std::optional<int> exitCode;
    m_window.RunLong([&] {
        // Pending events are processed while the converter runs; an exit code left empty is read
        // below as the converter not having started.
        exitCode = m_launcher.Run(converter, {input}, [this] { m_window.ProcessPendingEvents(); });
    });
    const FileStamp after = FileStamp::Of(dataFile);
    // An older file of that name is not what this run was asked for.
    if (after.exists && after != before) {
        m_files.LoadWithoutAsking(dataFile);
        return;
    }
    Interaction& ui = m_window.UserInteraction();
    // The converter ran but left no new file, which is a different message from the start failure.
    if (exitCode)
        ui.ShowMessage(ImportText::NoDataFile);
    else
        ui.Error(ImportText::ConverterNotStarted(converter), ProgramTitle());
}

void TImportCommands::ImportSequoraClick()
{
    const QString document = ChooseFile(SequoraText::FileTypes);
    if (document.isEmpty() || !m_files.ConfirmReplaceData())
        return;
    Interaction& ui = m_window.UserInteraction();
    QFile file(document);
    if (!file.open(QIODevice::ReadOnly)) {
        ui.ShowMessage(DataFileText::UnvalidFile);
        return;
    }
    // At most kMaxDocumentBytes are read, since nothing beyond that size belongs to any table.
    const QByteArray bytes = file.read(kMaxDocumentBytes);
    file.close();

    // The new set is built apart from the current one, which stays until ShowImportedData replaces
    // it.
    auto data = std::make_unique<TKytralSequora>();
    data->SetServices(m_window.Services());
    switch (ImportSequoraDocument(*data, bytes, m_sequoraDialog)) {
    case TSequoraImportResult::UnvalidFile:
        ui.ShowMessage(DataFileText::UnvalidFile);
        return;
    case TSequoraImportResult::Cancelled:
        return;
    case TSequoraImportResult::Imported:
        break;
    }
    m_files.ShowImportedData(std::move(data), document);
}
