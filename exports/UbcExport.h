#pragma once

#include "common/RowKeep.h"

#include <QString>
#include <QStringList>

class TKytral;

// The topography file beside a data file: its extension (or, without one, the
// end of its name) becomes "_topo.dat".
QString UbcTopographyName(const QString& dataFileName);

// The kept rows as the observation file of a 2-D inversion program, with the
// electrode elevations in its topography file (UbcTopographyName). Positions
// become distances in plan from the electrode with the smallest x. The data
// file holds "!" and its own name, then per row the four distances, the
// resistance Vp / In (ip false) or the chargeability M (ip true) and |Dev|;
// a row with two electrodes at one distance is left out, and so, for
// resistances, is a row without current. Each file is written whole or not
// at all. Returns the lines of the report: each file written, "Cannot create"
// and the name of each one that could not be, and the warnings.
QStringList ExportUbc(TKytral& data, const TRowKeepList& rows, const QString& fileName, bool ip);
