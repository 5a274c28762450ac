#pragma once

#include "common/RowKeep.h"

#include <QByteArray>

class TKytral;

enum class TMergeOutcome {
    Merged,
    // The second file is no data file of a compatible device type; nothing changed.
    Incompatible,
    // The user kept the receiver-file references rather than take Cole-Cole
    // values the merge would bring; nothing changed.
    Declined,
};

// Data files of these device types can be merged: equal types, or the current
// generation's type and the native one.
bool CompatibleDeviceTypes(int first, int second);

// Appends the records of a second binary data file (its whole content) behind
// the records of data, and rebuilds data's file image from the result. The keep
// list's flags are brought into the records first, so the merged image carries
// them.
//
// The receiver-file layout decides the header and the references:
// - only data has it: data's recording folder and names, the second file's
//   header, the second file's records without recordings;
// - both have it: the names merged (a name of the second file already in the
//   list is not repeated), its folder the common folder of both, the second
//   file's header and its references pointing into the merged names;
// - only the second file has it: its folder, names and header, data's records
//   without recordings;
// - neither: data's header stays.
// A reference of the second file that names no recording of its own becomes -1.
// The Cole-Cole values follow their records. A result that would hold both
// Cole-Cole values and references asks the user (the data set's question
// before Cole-Cole values replace references): Yes merges without references,
// No merges nothing. Beyond the data set's capacity the first records are kept,
// with the data set's warning.
TMergeOutcome MergeDataFile(TKytral& data, const TRowKeepList& rows, const QByteArray& secondFile);
