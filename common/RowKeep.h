#pragma once

#include <QByteArray>
#include <vector>

class TKytral;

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

// Makes the keep list the records' truth before an operation: every entry's
// flag goes into its record's ignored flag, in row order, which also clears
// the row's changed mark. Nothing without a data set.
void MirrorRowKeep(TKytral* data, const TRowKeepList& rows);
