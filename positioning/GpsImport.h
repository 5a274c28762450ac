#pragma once

#include "platform/CommandDialog.h"
#include "positioning/GpsFile.h"
#include "positioning/GpsPointList.h"
#include "processing/ProcessingHost.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

class FileDialog;
class Interaction;
class ProgressReporter;
class TKytral;

namespace GpsImportText {
inline const QString FileTypes =
    QStringLiteral("Track pcx5,gpx format,Google earth KML (*.trk,*.gpx, *.kml)|*.trk;*.gpx;*.kml");
inline const QString NoValidValue = QStringLiteral("Valid GPS value not found");
inline const QString Reading = QStringLiteral("Please wait while the GPS file is read ...");
}  // namespace GpsImportText

// What the "Insert GPS data" dialog and its point picker are given of a GPS
// file: its points and the picker's list, from one read.
struct GpsFileContent {
    std::vector<GpsPoint> points;
    std::shared_ptr<const GpsPointList> list;
    // The file's problem (too large, unreadable, damaged); empty for none.
    QString problem;
    // The user stopped the read: nothing is to change.
    bool cancelled = false;
};
// Raises NumberError for a number that is no number.
GpsFileContent ReadGpsFileContent(const QString& fileName, ProgressReporter& progress);
// Tells the user what the read gave: the file's problem, or "Valid GPS value
// not found" for a file read whole without a usable point. True when there
// are points to go on with.
bool TellWhatTheReadGave(const GpsFileContent& content, Interaction& ui);

// Two points known both in the array's frame (metres) and on the globe
// (signed decimal degrees), and how far a GPS position may be off (metres).
struct TGpsFrame {
    float refX = 0;
    float refY = 0;
    float refLatitude = 0;
    float refLongitude = 0;
    float dirX = 0;
    float dirY = 0;
    float dirLatitude = 0;
    float dirLongitude = 0;
    float gpsError = 0;
};

// The great-circle distance in metres between two positions in radians, on
// the sphere of the equator's radius; the sum under the root in float,
// double roots and atan2.
float HaversineMetres(double latitude1, double longitude1, double latitude2, double longitude2);

// The degrees of the dialog's positions to radians.
inline constexpr double kDialogRadiansPerDegree = 0.01745329252;
float DialogRadians(float degrees);

// Decimal degrees in the record's degrees*100 + minutes form (45.5 -> 4530,
// -1.25 -> -115), each step in float.
float DegreesMinutesForm(float degrees);

// How the matcher carries points into the array and which it accepts.
// Import: the haversine sum in float, sines and cosines in double; a point on
// the reference's meridian keeps the atan2 of its differences; y is not
// looked at for a position at y = 0 exactly.
// Topography: sines and cosines in float, the haversine sum and root in
// double; a point on the reference's meridian has the bearing of the
// rotation alone; y is always looked at.
enum class TGpsMatchRules { Import, Topography };

// The GPS point nearest to an array position, once the points are carried
// into the array's frame. The frame turns the globe's direction from the
// reference to the direction point (in the plane of latitude and longitude
// radians) onto the array's. A point is considered when its distance from the
// reference differs from the position's by less than the GPS error; the best
// is the first, in file order, that comes closer in x while within 1 m of the
// best y so far; the search ends at a point within 0.1 m in both.
class TGpsPointMatcher {
public:
    static constexpr int kNone = -1;

    TGpsPointMatcher(const TGpsFrame& frame, const std::vector<GpsPoint>& points,
                     TGpsMatchRules rules = TGpsMatchRules::Import);

    // The index of the best point for the position, kNone for none.
    int BestPoint(float x, float y) const;

private:
    struct Projected {
        float distance;  // from the reference point, metres
        float x;         // in the array's frame
        float y;
        int index;
    };

    TGpsFrame m_frame;
    TGpsMatchRules m_rules;
    // By distance, so a position only looks at the points its distance allows.
    std::vector<Projected> m_byDistance;
};

// The distinct mid-point x (or y) of the kept rows in ascending order in the
// first of the 64000 slots, the others 1e8; a value from 1e8 up, or no number,
// is left out. Returns the number of distinct values.
int GetUniqueMidPointsX(const TKytral& data, float* midPoints, const TRowKeepList& rows);
int GetUniqueMidPointsY(const TKytral& data, float* midPoints, const TRowKeepList& rows);

// What the "Insert GPS data" dialog shows and hands back.
struct TInsertGpsValues {
    // The point picker's list of the file.
    std::shared_ptr<const GpsPointList> pointList;
    // Reference X, Y, latitude, longitude, then the same of the direction point.
    std::array<QString, 8> positions{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                     QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                     QStringLiteral("0"), QStringLiteral("0")};
    bool electrodeBrowse = true;
    // The electrode picker's heading and rows (x, y, z texts); the picker
    // keeps its own when there are none.
    std::array<QString, 3> electrodeCaptions;
    std::vector<std::array<QString, 3>> electrodes;
    // Set on OK.
    TGpsFrame frame;
};

// Each kept row gets the position of its best GPS point (changed mark set),
// or none; rows not kept stay as they are. The progress follows the rows.
void MatchRowsToGpsPoints(TKytral& data, const TRowKeepList& rows, const TGpsFrame& frame,
                          const std::vector<GpsPoint>& points, ProgressReporter& progress);

// "Import GPS...": the kept rows of the data set take their positions from a
// GPS file chosen in the window's open dialog. The file is read inside the
// window's long operation, with its progress and its Cancel.
class TGpsImport {
public:
    TGpsImport(TProcessingHost& host, FileDialog& openDialog, TCommandDialog<TInsertGpsValues>& dialog)
        : m_host(host), m_openDialog(openDialog), m_dialog(dialog)
    {
    }

    // Nothing without a data set from a file or a download. The keep flags go
    // into the records; then the import; when the file held a point, OK or
    // Cancel, the file image is rebuilt, the grid refreshed and the data
    // marked unsaved.
    void ImportGPS1Click();
    // 0 when the file gives no point (after saying so) or its read was
    // cancelled, else 1.
    int ImportGps(const QString& fileName);

private:
    TProcessingHost& m_host;
    FileDialog& m_openDialog;
    TCommandDialog<TInsertGpsValues>& m_dialog;
};
