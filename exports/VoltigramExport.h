#pragma once

#include "common/RowKeep.h"

#include <QString>

class Interaction;
class TKytral;

// How the rows of a data set went into the file.
struct TVoltigramCounts {
    int kept = 0;
    // Kept rows with true positions and a current; the others are excluded.
    int included = 0;
    int excluded = 0;
    // The rows of the keep list that hold a record.
    int total = 0;
};

// The kept rows with true electrode positions and a current as a data file of
// the resistivity modelling program: the data file's name (openedFileName,
// without its folder), the electrode positions in blocks of eight per line,
// the line's electrode count, level count, spacing and first position, the
// numbered electrode table, then per row its four electrode numbers and its
// resistance. Electrodes within 0.001 m are one; one outside +-9999 m is
// numbered -999. With no row included only the name is written. Replaces the
// data set's text stream; the progress follows the rows.
TVoltigramCounts ExportVoltigram(TKytral& data, const TRowKeepList& rows, const QString& openedFileName);

// Tells the user the counts ("Export report"), or warns that no row could be
// used; returns the included count.
int ReportVoltigram(Interaction& ui, const TVoltigramCounts& counts);
