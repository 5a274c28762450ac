#pragma once

#include "common/TKytralVorlex.h"

#include "tests/support/SurveyBuilder.h"

#include <memory>

// The survey the smoothing operations and the commands built on them are
// measured on: 63680 dipole-dipole records with 20 levels on 32 parallel lines
// of 112 electrodes, values that differ from row to row with a spike now and then.
// Lines along y put every row on one level, with the automatic filter's window
// over the whole of it (the row spacing is measured along x).
inline std::unique_ptr<TKytral> SmoothingSurvey(SurveyBuilder::Heading heading = SurveyBuilder::Heading::AlongX,
                                                int lines = 32)
{
    // As many electrodes as give the lines about 64000 records together: 112
    // on 32 lines, 3212 on one.
    const int electrodes = (64000 / lines + 250) / 20;
    auto data = std::make_unique<TKytralVorlex>();
    SurveyBuilder()
        .Electrodes(electrodes, 1.0f)
        .Levels(20)
        .Lines(lines, 5.0f)
        .Turned(heading)
        .Each([](int row, TQuintMesure& r) {
            r.Rho *= 1.0f + float((row * 7919) % 101) / 500.0f;
            if (row % 97 == 0)
                r.Rho *= 4.0f;
            r.M = float((row * 31) % 17);
        })
        .AppendTo(*data);
    return data;
}
