#pragma once

#include "common/RowKeep.h"

class TKytral;

// The kept rows of vertical soundings for the 1-D interpretation programs.
// Each writer replaces the data set's text stream with fixed-width or
// comma-separated 8-bit text, CR LF lines, numbers with a point.
//
// The RESIX and IX1D files take the current spacing (AB/2 of Schlumberger,
// AB/3 of Wenner) and MN from the record: from its raw spacing values, or
// from its electrode positions when it holds true coordinates. Only the
// Schlumberger and Wenner rows give a line; the header comes at the first
// kept row, whatever its array, and names the array of that row.

// RESIX: the header block, then "number spacing Rho" per row.
void ExportResix(TKytral& data, const TRowKeepList& rows);
// RESIX with the chargeability after Rho.
void ExportResixIP(TKytral& data, const TRowKeepList& rows);
// IX1D: the data-set line and the column names, then "number spacing MN Rho".
void ExportIx1D(TKytral& data, const TRowKeepList& rows);
// IX1D with the chargeability after Rho.
void ExportIx1DIP(TKytral& data, const TRowKeepList& rows);
// Winsev: the count of the kept Schlumberger VES, Wenner VES and pole-pole
// rows, their lines of integers (distances in decimetres or centimetres, Rho
// in hundredths), twenty empty lines and the closing block. Empty without
// such a row.
void ExportWinsev(TKytral& data, const TRowKeepList& rows);
