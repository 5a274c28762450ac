#pragma once

#include "common/RowKeep.h"

#include <initializer_list>
#include <vector>

// A keep list with the given kept flags, one entry per row.
inline TRowKeepList KeepList(std::initializer_list<bool> flags)
{
    TRowKeepList rows;
    for (bool kept : flags)
        rows.push_back({kept, {}});
    return rows;
}

// The kept flag of every entry, in row order.
inline std::vector<bool> KeptFlags(const TRowKeepList& rows)
{
    std::vector<bool> flags;
    for (const TRowKeepEntry& e : rows)
        flags.push_back(e.Kept);
    return flags;
}
