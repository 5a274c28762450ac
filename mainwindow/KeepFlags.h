#pragma once

#include "common/RowKeep.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class Interaction;
class TKytral;

// What a rebuild of the grid rows found in the data set.
struct TDisplayFlags {
    // A data set was there (its rows may still have failed to build).
    bool dataSet = false;
    // Kept rows among the rows built.
    int kept = 0;
    // A record with a chargeability (non-zero, below the 9999 marker).
    bool ip = false;
    // A record of kind 1 or more with a latitude or a longitude.
    bool gps = false;
    // The first record holds electrode positions rather than raw spacings.
    bool coordinates = false;
    // The data set had IP windows when the rebuild began (before any re-read).
    bool ipWindows = false;
    // The text of the exception the re-read raised; empty when none.
    QString error;
};

// Rebuilds the keep list from the records' ignored flags, one entry per record
// slot up to the first empty one, labelled "1", "2", ... With parse set the data
// set first re-reads its records from its file image. An array code outside the
// data set's names is stored as 10 ("Mixed / non conventional"). Without a data
// set, or when the re-read raises, the list holds the rows built so far.
TDisplayFlags RebuildRowKeep(TKytral* data, bool parse, TRowKeepList& rows);

// The commands whose enabled state the rebuild decides, by object name, with
// the state each gets from the flags. Without a data set the commands that
// need one stay off, as at start.
struct TCommandState {
    const char* name;
    bool enabled;
};
std::vector<TCommandState> RefreshDisplayCommandStates(const TDisplayFlags& flags);
// The commands switched off while the rows are rebuilt.
const std::vector<const char*>& RefreshDisplayBusyCommands();

// Status panel 0: "Data :" kept " / " rows " (" percentage "% )", the
// percentage 100 x kept / rows truncated toward zero, and 0 without rows.
QString KeepStatusText(int kept, int rows);

// The keep commands on the grid's rows. Each change of an entry is mirrored
// into its record (which also clears the record's changed mark); rows the list
// does not reach are passed over, and without a data set only the list changes.
// `selected` holds grid rows in grid order.

// Keep (or ignore) the selected rows.
void SetRowsKept(TKytral* data, TRowKeepList& rows, const std::vector<int>& selected, bool kept);
// Flip the keep flag of the selected rows.
void ToggleRows(TKytral* data, TRowKeepList& rows, const std::vector<int>& selected);
// Flip the keep flag of every row, selected or not; returns the rows now kept.
int InvertRows(TKytral* data, TRowKeepList& rows);

// Delete ignored data: mirrors the list into the records, asks "Are you sure ?"
// and on Yes rebuilds the file image from the kept records only (their
// Cole-Cole entries and file references move with them). Returns true when the
// image was rebuilt: the caller then re-reads it and marks the data unsaved.
bool DeleteIgnoredRows(TKytral* data, const TRowKeepList& rows, Interaction& ui);

// The keep column toggles a row per click; a second click on the same row
// within the double-click time is dropped, so a double click toggles it once.
class TKeepClickGate {
public:
    // True when the click toggles the row (the click is then remembered),
    // false when it is to be dropped.
    bool Accept(int row, int64_t nowMs, int doubleClickMs);

private:
    std::optional<int> m_lastRow;
    int64_t m_lastMs = 0;
};
