#pragma once

#include "common/TKytralVorlex.h"

#include "tests/support/SurveyBuilder.h"

#include <memory>

// The survey the geometry queries and the node and spacing commands are
// measured on: 64000 dipole-dipole records on 98 parallel lines of 100
// electrodes (9800 distinct electrodes).
inline std::unique_ptr<TKytral> ElectrodeGridSurvey()
{
    auto data = std::make_unique<TKytralVorlex>();
    SurveyBuilder().Electrodes(100, 1.0f).Levels(7).Lines(100, 5.0f).AppendTo(*data);
    return data;
}
