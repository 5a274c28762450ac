#pragma once

#include "common/ColumnTexts.h"
#include "common/RowKeep.h"

class TKytral;

// The row layouts of the two column exports.
enum class TColumnLayout {
    Aarhus,  // all 80 columns, the date-time in one column
    Voxi,    // the date and the time in two columns, "d/m/yyyy" and "h:m:s"
};

// The header of the inversion program: the captions of every column in the
// model, comma-led, without a line end of its own. Replaces the text stream.
void WriteAarhusHeader(TKytral& data, const TColumnModel& everyColumn);
// The names line (ended by LF alone) and the units line of the other
// inversion program. Replaces the text stream.
void WriteVoxiHeader(TKytral& data);

// Appends CR LF, then one line per kept row: every column comma-led, numbers
// with a point whatever the user's settings (the target programs read points
// and the fields are comma-separated). The progress follows the rows.
void ExportColumns(TKytral& data, const TRowKeepList& rows, TColumnLayout layout);
