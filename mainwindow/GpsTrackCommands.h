#pragma once

#include "exports/ExportFrame.h"

#include <span>
#include <utility>

// "Track (pcx5)...", "Track (gpx)..." and "Track (kml)...": the GPS writers
// run through the export frame, each with its row of the export table.
class TGpsTrackCommands {
public:
    using THandler = void (TGpsTrackCommands::*)();

    explicit TGpsTrackCommands(TExportHost& host) : m_frame(host) {}

    void TrackPcx51Click();
    void Trackgpx1Click();
    // The KML document is named by the file chosen in the dialog.
    void Trackkml1Click();

    // The handlers by the names the window's command table gives them.
    static std::span<const std::pair<const char*, THandler>> Handlers();

private:
    TExportFrame m_frame;
};
