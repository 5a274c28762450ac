#pragma once

#include "platform/NumberFormat.h"
#include "positioning/GpsFileWalk.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The list of the GPS point picker: one line per point of a GPX or KML file
// ("Lat: ... Long: ... Alt: ...", a waypoint's name, an empty line and the
// name before each GPX track), the lines of a PCX5 track as they stand.
// Unlike the point reader it leaves out only GPX points at exactly 0, 0, and
// lists a KML tuple that is no position with the values of the one before.
// It keeps the values, not the lines: a line is made when it is shown, so a
// list of millions of points holds a few tens of bytes a point.
class GpsPointList {
public:
    explicit GpsPointList(GpsFileKind kind = GpsFileKind::None) : m_kind(kind) {}

    GpsFileKind Kind() const { return m_kind; }
    qsizetype Count() const { return qsizetype(m_entries.size()); }
    // Numbers follow the separators (the user's regional settings).
    QString Line(qsizetype index, const NumberSeparators& separators) const;

    // What a read of the file gives, in file order.
    void Add(const GpxPoint& point);
    void AddTrackStart();
    void AddTrackName(const QString& name);
    void Add(const KmlTuple& tuple);
    // A line of a PCX5 file.
    void AddLine(const QString& line);

private:
    struct Entry {
        double latitude = 0;
        double longitude = 0;
        double altitude = 0;
        // A point's name, or the text of a line that is no point: its index
        // in m_texts; -1 for a point without a name.
        qint32 text = -1;
        bool point = false;
    };
    void AddPoint(double latitude, double longitude, double altitude, const QString& name);

    GpsFileKind m_kind;
    std::vector<Entry> m_entries;
    QStringList m_texts;
    // The last KML position, for a tuple that is none.
    double m_kmlLatitude = 0;
    double m_kmlLongitude = 0;
};

// The latitude and longitude texts of a list line, as they stand in it (a
// PCX5 value with a minus sign for south or west); nothing for a line that
// holds no point.
struct GpsPointTexts {
    QString latitude;
    QString longitude;
};
std::optional<GpsPointTexts> ParseGpsPointLine(QStringView line, GpsFileKind kind);
