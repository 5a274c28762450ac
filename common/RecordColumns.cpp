/*
 * Maps a grid column number to one value of the record. Two index ranges read the Mi and TM
 * arrays, and one switch covers the other fields, the derived values and the Cole-Cole entry.
 */
#include "common/RecordColumns.h"

#include <limits>

double RecordColumnValue(const TQuintMesure& r, const TColeColeEntry& cole, int column)
{
    // Columns 20 to 39 read Mi[0] to Mi[19]; column 25, for example, gives Mi[5].
    if (column >= 20 && column <= 39)
        return r.Mi[column - 20];
    // Column 40 falls through to the switch, and columns 41 to 60 read TM[0] to TM[19].
    if (column >= 41 && column <= 60)
        return r.TM[column - 41];
    switch (column) {
    case 1: return r.xA;
    case 2: return r.xB;
    case 3: return r.xM;
    case 4: return r.xN;
    case 5: return r.Rho;
    case 6: return r.Dev;
    case 7: return r.M;
    case 8: return r.Sp;
    case 9: return r.Vp;
    case 10: return r.In;
    case 11: return r.Time;
    case 12: return r.yA;
    case 13: return r.yB;
    case 14: return r.yM;
    case 15: return r.yN;
    case 16: return r.zA;
    case 17: return r.zB;
    case 18: return r.zM;
    case 19: return r.zN;
    case 40: return r.Mdly;
    case 61: return r.Stack;
    case 62: return r.RsCheck;
    case 63: return r.Vab;
    // Pab and Rab come from the record's own methods, not from stored fields.
    case 64: return r.GetPab();
    case 65: return r.GetRab();
    case 66: return r.Latitude;
    case 67: return r.Longitude;
    case 69: return r.Status.Channel();
    case 70: return r.Status.Overload() ? 1 : 0;
    case 71: return r.TxBat;
    case 72: return r.RxBat;
    case 73: return r.Temperature;
    case 74: return r.DateTime;
    case 75: return r.Status.GapFiller() ? 1 : 0;
    case 76: return r.Status.Synch() ? 1 : 0;
    case 77: return cole.Tau;
    case 78: return cole.M;
    case 79: return cole.Rms;
    default: return std::numeric_limits<double>::quiet_NaN();
    }
}
