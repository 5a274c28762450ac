#pragma once

// What the receiver and V9 families share in turning their stored records
// into measurement records and back, and in printing them.

#include "common/TQuintMesure.h"
#include "download/ReceiverRecords.h"
#include "platform/CFormat.h"

#include <QByteArray>
#include <cstring>
#include <initializer_list>

template <typename Record>
Record ReadStored(const uint8_t* stored)
{
    Record record;
    std::memcpy(&record, stored, sizeof record);
    return record;
}

template <typename Record>
void WriteStored(const Record& record, uint8_t* stored)
{
    std::memcpy(stored, &record, sizeof record);
}

// Array code, time, spacing, Sp, Vp, In, Rho, M and the windows.
template <typename Record, std::size_t Windows>
void SharedFieldsToMeasurement(const Record& s, TQuintMesure& r)
{
    const auto& f = s.Frame;
    r.ElArray = f.Array;
    r.Time = f.Time;
    const float g[4] = {f.G[0], f.G[1], f.G[2], f.G[3]};
    SpacingToCoordinates(f.Array, g, r);
    r.Sp = f.Sp;
    r.Vp = f.Vp;
    r.In = f.In;
    r.Rho = s.Rho;
    r.M = s.M;
    for (std::size_t i = 0; i < Windows; ++i) {
        r.TM[i] = f.Width[i];
        r.Mi[i] = s.Mi[i];
    }
}

template <typename Record, std::size_t Windows>
void SharedFieldsFromMeasurement(const TQuintMesure& r, Record& s)
{
    auto& f = s.Frame;
    f.Array = int8_t(r.ElArray & 0xFF);
    f.Time = TruncateToInt16(r.Time);
    float g[4];
    CoordinatesToSpacing(r, g);
    for (int i = 0; i < 4; ++i)
        f.G[i] = g[i];
    f.Sp = TruncateToInt16(r.Sp);
    f.Vp = r.Vp;
    f.In = r.In;
    s.Rho = r.Rho;
    s.M = r.M;
    for (std::size_t i = 0; i < Windows; ++i) {
        f.Width[i] = TruncateToInt16(r.TM[i]);
        s.Mi[i] = r.Mi[i];
    }
}

// Ends a printout line as the report's lines are ended.
inline void EndReportLine(QByteArray& text)
{
    text += "\r\n";
}

// One printout line.
inline void ReportLine(QByteArray& text, QByteArrayView line)
{
    text.append(line);
    EndReportLine(text);
}

// One printout line of formatted values, written straight into the text.
inline void ReportFormatLine(QByteArray& text, const char* format, std::initializer_list<CFormatArgument> arguments)
{
    CFormatAppend(text, format, arguments);
    EndReportLine(text);
}
