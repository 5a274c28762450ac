#pragma once

#include "common/RowKeep.h"

class TKytral;

// The kept rows as a point file of the pseudo-section for a gridding and
// contouring program: a header of quoted column names, then one line per
// kept row with its mid point, pseudo depth, Rho, M and SP, fixed width with
// three decimals. Replaces the data set's text stream. A row whose geometry
// gives no pseudo depth is written with the bad-depth value; the message on
// it comes once for the whole export.
void ExportSurfer(TKytral& data, const TRowKeepList& rows);
