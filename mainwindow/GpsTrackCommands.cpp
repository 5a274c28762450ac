/*
 * Three menu handlers each pass a GPS track writer to the export frame, under the handler's own
 * name. The PCX5 and GPX writers ignore the target path, while the KML writer passes it on.
 * Handlers maps the same three names to member pointers for the window's command table.
 */
#include "mainwindow/GpsTrackCommands.h"

#include "positioning/GpsTrackFiles.h"

void TGpsTrackCommands::TrackPcx51Click()
{
    // Each writer returns 1 whatever the export did, so the frame cannot see a failure through
    // this value.
    m_frame.Run("TrackPcx51Click", {.options = {}, .writer = [](TKytral& data, const TRowKeepList& rows, const QString&) {
                                        ExportTrackPcx5(data, rows);
                                        return 1;
                                    }});
}

void TGpsTrackCommands::Trackgpx1Click()
{
    m_frame.Run("Trackgpx1Click", {.options = {}, .writer = [](TKytral& data, const TRowKeepList& rows, const QString&) {
                                       ExportTrackGpx(data, rows);
                                       return 1;
                                   }});
}

void TGpsTrackCommands::Trackkml1Click()
{
    m_frame.Run("Trackkml1Click",
                {.options = {}, .writer = [](TKytral& data, const TRowKeepList& rows, const QString& target) {
                     ExportTrackKml(data, rows, target);
                     return 1;
                 }});
}

std::span<const std::pair<const char*, TGpsTrackCommands::THandler>> TGpsTrackCommands::Handlers()
{
    // The table is built once, and each name equals the string its handler passes to Run.
    static const std::pair<const char*, THandler> kHandlers[] = {
        {"TrackPcx51Click", &TGpsTrackCommands::TrackPcx51Click},
        {"Trackgpx1Click", &TGpsTrackCommands::Trackgpx1Click},
        {"Trackkml1Click", &TGpsTrackCommands::Trackkml1Click},
    };
    return kHandlers;
}
