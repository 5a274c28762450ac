/*
 * Copies each keep-list flag onto its record through SetRowKept, row by row.
 */
#include "common/RowKeep.h"

#include "common/TKytral.h"

void MirrorRowKeep(TKytral* data, const TRowKeepList& rows)
{
    if (!data)
        return;
    for (int row = 0; row < int(rows.size()); ++row)
        data->SetRowKept(row, rows[std::size_t(row)].Kept);
}
