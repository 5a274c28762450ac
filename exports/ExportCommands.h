#pragma once

#include "exports/ExportArrayChoice.h"
#include "exports/ExportFrame.h"

#include <span>
#include <utility>

// The export commands whose writers are built, each a run of the export
// frame with its row of the table and its writer.
class TExportCommands {
public:
    using THandler = void (TExportCommands::*)();

    // The array dialog serves "Geosoft..." alone.
    explicit TExportCommands(TExportHost& host, TExportArrayDialog* arrays = nullptr) : m_frame(host), m_arrays(arrays)
    {
    }

    // "Surfer...".
    void Surfer1Click();
    // "Spreadsheet...": the grid's columns, separated as the menu chose.
    void SpreadsheetClick();
    // "Aarhus Workbench..." and "Geosoft VOXI-IP...".
    void AarhusWorkbench1Click();
    void GeosoftVOXI();
    // "Geosoft...": the one array the user picks among those kept.
    void Geosoft1Click();
    // "Voltigram...": the report comes before the save dialog.
    void Voltigram1Click();
    // "UBC" > "DCINV2D" and "IPINV2D": the file first; the writer creates it
    // and its topography file and the user is told which it wrote.
    void DCINV2D1Click();
    void IPINV2D1Click();

    // The handlers above by the names the window's command table gives them;
    // the commands of the other rows stay greyed until theirs are added.
    static std::span<const std::pair<const char*, THandler>> Handlers();

    const TExportFrame& Frame() const { return m_frame; }

private:
    void RunUbc(const char* handler, bool ip);

    TExportFrame m_frame;
    TExportArrayDialog* m_arrays;
};
