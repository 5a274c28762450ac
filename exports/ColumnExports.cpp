/*
 * Writes column exports of a data set into its text stream. The header writers replace the
 * stream's content and move to its end. ExportColumns then appends one CRLF-ended line for each
 * kept row and writes all of them at once. In the Voxi layout the date column becomes two fields,
 * a date and a time; otherwise it is written like the other columns.
 */
#include "exports/ColumnExports.h"

#include "common/SpreadsheetExport.h"
#include "common/TKytral.h"
#include "platform/Cp1252.h"

#include <QByteArray>
#include <array>
#include <numeric>

namespace {

constexpr QChar kSeparator = QLatin1Char(',');
constexpr int kDateColumn = 74;
constexpr int kColumnCount = 80;

constexpr char kVoxiNames[] =
    ",El-array,Tx1X,Tx2X,Rx1X,Rx2X,Rho ,Dev, M  ,Sp  ,Vp  ,In  ,InjectionTime,Tx1Y,Tx2Y,Rx1Y,Rx2Y,Tx1Z,Tx2Z,Rx1Z,"
    "Rx2Z,M1  ,M2  ,M3  ,M4  ,M5  ,M6  ,M7  ,M8  ,M9  ,M10  ,M11 ,M12 ,M13 ,M14 ,M15 ,M16 ,M17 ,M18 ,M19 ,M20 ,"
    "Delay,TW1 ,TW2 ,TW3,TW4 ,TW5 ,TW6 ,TW7 ,TW8 ,TW9 ,TW10,TW11,TW12,TW13,TW14,TW15,TM16,TM17,TM18,TM19,TM20,"
    "Stack,Rs-Check,Vab ,Pab ,Rab ,Latitude,Longitude,Name,Channel,Overload,Tx-Bat,Rx-Bat,Temp,Date,Time,QC_IP,"
    "Synch,Cole Tau,Cole M,Cole rms\n";
constexpr char kVoxiUnits[] =
    ",,m,m,m,m,Ohm.m,%,mV/V,mV,mV,mA,ms,m,m,m,m,m,m,m,m,mV/V,mV/V,mV/V,mV/V,mV/V,mV/V,mV/V,mV/V,mV/V,mV/V,mV/V,"
    "mV/V,mV/V,mV/V,mV/V,mV/V,mV/V,mV/V,mV/V,mV/V,ms,ms,ms,ms,ms,ms,ms,ms,ms,ms,ms,ms,ms,ms,ms,ms,ms,ms,ms,ms,ms,,"
    "KoHM,V,W,kOhm,deg,deg,string,,,V,V,C,,hh:mm:ss,,,,,";

// The column indexes 0 to 79 in order, so that contiguous spans of them can pick the fields
// before, at and after the date column.
std::array<int, kColumnCount> EveryColumn()
{
    std::array<int, kColumnCount> columns{};
    std::iota(columns.begin(), columns.end(), 0);
    return columns;
}

// The date and the time as two fields of numbers without leading zeros; a
// value that is no date leaves both empty.
void AppendVoxiDateTime(QString& line, double value)
{
    // The leading separator is always written. On a decoding error the second separator alone
    // keeps the line at two fields. Numbers carry no leading zeros, e.g. a minute of 5 gives "5",
    // not "05".
    line += kSeparator;
    try {
        const DateTime::Parts p = DateTime::Decode(value);
        line += QStringLiteral("%1/%2/%3").arg(p.day).arg(p.month).arg(p.year);
        line += kSeparator;
        line += QStringLiteral("%1:%2:%3").arg(p.hour).arg(p.minute).arg(p.second);
    } catch (const DateTime::DateTimeError&) {
        line += kSeparator;
    }
}

}  // namespace

void WriteAarhusHeader(TKytral& data, const TColumnModel& everyColumn)
{
    // Assign discards anything the stream held. The seek places the rows that ExportColumns writes
    // after the header.
    data.FTextStream.Assign(Cp1252::Encode(CaptionLine(everyColumn.captions, kSeparator)));
    data.FTextStream.Seek(data.FTextStream.Size());
}

void WriteVoxiHeader(TKytral& data)
{
    // The names line ends with a newline but the units line does not; the CRLF that starts
    // ExportColumns' text ends it.
    data.FTextStream.Assign(QByteArray(kVoxiNames) + kVoxiUnits);
    data.FTextStream.Seek(data.FTextStream.Size());
}

void ExportColumns(TKytral& data, const TRowKeepList& rows, TColumnLayout layout)
{
    static const std::array<int, kColumnCount> kEvery = EveryColumn();
    // The three spans are columns 0 to 73, 75 to 79, and column 74 alone.
    const std::span<const int> beforeDate(kEvery.data(), kDateColumn);
    const std::span<const int> afterDate(kEvery.data() + kDateColumn + 1, kColumnCount - kDateColumn - 1);
    const std::span<const int> dateColumn(kEvery.data() + kDateColumn, 1);
    const TColumnTexts texts(NumberSeparators::Point(), TColumnTextRules::ColumnFiles());

    // The leading CRLF ends the header line before the first row.
    QByteArray text("\r\n");
    QString line;
    ForEachKeptRowWithProgress(data, rows, [&](int row, const TQuintMesure& record) {
        line.clear();
        texts.AppendFields(line, kSeparator, data, row, beforeDate);
        if (layout == TColumnLayout::Voxi)
            AppendVoxiDateTime(line, record.DateTime);
        else
            texts.AppendFields(line, kSeparator, data, row, dateColumn);
        texts.AppendFields(line, kSeparator, data, row, afterDate);
        // Each line is encoded to Cp1252 separately and gathered, so the stream is written only
        // once, after the last row.
        text += Cp1252::Encode(line);
        text += "\r\n";
    });
    data.FTextStream.Write(text.constData(), text.size());
}
