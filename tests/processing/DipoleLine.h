#pragma once

#include "common/TKytralVorlex.h"

#include <memory>
#include <vector>

// Three dipole-dipole rows along y = 0: A, B, M, N at x = 0 10 2 4, then
// 10 20 12 14, then 20 30 22 24, In 100, Rho agreeing with the geometry;
// no marks.
inline std::unique_ptr<TKytral> DipoleLine()
{
    auto data = std::make_unique<TKytralVorlex>();
    const float xs[3][4] = {{0, 10, 2, 4}, {10, 20, 12, 14}, {20, 30, 22, 24}};
    for (const auto& x : xs) {
        TQuintMesure* r = data->AppendRecord();
        r->HasXyz = 1;
        r->xA = x[0];
        r->xB = x[1];
        r->xM = x[2];
        r->xN = x[3];
        r->Vp = 50.0f;
        r->In = 100.0f;
    }
    data->RecomputeRho(TRowKeepList(3));
    data->FChanged.fill(false);
    return data;
}

// The changed marks of the records in use.
inline std::vector<bool> ChangedMarks(const TKytral& data)
{
    return std::vector<bool>(data.FChanged.begin(), data.FChanged.begin() + data.RecordCount());
}
