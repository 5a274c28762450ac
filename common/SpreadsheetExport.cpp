/*
 * Writes the kept rows as delimited windows-1252 text into the data set's text stream.
 * ExportedRowCount bounds the loop, ForEachKeptRowWithProgress walks it and calls back for each
 * kept row that has a record, and ExportSpreadsheet puts together the caption line and one line
 * per such row.
 */
#include "common/SpreadsheetExport.h"

#include "common/TKytral.h"
#include "platform/Cp1252.h"
#include "platform/Progress.h"

#include <algorithm>

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr int kProgressStep = 1024;

}  // namespace

int ExportedRowCount(const TKytral& data, const TRowKeepList& rows)
{
    // The smallest of the keep-list size, kMaxRecords and SlotCount, so both rows[row] and
    // Record(row) stay in range: 70000 list entries over 500 slots give 500.
    return std::min<int>(int(std::min<std::size_t>(rows.size(), TKytral::kMaxRecords)), data.SlotCount());
}

void ForEachKeptRowWithProgress(TKytral& data, const TRowKeepList& rows,
                                const std::function<void(int row, const TQuintMesure& record)>& write)
{
    const int count = ExportedRowCount(data, rows);
    ProgressReporter& progress = data.Progress();
    progress.SetRange(0, count);
    for (int row = 0; row < count; ++row) {
        // Only every 1024th row moves the bar (rows 0, 1024, 2048 ...); the final SetPosition
        // after the loop brings it to count.
        if (row % kProgressStep == 0)
            progress.SetPosition(row);
        const TQuintMesure* record = data.Record(row);
        if (rows[std::size_t(row)].Kept && record)
            write(row, *record);
    }
    progress.SetPosition(count);
}

void ExportSpreadsheet(TKytral& data, char separator, const TRowKeepList& rows, const TColumnModel& columns)
{
    const QChar field = QLatin1Char(separator);
    QByteArray text = Cp1252::Encode(CaptionLine(columns.captions, field)) + kLineEnd;

    const TColumnTexts texts(NumberSeparators::Regional(), TColumnTextRules::Spreadsheet());
    QString line;
    ForEachKeptRowWithProgress(data, rows, [&](int row, const TQuintMesure&) {
        // The buffer is reused across rows, so it must be emptied or the fields of earlier rows
        // would be encoded again.
        line.clear();
        texts.AppendFields(line, field, data, row, columns.columns);
        text += Cp1252::Encode(line);
        text += kLineEnd;
    });
    data.FTextStream.Assign(std::move(text));
    // Leaves the stream's position at the end of the new text.
    data.FTextStream.Seek(data.FTextStream.Size());
}
