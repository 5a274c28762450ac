#pragma once

#include "common/RowKeep.h"
#include "common/TKytral.h"
#include "platform/AppError.h"
#include "platform/Interaction.h"
#include "platform/MemoryStream.h"
#include "platform/Progress.h"

#include <algorithm>
#include <cstddef>
#include <optional>

// The rows the inversion writers walk: from the first while a record and a
// keep-list entry are there.
inline int InversionRowCount(const TKytral& data, const TRowKeepList& rows)
{
    const int bound = int(std::min<std::size_t>(rows.size(), TKytral::kMaxRecords));
    int length = 0;
    while (length < bound && data.Record(length))
        ++length;
    return length;
}

// Calls visit(row) for each of the first scan rows, the data set's progress
// following them.
template <typename Visit>
void ForEachScannedRow(const TKytral& data, int scan, Visit visit)
{
    constexpr int kProgressStep = 4096;
    ProgressReporter& progress = data.Progress();
    progress.SetRange(0, scan);
    for (int row = 0; row < scan; ++row) {
        if (row % kProgressStep == 0)
            progress.SetPosition(row);
        visit(row);
    }
}

// The inversion programs' number for an array code; 0 for the arrays they
// know no number for.
inline int InversionArrayNumber(int code)
{
    switch (code) {
    case 0: return 3;
    case 1: return 6;
    case 2: return 2;
    case 3: return 15;
    case 4: case 5: case 11: return 7;
    case 6: case 7: return 1;
    case 8: return 13;
    case 13: return 8;
    case 15: return 10;
    default: return 0;
    }
}

// A file the writer reads besides the data (a topography list); nothing,
// after the message that says why, when it cannot be read.
inline std::optional<QByteArray> ReadInversionInput(TKytral& data, const QString& path)
{
    MemoryStream file;
    try {
        file.LoadFromFile(path);
    } catch (const FileError& e) {
        data.UserInteraction().ShowMessage(e.Text());
        return std::nullopt;
    }
    return file.Bytes();
}
