#pragma once

#include "common/DataSetHost.h"
#include "platform/CommandDialog.h"

#include <QSet>
#include <QString>
#include <optional>

class ProcessLauncher;
class TKytral;

namespace GoogleEarthText {
// Where the views write when no data file was opened or saved yet.
inline const QString CacheFolderName = QStringLiteral("Google Earth");
inline const QString UnnamedFile = QStringLiteral("VorlexII.kml");
QString ReplaceQuestion(const QString& file);
}  // namespace GoogleEarthText

// What "View on google earth" shows and hands back.
struct TViewOnGoogleValues {
    // The UTM zone (1 to 60) and hemisphere letter the electrodes' x and y
    // are eastings and northings of.
    int zone = 1;
    QString letter = QStringLiteral("N");
    // False: the rows' GPS positions instead of the electrodes.
    bool electrodePosition = true;
};

// The KML file of the views: beside the last data file, under its name
// without the extension; without a last file (or one without a name before
// its extension), the unnamed file in cacheFolder.
QString GoogleEarthFileName(const QString& lastFile, const QString& cacheFolder);

// The zone and hemisphere of record 0's GPS position (31 "N" without one).
// A position the library refuses raises its error.
TViewOnGoogleValues ProposeUtmZone(const TKytral& data);

// "View track on Google Earth" and "View waypoint on Google Earth": the KML
// file is written whole beside the data file and opened with the desktop's
// program for it. A KML file there that these views did not write in this
// run is only replaced after the user agrees.
class TGoogleEarthViews {
public:
    // lastFile is the window's last data file name, read at each command;
    // an empty cacheFolder is the user's cache folder for the views.
    TGoogleEarthViews(TDataSetHost& host, const QString& lastFile, ProcessLauncher& launcher,
                      TCommandDialog<TViewOnGoogleValues>& dialog, QString cacheFolder = {});

    void ViewonGOOGLEEarth1Click();
    void ViewWaypointonGoogleEarth1Click();

private:
    // The file to write, or nothing when the user keeps a file of his own.
    std::optional<QString> TargetFile();
    void SaveAndOpen(TKytral& data, const QString& file);

    TDataSetHost& m_host;
    const QString& m_lastFile;
    ProcessLauncher& m_launcher;
    TCommandDialog<TViewOnGoogleValues>& m_dialog;
    QString m_cacheFolder;
    QSet<QString> m_written;
};
