#include "exports/ExportCommands.h"

#include "exports/SurferExport.h"

void TExportCommands::Surfer1Click()
{
    m_frame.Run("Surfer1Click", {.options = {}, .writer = [](TKytral& data, const TRowKeepList& rows, const QString&) {
                                     ExportSurfer(data, rows);
                                     return 1;
                                 }});
}

std::span<const std::pair<const char*, TExportCommands::THandler>> TExportCommands::Handlers()
{
    static const std::pair<const char*, THandler> kHandlers[] = {
        {"Surfer1Click", &TExportCommands::Surfer1Click},
    };
    return kHandlers;
}
