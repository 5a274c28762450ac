/*
 * Binds each export menu command to the export frame: a handler builds a TExportJob whose writer
 * fills the data set's text stream, and passes it to m_frame.Run with its handler name, which
 * selects the command's row of the export table. Options lambdas fill locals, such as the sounding
 * choice and the array selection, that the writer then reads by reference. This works because Run
 * calls the options before the writer and returns before the handler does. Handlers publishes the
 * same names so the window can wire its menu to these members.
 */
#include "exports/ExportCommands.h"

#include "common/SpreadsheetExport.h"
#include "common/TKytral.h"
#include "exports/ColumnExports.h"
#include "exports/GeosoftExport.h"
#include "exports/SoundingFiles.h"
#include "exports/SurferExport.h"
#include "exports/UbcExport.h"
#include "exports/VoltigramExport.h"
#include "platform/FileDialog.h"
#include "platform/Interaction.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <stdexcept>

namespace {

// A comma or semicolon makes a comma-separated file; a blank or TAB a text file.
TExportCommandSpec SpreadsheetRow(char separator)
{
    // The row is a copy, so the table keeps "csv" and type 2; only ',' and ';' keep them, while '
    // ' or TAB give "txt" and type 1, the first type of the spreadsheet dialog.
    TExportCommandSpec spec = *FindExportCommand("SpreadsheetClick");
    if (separator != ',' && separator != ';') {
        spec.defaultExtension = "txt";
        spec.fileType = 1;
    }
    return spec;
}

// The dialog opens in the folder of the current data file when there is
// one, in the documents folder otherwise.
QString UbcFolder(const QString& dataFile)
{
    if (const qsizetype nameStart = FileNameStart(dataFile); nameStart > 0) {
        const QString folder = dataFile.left(nameStart);
        if (QDir(folder).exists())
            return folder;
    }
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// A topography file that is there already is replaced only on Yes.
bool MayWriteTopography(Interaction& ui, const QString& dataFile)
{
    const QString topography = UbcTopographyName(dataFile);
    // The name is built from the chosen target; the question defaults to No, and a No makes the
    // UBC writer return 0 so nothing is written.
    if (!QFileInfo::exists(topography))
        return true;
    return ui.AskYesNo(topography + QStringLiteral(" already exists.\nDo you want to replace it?"), ProgramTitle(),
                       false);
}

}  // namespace

void TExportCommands::RunPlain(const char* handler, TPlainWriter writer)
{
    // Adapts a two-argument writer; it ignores target and always returns 1, so a row's result test
    // never stops these commands.
    m_frame.Run(handler, {.options = {}, .writer = [writer](TKytral& data, const TRowKeepList& rows, const QString&) {
                              writer(data, rows);
                              return 1;
                          }});
}

void TExportCommands::Surfer1Click()
{
    RunPlain("Surfer1Click", ExportSurfer);
}

void TExportCommands::Resixinterpex1Click()
{
    RunPlain("Resixinterpex1Click", ExportResix);
}

void TExportCommands::ResixIP1Click()
{
    RunPlain("ResixIP1Click", ExportResixIP);
}

void TExportCommands::IxRes1Click()
{
    RunPlain("IxRes1Click", ExportIx1D);
}

void TExportCommands::IxResIP1Click()
{
    RunPlain("IxResIP1Click", ExportIx1DIP);
}

void TExportCommands::Winsev1Click()
{
    RunPlain("Winsev1Click", ExportWinsev);
}

void TExportCommands::SoundingClick()
{
    TExportHost& host = m_frame.Host();
    // Filled by the options lambda, which the frame calls before the writer, so ExportSounding
    // reads the user's entries; a cancel returns false and the command ends there.
    TSoundingChoice choice;
    // A fresh dialog each time: "0", "0", unchecked.
    const auto options = [&] {
        TSoundingEntries entries;
        if (!m_soundingDialog.Execute(entries))
            return false;
        choice = SoundingChoiceOf(entries);
        return true;
    };
    m_frame.Run("SoundingClick", {.options = options, .writer = [&](TKytral& data, const TRowKeepList& rows, const QString&) {
                                      ExportSounding(data, rows, choice, host.SpreadsheetSeparator());
                                      return 1;
                                  }});
}

void TExportCommands::SpreadsheetClick()
{
    TExportHost& host = m_frame.Host();
    // Read once, so the file type SpreadsheetRow picks and the separator the writer uses always
    // match.
    const char separator = host.SpreadsheetSeparator();
    m_frame.Run(SpreadsheetRow(separator),
                {.options = {}, .writer = [&](TKytral& data, const TRowKeepList& rows, const QString&) {
                     ExportSpreadsheet(data, separator, rows, host.ExportColumnModel(false));
                     return 1;
                 }});
}

void TExportCommands::AarhusWorkbench1Click()
{
    TExportHost& host = m_frame.Host();
    m_frame.Run("AarhusWorkbench1Click",
                {.options = {}, .writer = [&](TKytral& data, const TRowKeepList& rows, const QString&) {
                     // The header replaces the text stream and ExportColumns appends to it, so
                     // this order is required.
                     WriteAarhusHeader(data, host.ExportColumnModel(true));
                     ExportColumns(data, rows, TColumnLayout::Aarhus);
                     return 1;
                 }});
}

void TExportCommands::GeosoftVOXI()
{
    m_frame.Run("GeosoftVOXI", {.options = {}, .writer = [](TKytral& data, const TRowKeepList& rows, const QString&) {
                                    WriteVoxiHeader(data);
                                    ExportColumns(data, rows, TColumnLayout::Voxi);
                                    return 1;
                                }});
}

void TExportCommands::Geosoft1Click()
{
    // The constructor defaults this pointer to null; only this command uses it.
    if (!m_arrays)
        throw std::logic_error("the array export without its dialog");
    TExportHost& host = m_frame.Host();
    TExportArraySelection selection;
    m_frame.Run("Geosoft1Click",
                {.options =
                     [&] {
                         // The Geosoft row has no OptionsFirst, so this runs after the frame's
                         // data check and host.Data() is not null here. A cancel, or OK with no
                         // array chosen (code -1), ends the command.
                         selection.names = ExportArrayChoices(*host.Data(), host.RowKeep());
                         return m_arrays->Execute(selection) && selection.code >= 0;
                     },
                 .writer = [&](TKytral& data, const TRowKeepList& rows,
                               const QString&) { return ExportGeosoft(data, rows, selection.code); }});
}

void TExportCommands::Voltigram1Click()
{
    TExportHost& host = m_frame.Host();
    m_frame.Run("Voltigram1Click", {.options = {}, .writer = [&](TKytral& data, const TRowKeepList& rows, const QString&) {
                                        TVoltigramCounts counts;
                                        // The counts are taken inside RunLong; what
                                        // ReportVoltigram returns decides, through the row's
                                        // result test, whether the save dialog follows.
                                        host.RunLong([&] { counts = ExportVoltigram(data, rows, host.OpenedFileName()); });
                                        return ReportVoltigram(host.UserInteraction(), counts);
                                    }});
}

void TExportCommands::DCINV2D1Click()
{
    RunUbc("DCINV2D1Click", false);
}

void TExportCommands::IPINV2D1Click()
{
    RunUbc("IPINV2D1Click", true);
}

void TExportCommands::RunUbc(const char* handler, bool ip)
{
    TExportHost& host = m_frame.Host();
    // Set before Run because the UBC rows leave the dialog's folder as it is (AsLeft).
    host.ExportDialog(TExportDialog::SaveDat).folder = UbcFolder(host.DataFileText());
    QStringList report;
    m_frame.Run(handler, {.options = {}, .writer = [&](TKytral& data, const TRowKeepList& rows, const QString& target) {
                              // Runs after the save dialog with the chosen name; declining the
                              // topography replacement returns 0 and leaves report empty.
                              if (!MayWriteTopography(host.UserInteraction(), target))
                                  return 0;
                              host.RunLong([&] { report = ExportUbc(data, rows, target, ip); });
                              return 1;
                          }});
    // Empty also when the command was cancelled, had no data set, or ExportUbc returned no names;
    // then no message is shown.
    if (report.isEmpty())
        return;
    QString text = QStringLiteral("Created file : \n");
    for (const QString& line : report)
        text += line + QLatin1Char('\n');
    host.UserInteraction().ShowMessage(text);
}

std::span<const std::pair<const char*, TExportCommands::THandler>> TExportCommands::Handlers()
{
    // Every name here must also be a row of the export table, or the frame throws logic_error when
    // the command runs.
    static const std::pair<const char*, THandler> kHandlers[] = {
        {"Surfer1Click", &TExportCommands::Surfer1Click},
        {"Resixinterpex1Click", &TExportCommands::Resixinterpex1Click},
        {"ResixIP1Click", &TExportCommands::ResixIP1Click},
        {"IxRes1Click", &TExportCommands::IxRes1Click},
        {"IxResIP1Click", &TExportCommands::IxResIP1Click},
        {"Winsev1Click", &TExportCommands::Winsev1Click},
        {"SoundingClick", &TExportCommands::SoundingClick},
        {"SpreadsheetClick", &TExportCommands::SpreadsheetClick},
        {"AarhusWorkbench1Click", &TExportCommands::AarhusWorkbench1Click},
        {"GeosoftVOXI", &TExportCommands::GeosoftVOXI},
        {"Geosoft1Click", &TExportCommands::Geosoft1Click},
        {"Voltigram1Click", &TExportCommands::Voltigram1Click},
        {"DCINV2D1Click", &TExportCommands::DCINV2D1Click},
        {"IPINV2D1Click", &TExportCommands::IPINV2D1Click},
    };
    return kHandlers;
}
