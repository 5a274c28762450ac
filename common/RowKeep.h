#pragma once

#include <QByteArray>
#include <vector>

// One row of the main window's keep list: whether the row is kept, and the row
// label shown in the grid ("1" for the first record).
struct TRowKeepEntry {
    bool Kept = true;
    QByteArray Label;
};

using TRowKeepList = std::vector<TRowKeepEntry>;

// Processing acts on a row only when the list reaches it and marks it kept.
inline bool IsRowKept(const TRowKeepList& rows, int row)
{
    return row >= 0 && std::size_t(row) < rows.size() && rows[std::size_t(row)].Kept;
}
