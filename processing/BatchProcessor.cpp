/*
 * Runs a batch file, an INI file of blocks, over the current data file or over a chosen set of
 * files. TBatchCommands handles the menu entries and passes files to TBatchProcessor.
 * TBatchProcessor loads each file, rereads the batch file and runs a TBatchRun inside one long
 * operation. TBatchRun reads each block's switch and parameters and applies the block to the data
 * set in a fixed order, mirroring before each change. It then saves and exports the results under
 * names derived from the current file.
 */
#include "processing/BatchProcessor.h"

#include "common/DataFileKinds.h"
#include "common/SpreadsheetExport.h"
#include "common/TKytral.h"
#include "platform/AppError.h"
#include "platform/IniFile.h"
#include "platform/Interaction.h"
#include "platform/MemoryStream.h"
#include "platform/NumberFormat.h"
#include "processing/AutomaticFilterSettings.h"
#include "processing/AutomaticFiltering.h"
#include "processing/ProcessingCommands.h"
#include "processing/ProcessingFrame.h"

#include <QDir>
#include <QFileInfo>
#include <array>

void TBatchHost::WriteOutput(const QString& path, const MemoryStream& bytes)
{
    bytes.SaveToFile(path);
}

QString BatchExportName(const QString& stem, char separator)
{
    // A comma or semicolon separator gives a .csv name and any other, such as a tab, gives .txt:
    // "line1" with ';' becomes "line1.csv".
    const bool commaSeparated = separator == ',' || separator == ';';
    return stem + (commaSeparated ? QStringLiteral(".csv") : QStringLiteral(".txt"));
}

namespace {

// One run of the blocks over the loaded data set, inside the long operation.
class TBatchRun {
public:
    // Holds references only; the frame is built on the host and does the mirroring and image
    // rebuilding for every block.
    TBatchRun(TProcessingHost& host, TBatchHost& batch, const IniFile& ini, TKytral& data)
        : m_host(host), m_batch(batch), m_ini(ini), m_data(data), m_frame(host)
    {
    }

    void Run();

private:
    bool Switch(const char* section, const char* key = "Execute") const
    {
        // An absent key reads 0, so a block runs only when its switch holds a non-zero integer.
        return m_ini.ReadInteger(QLatin1String(section), QLatin1String(key), 0) != 0;
    }
    float Float(const char* section, const QString& key, double defaultValue) const
    {
        return NarrowToFloat(m_ini.ReadFloat(QLatin1String(section), key, defaultValue));
    }
    const TRowKeepList& Rows() const { return m_host.RowKeep(); }
    void Refresh() const
    {
        m_frame.RebuildImage();
        m_host.RefreshDisplay(false);
    }
    void RecomputeRhoWhen(const char* section) const
    {
        // The switch is the key RecomputeRho inside the given block's own section.
        if (Switch(section, "RecomputeRho"))
            m_frame.RecomputeRho(m_data, Rows());
    }

    // Blocks 1 to 5, and 8 to 14.
    void RunRowRules() const;
    void RunGeometry() const;
    void SpacingBlock(const char* section, bool multiply) const;
    void FilterValue() const;
    void RejectNode() const;
    void ReplaceNode() const;
    void ReplaceNodeFromFile() const;
    void RejectNumbers(const char* section, const char* keyStem,
                       void (TKytral::*setKept)(int, const TRowKeepList&, bool)) const;
    QString Stem() const;
    void SaveFile() const;
    void ExportFile() const;

    TProcessingHost& m_host;
    TBatchHost& m_batch;
    const IniFile& m_ini;
    TKytral& m_data;
    TProcessingFrame m_frame;
};

void TBatchRun::Run()
{
    // The blocks run in this fixed order, whatever their order in the file; the final Refresh
    // shows the state after the last block.
    RunRowRules();
    if (Switch("AutomaticFilter"))
        TProcessingCommands(m_host).Oskaaverage1Click();
    if (Switch("FilterValue"))
        FilterValue();
    RunGeometry();
    if (Switch("RejectLevel"))
        RejectNumbers("RejectLevel", "Level_", &TKytral::SetLevelKept);
    if (Switch("RejectChannel"))
        RejectNumbers("RejectChannel", "Channel_", &TKytral::SetChannelKept);
    if (Switch("AdjustGpsPosition")) {
        m_frame.Mirror();
        // XGps reads 0 when it is absent.
        m_data.AdjustGpsToMidpoint(Float("AdjustGpsPosition", QStringLiteral("XGps"), 0.0));
    }
    if (Switch("SaveFile"))
        SaveFile();
    if (Switch("ExportFile"))
        ExportFile();
    Refresh();
}

void TBatchRun::RunRowRules() const
{
    if (Switch("TransformSpacing")) {
        m_frame.Mirror();
        TransformSpacing(m_host, m_data, Rows());
    }
    // This block's switch is the key Change, not Execute, and the array code comes from Dispo,
    // which is 10 when absent.
    if (Switch("ElArray", "Change")) {
        m_frame.Mirror();
        // A refusal has shown its message; the next block runs.
        m_data.ChangeArray(m_ini.ReadInteger(QStringLiteral("ElArray"), QStringLiteral("Dispo"), 10), Rows());
    }
    if (Switch("RejectOverload")) {
        m_frame.Mirror();
        m_data.RejectOverload(Rows());
        // Only the overload and gap-filler rules refresh at once; the other row rules are shown by
        // a later refresh.
        Refresh();
    }
    if (Switch("RejectGapfiller")) {
        m_frame.Mirror();
        m_data.RejectGapFiller(Rows());
        Refresh();
    }
    if (Switch("AbsoluteRhoValue")) {
        m_frame.Mirror();
        m_data.AbsoluteRho(Rows());
    }
}

void TBatchRun::RunGeometry() const
{
    // The section names carry their step number, and these calls fix the order: add, multiply,
    // add, multiply.
    SpacingBlock("IncrementSpacing1", false);
    SpacingBlock("MultiplySpacing2", true);
    SpacingBlock("IncrementSpacing3", false);
    SpacingBlock("MultiplySpacing4", true);
    if (Switch("RejectNode"))
        RejectNode();
    if (Switch("ReplaceNodeSpacing"))
        ReplaceNode();
    if (Switch("ReplaceNodeSpacingfromfile"))
        ReplaceNodeFromFile();
}

void TBatchRun::SpacingBlock(const char* section, bool multiply) const
{
    if (!Switch(section))
        return;
    m_frame.Mirror();
    TKytral::TCoordinates values{};
    static const std::array<char, 3> kAxes{'X', 'Y', 'Z'};
    // The keys X1 to X4, Y1 to Y4 and Z1 to Z4 fill values axis by axis: "Y3" goes to index 1 * 4
    // + 2 = 6. Absent keys default to 1 in the multiplying blocks and to 0 in the adding ones.
    for (std::size_t axis = 0; axis < kAxes.size(); ++axis)
        for (std::size_t electrode = 0; electrode < 4; ++electrode)
            values[axis * 4 + electrode] =
                Float(section, QStringLiteral("%1%2").arg(QLatin1Char(kAxes[axis])).arg(electrode + 1), multiply ? 1.0 : 0.0);
    if (multiply)
        m_data.MultiplySpacing(values, Rows());
    else
        m_data.AddSpacing(values, Rows());
    RecomputeRhoWhen(section);
}

void TBatchRun::FilterValue() const
{
    // The limits are those of "Filter.ini", never the batch file's.
    const std::optional<TAutomaticFilterSettings> settings = ReadFilterIni(m_host);
    // ReadFilterIni has already shown what is wrong; when a pair is inverted the block does
    // nothing, not even the mirror.
    if (!settings)
        return;
    m_frame.Mirror();
    TFilterLimits limits;
    bool noIpInUse = false;
    // The data's own ranges come first, so a quantity that Filter.ini does not bound rejects
    // nothing.
    m_data.GetFilterRanges(limits, noIpInUse);
    settings->OverwriteLimits(limits);
    m_data.ApplyFilter(limits, settings->AbsVp, NoIpValues(m_data), false);
    Refresh();
}

void TBatchRun::RejectNode() const
{
    m_frame.Mirror();
    // Each bound that is absent from the file reads 999999.
    const auto bound = [this](const char* key) { return Float("RejectNode", QLatin1String(key), 999999.0); };
    m_data.RejectNodeSpacing(bound("Xfrom"), bound("Yfrom"), bound("Zfrom"), bound("Xto"), bound("Yto"), bound("Zto"),
                             Rows());
    Refresh();
}

void TBatchRun::ReplaceNode() const
{
    m_frame.Mirror();
    // Each value that is absent from the file reads 0.
    const auto value = [this](const char* key) { return Float("ReplaceNodeSpacing", QLatin1String(key), 0.0); };
    m_data.ReplaceNodeSpacing(value("X"), value("Y"), value("Z"), value("Xby"), value("Yby"), value("Zby"), Rows());
    RecomputeRhoWhen("ReplaceNodeSpacing");
    Refresh();
}

void TBatchRun::ReplaceNodeFromFile() const
{
    const QString file = m_ini.ReadString(QStringLiteral("ReplaceNodeSpacingfromfile"), QStringLiteral("File"), {});
    m_data.ReplaceNodeSpacingFromFile(file, Rows());
    RecomputeRhoWhen("ReplaceNodeSpacing");
    Refresh();
}

void TBatchRun::RejectNumbers(const char* section, const char* keyStem,
                              void (TKytral::*setKept)(int, const TRowKeepList&, bool)) const
{
    m_frame.Mirror();
    // Eight keys per block, Level_a to Level_h or Channel_a to Channel_h; each value's number is
    // passed with false, and an absent key passes 0.
    for (char letter = 'a'; letter <= 'h'; ++letter) {
        const QString key = QLatin1String(keyStem) + QLatin1Char(letter);
        // Truncated toward zero; beyond the int range the nearest int, which
        // matches no row.
        (m_data.*setKept)(TruncateToInt(Float(section, key, 0.0)), Rows(), false);
    }
    Refresh();
}

QString TBatchRun::Stem() const
{
    const QString current = m_batch.CurrentFileName();
    // Without a current file there is no name to derive outputs from, so the run stops with an
    // error.
    if (current.isEmpty())
        throw AppError(BatchText::NoFileName);
    return WithoutExtension(current);
}

void TBatchRun::SaveFile() const
{
    // Rebuilds the file image before anything is written.
    Refresh();
    const QString addName =
        m_ini.ReadString(QStringLiteral("SaveFile"), QStringLiteral("AddName"), QStringLiteral("_Batch"));
    // The text only extends the file's own name: it may not lead elsewhere.
    if (addName.contains(QLatin1Char('/')) || addName.contains(QLatin1Char('\\')) ||
        addName.contains(QStringLiteral("..")))
        throw AppError(BatchText::AddNameRefused(addName));
    // The output name is the current name without its extension, then the added text (default
    // "_Batch"), then ".bin".
    const QString name = Stem() + addName + QStringLiteral(".bin");
    // With DeleteIgnoredData, the data set is first saved with the second argument true and the
    // display refreshed in full. Only after that is the stream that gets written produced, with
    // false.
    if (Switch("SaveFile", "DeleteIgnoredData")) {
        m_frame.Mirror();
        m_data.SaveToStream(2, true, 0, 0);
        m_host.RefreshDisplay(true);
    }
    m_data.SaveToStream(2, false, 0, 0);
    // Only the stream from the second SaveToStream call reaches the file.
    m_batch.WriteOutput(name, m_data.FStream);
    m_host.SetSaved(true);
    m_batch.SetFileNameText(name);
    // The saved name becomes the last file, whose folder and name SetOfFile1Click proposes next
    // time.
    m_batch.LastFile() = name;
}

void TBatchRun::ExportFile() const
{
    Refresh();
    const QString name = BatchExportName(Stem(), m_batch.SpreadsheetSeparator());
    // ExportSpreadsheet fills FTextStream, which is then written under the .csv or .txt name.
    ExportSpreadsheet(m_data, m_batch.SpreadsheetSeparator(), Rows(), m_batch.ExportColumnModel(false));
    m_batch.WriteOutput(name, m_data.FTextStream);
}

}  // namespace

void TBatchProcessor::RequireBatchFile() const
{
    // Throws before any data is loaded when the batch path is not an existing regular file.
    const QString& path = m_batch.BatchFile();
    if (!QFileInfo(path).isFile())
        throw AppError(BatchText::BatchFileNotFound(path));
}

void TBatchProcessor::RunBlocks(const IniFile& batch) const
{
    TProcessingFrame frame(m_host);
    // A refused guard ends the run before the long operation starts.
    if (!frame.Guard())
        return;
    m_host.RunLong([&] {
        // With no loaded data set, no block runs.
        if (TKytral* data = m_host.Data())
            TBatchRun(m_host, m_batch, batch, *data).Run();
    });
}

void TBatchProcessor::RunBatch(const QString& fileName) const
{
    RequireBatchFile();
    // The current file is processed as it stands. Any other file is loaded without asking, and a
    // failed load ends the run silently.
    if (fileName != m_batch.CurrentFileName() && !m_batch.LoadWithoutAsking(fileName))
        return;
    // Read afresh at every run, so edits count for the next file.
    RunBlocks(IniFile(m_batch.BatchFile()));
}

void TBatchProcessor::RunOnFiles(const QStringList& files) const
{
    // An empty selection does nothing, not even the batch file check.
    if (files.isEmpty())
        return;
    RequireBatchFile();
    // The replace question is asked once for the whole set, and only when its first file is not
    // the current one; the later files are loaded without asking.
    if (files.first() != m_batch.CurrentFileName() && !m_batch.ConfirmReplaceData())
        return;
    for (const QString& file : files)
        RunBatch(file);
}

void TBatchCommands::SelectBatch1Click()
{
    const QString& batchFile = m_batch.BatchFile();
    OpenDialog1.SetFilter(BatchText::OpenTypes);
    // Opens on the second filter entry, and the file need not exist, so a new batch file name can
    // be chosen.
    OpenDialog1.fileTypeIndex = 2;
    OpenDialog1.allowMultiple = false;
    OpenDialog1.fileMustExist = false;
    OpenDialog1.folder = QFileInfo(batchFile).path();
    OpenDialog1.fileName = QFileInfo(batchFile).fileName();
    if (OpenDialog1.Execute(m_host.UserInteraction()))
        m_batch.BatchFile() = OpenDialog1.fileName;
}

void TBatchCommands::FileInUse1Click()
{
    TBatchProcessor(m_host, m_batch).RunBatch(m_batch.CurrentFileName());
}

void TBatchCommands::SetOfFile1Click()
{
    const QString& lastFile = m_batch.LastFile();
    OpenDialog1.SetFilter(BatchText::OpenTypes);
    OpenDialog1.fileTypeIndex = 1;
    OpenDialog1.allowMultiple = true;
    OpenDialog1.fileMustExist = true;
    // An empty last file leaves the starting folder to the dialog.
    OpenDialog1.folder = lastFile.isEmpty() ? QString() : QFileInfo(lastFile).path();
    OpenDialog1.fileName = QFileInfo(lastFile).fileName();
    if (!OpenDialog1.Execute(m_host.UserInteraction()))
        return;
    // Falls back to the single file name when the dialog filled no list.
    const QStringList files = OpenDialog1.fileNames.isEmpty() ? QStringList{OpenDialog1.fileName} : OpenDialog1.fileNames;
    TBatchProcessor(m_host, m_batch).RunOnFiles(files);
}

// Maps each handler's name to its member function; the static array outlives the span that is
// returned.
std::span<const std::pair<const char*, TBatchCommands::THandler>> TBatchCommands::Handlers()
{
    static const std::pair<const char*, THandler> kHandlers[] = {
        {"SelectBatch1Click", &TBatchCommands::SelectBatch1Click},
        {"FileInUse1Click", &TBatchCommands::FileInUse1Click},
        {"SetOfFile1Click", &TBatchCommands::SetOfFile1Click},
    };
    return kHandlers;
}
