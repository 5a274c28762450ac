#pragma once

#include "common/TQuintMesure.h"
#include "common/TXYZPoint.h"

#include <array>

// One electrode's coordinates inside a record, to be read or moved in place.
struct Electrode {
    float& x;
    float& y;
    float& z;
};

// A, B, M and N, in that order.
inline std::array<Electrode, 4> Electrodes(TQuintMesure& r)
{
    return {{{r.xA, r.yA, r.zA}, {r.xB, r.yB, r.zB}, {r.xM, r.yM, r.zM}, {r.xN, r.yN, r.zN}}};
}

// The positions of A, B, M and N, in that order.
inline std::array<TXYZPoint, 4> ElectrodePositions(const TQuintMesure& r)
{
    return {{{r.xA, r.yA, r.zA}, {r.xB, r.yB, r.zB}, {r.xM, r.yM, r.zM}, {r.xN, r.yN, r.zN}}};
}
