#pragma once

#include "common/RowKeep.h"
#include "common/TKytral.h"
#include "platform/Progress.h"

#include <algorithm>

// Calls work(row, record) for each kept row that has a record, in row order,
// up to the first row without one; the progress follows the rows.
template <typename Work>
void ForEachKeptRecord(TKytral& data, const TRowKeepList& rows, ProgressReporter& progress, Work work)
{
    const int count = std::min<int>(int(rows.size()), TKytral::kMaxRecords);
    progress.SetRange(0, count);
    for (int i = 0; i < count; ++i) {
        TQuintMesure* record = data.Record(i);
        if (!record)
            break;
        progress.SetPosition(i);
        if (rows[std::size_t(i)].Kept)
            work(i, *record);
    }
}
