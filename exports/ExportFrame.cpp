/*
 * Holds the table of export command rows and runs one command through a fixed sequence: an
 * optional options dialog, the writer, the host's save dialog and the save of the data set's text
 * stream. Each row's flags reorder or skip steps (options before the status text, writer after the
 * dialog, no stream save), and TCommandScope puts the status panel and progress bar back on every
 * exit from Run. The save dialogs belong to the host, so their folder and name carry over between
 * commands; PrepareDialog rewrites only what the row sets.
 */
#include "exports/ExportFrame.h"

#include "common/TKytral.h"
#include "platform/FileDialog.h"
#include "platform/Interaction.h"

#include <QDir>
#include <QStandardPaths>
#include <algorithm>
#include <stdexcept>

namespace {

// Starts from the member defaults: current folder, name kept, status cleared, events pumped at the
// end and the stream saved.
constexpr TExportCommandSpec Row(const char* handler, const char* extension, int fileType,
                                 TExportDialog dialog = TExportDialog::Save)
{
    TExportCommandSpec spec;
    spec.handler = handler;
    spec.dialog = dialog;
    spec.defaultExtension = extension;
    spec.fileType = fileType;
    return spec;
}

// The column exports write their header before the rows, with the hourglass,
// and propose an empty name when the last one had no extension.
constexpr TExportCommandSpec ColumnRow(const char* handler)
{
    // Type 9 is the ninth entry of the shared filter list, the text spreadsheet type.
    return Row(handler, "txt", 9).Proposal(TNameProposal::Empty).Long().PumpBeforeDialog();
}

// The inversion files: the name first, then the writer creates the data file
// and its companion itself and reports them.
constexpr TExportCommandSpec UbcRow(const char* handler)
{
    // The SaveDat dialog has a single type; this extension keeps its leading point as written.
    return Row(handler, ".dat", 1, TExportDialog::SaveDat)
        .From(TExportFolder::AsLeft)
        .Status(TExportStatus::Untouched)
        .WriterAfterDialog()
        .WritesOwnFiles();
}

// Looked up by handler name with the first match winning, so each name must appear only once.
constexpr TExportCommandSpec kCommands[] = {
    Row("Res2dinv1Click", "Dat", 2)
        .From(TExportFolder::Documents)
        .Tested()
        .Status(TExportStatus::Restored)
        .OptionsFirst()
        .Long(),
    Row("Resixinterpex1Click", "rex", 3),
    Row("ResixIP1Click", "rdp", 4),
    Row("IxRes1Click", "dat", 8),
    Row("IxResIP1Click", "dat", 8),
    Row("Winsev1Click", "ws3", 5),
    Row("Surfer1Click", "dat", 15),
    // The separator may choose "txt" and type 1 instead.
    Row("SpreadsheetClick", "csv", 2, TExportDialog::SpreadSheet).Long().PumpBeforeDialog(),
    Row("SoundingClick", "txt", 9).OptionsFirst().NoPumpAtEnd(),
    ColumnRow("AarhusWorkbench1Click"),
    ColumnRow("GeosoftVOXI"),
    Row("Geosoft1Click", "dat", 7).Tested(),
    Row("Voltigram1Click", "st0", 6).Tested().PumpBeforeWriter(),
    Row("TrackPcx51Click", "trk", 12),
    Row("Trackgpx1Click", "gpx", 13),
    // The document name inside the file is the chosen file's.
    Row("Trackkml1Click", "Kml", 14).WriterAfterDialog(),
    UbcRow("DCINV2D1Click"),
    UbcRow("IPINV2D1Click"),
};

QString TypesOf(TExportDialog dialog)
{
    switch (dialog) {
    case TExportDialog::SpreadSheet:
        return ExportText::SpreadSheetTypes;
    case TExportDialog::SaveDat:
        return ExportText::SaveDatTypes;
    case TExportDialog::Save:
        break;
    }
    // Save and any value outside the enum both get the shared fifteen-type list.
    return ExportText::SaveTypes;
}

// Status panel 0 for the command's lifetime, then emptied or put back, the
// progress bar a writer moved back at 0, and the window let to catch up: also
// when the command ends by an exception.
class TCommandScope {
public:
    TCommandScope(TExportHost& host, const TExportCommandSpec& spec)
        : m_host(host), m_spec(spec), m_before(host.StatusText())
    {
        // m_before was read in the initializer, before this text replaces it, so Restored puts
        // back the earlier text.
        if (m_spec.status != TExportStatus::Untouched)
            m_host.SetStatusText(ExportText::InProgress);
    }
    ~TCommandScope()
    {
        if (m_spec.status == TExportStatus::Cleared)
            m_host.SetStatusText(QString());
        else if (m_spec.status == TExportStatus::Restored)
            m_host.SetStatusText(m_before);
        m_host.ResetProgress();
        if (m_spec.pumpAtEnd)
            m_host.ProcessPendingEvents();
    }
    TCommandScope(const TCommandScope&) = delete;
    TCommandScope& operator=(const TCommandScope&) = delete;

private:
    TExportHost& m_host;
    // A reference: the spec must outlive the scope, which holds because Run keeps the scope as a
    // local.
    const TExportCommandSpec& m_spec;
    const QString m_before;
};

}  // namespace

std::span<const TExportCommandSpec> ExportCommandTable()
{
    return kCommands;
}

const TExportCommandSpec* FindExportCommand(std::string_view handler)
{
    const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                                 [&](const TExportCommandSpec& spec) { return handler == spec.handler; });
    return it == std::end(kCommands) ? nullptr : &*it;
}

qsizetype FileNameStart(const QString& path)
{
    // lastIndexOf gives -1 when absent, so a bare name yields 0; with mixed separators the later
    // one wins, e.g. a/b\c.txt gives 4.
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
}

QString ProposeExportName(const QString& lastName, TNameProposal rule)
{
    const qsizetype nameStart = FileNameStart(lastName);
    // E.g. C:\out\run.v2.dat becomes C:\out\run.v2; for C:\out.d\run the point at 6 lies before
    // the file part at 9, so the rule decides between the whole name and an empty one.
    const qsizetype point = lastName.lastIndexOf(QLatin1Char('.'));
    // A point at the start of the file part leaves no name before it.
    if (point > nameStart)
        return lastName.left(point);
    return rule == TNameProposal::Empty ? QString() : lastName;
}

void TExportFrame::Run(std::string_view handler, const TExportJob& job) const
{
    const TExportCommandSpec* spec = FindExportCommand(handler);
    if (!spec)
        throw std::logic_error("an export command without a row in the export table");
    Run(*spec, job);
}

void TExportFrame::Run(const TExportCommandSpec& spec, const TExportJob& job) const
{
    // Options-first rows ask before the scope exists, so a cancel leaves the status text alone and
    // needs no data set.
    if (spec.optionsFirst && job.options && !job.options())
        return;
    // Created before the data check, so even a command without a data set resets the progress bar
    // on leaving.
    const TCommandScope scope(m_host, spec);
    TKytral* data = m_host.Data();
    if (!data)
        return;
    if (!spec.optionsFirst && job.options && !job.options())
        return;
    // A writer that runs first fills the stream the dialog will save; a tested zero result ends
    // the command before the dialog appears.
    if (!spec.writerAfterDialog && !RunWriter(spec, job, *data, QString()))
        return;
    FileDialog& dialog = PrepareDialog(spec);
    if (spec.pumpBeforeDialog)
        m_host.ProcessPendingEvents();
    // The modal dialogs keep the data set in place; checked all the same.
    if (!dialog.Execute(m_host.UserInteraction()) || m_host.Data() != data)
        return;
    if (spec.writerAfterDialog && !RunWriter(spec, job, *data, dialog.fileName))
        return;
    // Rows whose writer creates its own files skip this; a writer-after-dialog row that still
    // saves the stream has it saved under the same name.
    if (spec.savesStream)
        data->FTextStream.SaveToFile(dialog.fileName);
}

FileDialog& TExportFrame::PrepareDialog(const TExportCommandSpec& spec) const
{
    FileDialog& dialog = m_host.ExportDialog(spec.dialog);
    dialog.kind = FileDialog::Kind::Save;
    dialog.SetFilter(TypesOf(spec.dialog));
    dialog.overwritePrompt = true;
    // Kind, filter, overwrite prompt, extension and type are reset on every run because other
    // commands share the same host dialog.
    dialog.defaultExtension = QString::fromLatin1(spec.defaultExtension);
    dialog.fileTypeIndex = spec.fileType;
    switch (spec.folder) {
    case TExportFolder::Documents:
        dialog.folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        break;
    case TExportFolder::Current:
        dialog.folder = QDir::currentPath();
        break;
    case TExportFolder::AsLeft:
        break;
    }
    dialog.fileName = ProposeExportName(dialog.fileName, spec.proposal);
    return dialog;
}

bool TExportFrame::RunWriter(const TExportCommandSpec& spec, const TExportJob& job, TKytral& data,
                             const QString& target) const
{
    if (spec.pumpBeforeWriter)
        m_host.ProcessPendingEvents();
    int result = 0;
    const auto write = [&] { result = job.writer(data, m_host.RowKeep(), target); };
    if (spec.longWriter)
        m_host.RunLong(write, false);
    else
        write();
    // Untested rows go on even when the writer returns 0; a tested row stops only on exactly 0.
    return result != 0 || !spec.resultTested;
}
