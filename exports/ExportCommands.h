#pragma once

#include "exports/ExportArrayChoice.h"
#include "exports/ExportFrame.h"
#include "exports/SoundingExport.h"
#include "platform/CommandDialog.h"

#include <span>
#include <utility>

// The export commands whose writers are built, each a run of the export
// frame with its row of the table and its writer.
class TExportCommands {
public:
    using THandler = void (TExportCommands::*)();

    // sounding: "Extract sounding", shown for "Spreadsheet sounding..."; the
    // array dialog serves "Geosoft..." alone.
    TExportCommands(TExportHost& host, TCommandDialog<TSoundingEntries>& sounding,
                    TExportArrayDialog* arrays = nullptr)
        : m_frame(host), m_arrays(arrays), m_soundingDialog(sounding)
    {
    }

    // "Surfer...".
    void Surfer1Click();
    // "Resix...", "Resix IP...", "Ix1D...", "Ix1D IP..." and "Winsev...".
    void Resixinterpex1Click();
    void ResixIP1Click();
    void IxRes1Click();
    void IxResIP1Click();
    void Winsev1Click();
    // "Spreadsheet sounding...": the location and span first, then the
    // sounding there, separated as the menu chose.
    void SoundingClick();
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
    using TPlainWriter = void (*)(TKytral& data, const TRowKeepList& rows);
    // An export whose writer needs nothing but the kept rows.
    void RunPlain(const char* handler, TPlainWriter writer);

    TExportFrame m_frame;
    TExportArrayDialog* m_arrays;
    TCommandDialog<TSoundingEntries>& m_soundingDialog;
};
