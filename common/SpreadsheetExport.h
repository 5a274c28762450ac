#pragma once

#include "common/ColumnTexts.h"
#include "common/RowKeep.h"

#include <functional>

class TKytral;
struct TQuintMesure;

// The kept rows as a delimited 8-bit text (windows-1252, CR LF lines): a header
// of the model's captions, then per kept row the texts of the model's columns,
// each field preceded by the separator, so every line begins with one. Numbers
// carry the user's decimal separator and no group separator; nothing is
// quoted. Replaces the data set's text stream; the progress follows the rows.
void ExportSpreadsheet(TKytral& data, char separator, const TRowKeepList& rows, const TColumnModel& columns);

// The rows of the keep list that have a record, for the writers' loops.
int ExportedRowCount(const TKytral& data, const TRowKeepList& rows);
// Calls write for each kept row with a record, in row order, the data set's
// progress following the rows.
// Named apart from the plain loop of RowLoops.h: with both in view, that
// template would win the overload and the progress would silently stop.
void ForEachKeptRowWithProgress(TKytral& data, const TRowKeepList& rows,
                                const std::function<void(int row, const TQuintMesure& record)>& write);
