#pragma once

#include "exports/ExportFrame.h"

#include <span>
#include <utility>

// The export commands whose writers are built, each a run of the export
// frame with its row of the table and its writer.
class TExportCommands {
public:
    using THandler = void (TExportCommands::*)();

    explicit TExportCommands(TExportHost& host) : m_frame(host) {}

    // "Surfer...".
    void Surfer1Click();
    // "Spreadsheet...": the grid's columns, separated as the menu chose.
    void SpreadsheetClick();
    // "Aarhus Workbench..." and "Geosoft VOXI-IP...".
    void AarhusWorkbench1Click();
    void GeosoftVOXI();

    // The handlers above by the names the window's command table gives them;
    // the commands of the other rows stay greyed until theirs are added.
    static std::span<const std::pair<const char*, THandler>> Handlers();

    const TExportFrame& Frame() const { return m_frame; }

private:
    TExportFrame m_frame;
};
