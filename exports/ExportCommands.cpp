#include "exports/ExportCommands.h"

#include "common/SpreadsheetExport.h"
#include "exports/ColumnExports.h"
#include "exports/SoundingFiles.h"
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

void TExportCommands::RunPlain(const char* handler, TPlainWriter writer)
{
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
        {"Resixinterpex1Click", &TExportCommands::Resixinterpex1Click},
        {"ResixIP1Click", &TExportCommands::ResixIP1Click},
        {"IxRes1Click", &TExportCommands::IxRes1Click},
        {"IxResIP1Click", &TExportCommands::IxResIP1Click},
        {"Winsev1Click", &TExportCommands::Winsev1Click},
        {"SoundingClick", &TExportCommands::SoundingClick},
        {"SpreadsheetClick", &TExportCommands::SpreadsheetClick},
        {"AarhusWorkbench1Click", &TExportCommands::AarhusWorkbench1Click},
        {"GeosoftVOXI", &TExportCommands::GeosoftVOXI},
    };
    return kHandlers;
}
