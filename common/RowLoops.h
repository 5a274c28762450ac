#pragma once

#include "common/TKytral.h"

#include <algorithm>
#include <cstddef>

// Calls function(row, record) for each row of the keep list that is kept (or
// for every row when all is set) and holds a record, in row order. Data is
// TKytral or const TKytral; the record is as mutable as the data set.
template <typename Data, typename Function>
void ForEachListedRow(Data& data, const TRowKeepList& rows, bool all, Function function)
{
    const int count = int(std::min<std::size_t>(rows.size(), std::size_t(TKytral::kMaxRecords)));
    for (int i = 0; i < count; ++i) {
        if (!all && !rows[std::size_t(i)].Kept)
            continue;
        if (auto* record = data.Record(i))
            function(i, *record);
    }
}

template <typename Data, typename Function>
void ForEachKeptRow(Data& data, const TRowKeepList& rows, Function function)
{
    ForEachListedRow(data, rows, false, function);
}
