#pragma once

#include "common/RowKeep.h"

class TKytral;

// The kept rows of one electrode array (0 dipole-dipole, 1 pole-dipole, any
// other code written as pole-pole) as an IP line file: the first row's name,
// a line header with the array, the dipole length and the IP window times, a
// column header, and one fixed-width line per row with the electrodes' x (a
// star for a remote one), Vp, the current in A, SP, the window chargeabilities
// when the first row carries IP, and the Cole-Cole values when the data set
// has them. Replaces the data set's text stream. Returns the number of
// measurement lines; 0 when no kept row has the array, and 0 after a notice
// when the first one still holds raw spacing values.
int ExportGeosoft(TKytral& data, const TRowKeepList& rows, int arrayCode);
