#include "exports/ExportCommands.h"

#include "common/SpreadsheetExport.h"
#include "exports/ColumnExports.h"
#include "exports/SurferExport.h"

namespace {

// A comma or semicolon makes a comma-separated file; a blank or TAB a text file.
TExportCommandSpec SpreadsheetRow(char separator)
{
    TExportCommandSpec spec = *FindExportCommand("SpreadsheetClick");
    if (separator != ',' && separator != ';') {
        spec.defaultExtension = "txt";
        spec.fileType = 1;
    }
    return spec;
}

}  // namespace

void TExportCommands::Surfer1Click()
{
    m_frame.Run("Surfer1Click", {.options = {}, .writer = [](TKytral& data, const TRowKeepList& rows, const QString&) {
                                     ExportSurfer(data, rows);
                                     return 1;
                                 }});
}

void TExportCommands::SpreadsheetClick()
{
    TExportHost& host = m_frame.Host();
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

std::span<const std::pair<const char*, TExportCommands::THandler>> TExportCommands::Handlers()
{
    static const std::pair<const char*, THandler> kHandlers[] = {
        {"Surfer1Click", &TExportCommands::Surfer1Click},
        {"SpreadsheetClick", &TExportCommands::SpreadsheetClick},
        {"AarhusWorkbench1Click", &TExportCommands::AarhusWorkbench1Click},
        {"GeosoftVOXI", &TExportCommands::GeosoftVOXI},
    };
    return kHandlers;
}
