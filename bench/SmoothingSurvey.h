#pragma once

#include "common/TKytralVorlex.h"

#include "tests/support/SurveyBuilder.h"

#include <memory>

// The survey the smoothing operations and the commands built on them are
// measured on: 63680 dipole-dipole records with 20 levels on 32 parallel lines
// of 112 electrodes, values that differ from row to row with a spike now and then.
inline std::unique_ptr<TKytral> SmoothingSurvey()
{
    auto data = std::make_unique<TKytralVorlex>();
    SurveyBuilder()
        .Electrodes(112, 1.0f)
        .Levels(20)
        .Lines(32, 5.0f)
        .Each([](int row, TQuintMesure& r) {
            r.Rho *= 1.0f + float((row * 7919) % 101) / 500.0f;
            if (row % 97 == 0)
                r.Rho *= 4.0f;
            r.M = float((row * 31) % 17);
        })
        .AppendTo(*data);
    return data;
}
