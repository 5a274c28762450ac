#pragma once

#include "platform/NumberFormat.h"
#include "positioning/GpsFileWalk.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The list of the GPS point picker: one line per point of a GPX or KML file
// ("Lat: ... Long: ... Alt: ...", a waypoint's name, an empty line and the
// name before each GPX track), the lines of a PCX5 track as they stand.
// Unlike the point reader it leaves out only GPX points at exactly 0, 0, and
// lists a KML tuple that is no position with the values of the one before.
struct GpsPointList {
    QStringList lines;
    // For a damaged file, or one refused, the text the picker shows the user.
    QString problem;
};

// Numbers in the lines follow the separators (the user's regional settings).
// A GPX number that is no number raises NumberError.
GpsPointList ListGpsPoints(const QByteArray& bytes, GpsFileKind kind, const QString& fileName,
                           const NumberSeparators& separators);
GpsPointList ListGpsPoints(const QString& fileName, const NumberSeparators& separators);

// The latitude and longitude texts of a list line, as they stand in it (a
// PCX5 value with a minus sign for south or west); nothing for a line that
// holds no point.
struct GpsPointTexts {
    QString latitude;
    QString longitude;
};
std::optional<GpsPointTexts> ParseGpsPointLine(QStringView line, GpsFileKind kind);
