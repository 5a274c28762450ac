#pragma once

#include "common/TQuintMesure.h"

// The value a record shows in a data column of the grid, by the one column
// numbering 0 to 79, before the column's display format: the grid formats it,
// the sort orders by it. Status bits read 0 or 1, the channel 0-based, the
// Cole-Cole tau in seconds. The text columns (0 array name, 68 record name)
// and numbers outside 0..79 have no value: NaN.
double RecordColumnValue(const TQuintMesure& record, const TColeColeEntry& cole, int column);
