#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdlib>

// Writes a receiver's GPX track of about `bytes` bytes (not more), a point a
// line with its elevation and time, in pieces so that no copy of it is held;
// returns the number of points. Point i stands at latitude 45 + i * 1e-7 and
// longitude -1 - i * 2e-7.
inline qint64 WriteGpxTrack(const QString& path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    QByteArray piece = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" creator=\"test\">\r\n"
                       "<trk>\r\n<name>track</name>\r\n<trkseg>\r\n";
    const QByteArray end = "</trkseg>\r\n</trk>\r\n</gpx>\r\n";
    // The longest point line.
    constexpr qint64 kLongestPoint = 120;
    qint64 written = 0;
    qint64 points = 0;
    while (written + piece.size() + kLongestPoint + end.size() < bytes) {
        piece += "<trkpt lat=\"" + QByteArray::number(45.0 + double(points) * 1e-7, 'f', 7) + "\" lon=\"" +
                 QByteArray::number(-1.0 - double(points) * 2e-7, 'f', 7) + "\"><ele>" +
                 QByteArray::number(100.0 + double(points % 700) * 0.25, 'f', 2) +
                 "</ele><time>2024-05-01T10:00:00Z</time></trkpt>\r\n";
        ++points;
        if (piece.size() > (1 << 20)) {
            written += file.write(piece);
            piece.clear();
        }
    }
    piece += end;
    written += file.write(piece);
    if (written != file.size())
        std::abort();
    return points;
}
