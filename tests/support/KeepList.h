#pragma once

#include "common/RowKeep.h"

#include <initializer_list>

// A keep list with the given kept flags, one entry per row.
inline TRowKeepList KeepList(std::initializer_list<bool> flags)
{
    TRowKeepList rows;
    for (bool kept : flags)
        rows.push_back({kept, {}});
    return rows;
}
