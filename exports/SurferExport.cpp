/*
 * Writes the kept rows into the data set's text stream as a point file for gridding: a quoted
 * header, then one fixed-width line per kept row holding its mid point, pseudo depth, Rho, M and
 * SP. The stream is left positioned at its end.
 */
#include "exports/SurferExport.h"

#include "common/SpreadsheetExport.h"
#include "common/TKytral.h"
#include "platform/CFormat.h"

#include <QByteArray>
#include <algorithm>

namespace {

constexpr char kHeader[] = "\"X-location\",\"Z-location\",\"Resistivity\",\"Chargeability\",\"Sp\"\r\n";
constexpr char kLine[] = "%13.3f %13.3f %14.3f %14.3f %14.3f\r\n";
// A line of ordinary values: five fields and the blanks and line end between.
constexpr qsizetype kLineBytes = 13 + 1 + 13 + 1 + 14 + 1 + 14 + 1 + 14 + 2;

}  // namespace

void ExportSurfer(TKytral& data, const TRowKeepList& rows)
{
    const int count = ExportedRowCount(data, rows);
    QByteArray text(kHeader);
    // Reserves a full-width line for every counted row, kept or not, so that appending rarely has
    // to grow the buffer.
    text.reserve(text.size() + qsizetype(count) * kLineBytes);
    // Held for the whole loop, so the bad-depth message comes at most once.
    const TKytral::BadPointScope oneMessage(data);
    for (int row = 0; row < count; ++row) {
        const TQuintMesure* record = data.Record(row);
        // A missing record ends the export, and the lines written before it stay in the text.
        if (!record)
            break;
        if (!rows[std::size_t(row)].Kept)
            continue;
        CFormatAppend(text, kLine,
                      {double(data.GetMidPointX(row)), double(data.GetPseudoDepth(row)),
                       MeasuredValue{double(record->Rho)}, MeasuredValue{double(record->M)},
                       MeasuredValue{double(record->Sp)}});
    }
    data.FTextStream.Assign(std::move(text));
    data.FTextStream.Seek(data.FTextStream.Size());
}
