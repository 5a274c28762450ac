#pragma once

#include "common/TKytral.h"

#include <memory>

// The surveys of the sample data files (samples/), with a ground that gives
// their values some variety; tests that want realistic values use them too.

// A 2-D dipole-dipole line of 48 electrodes 5 m apart: a conductor with a
// strong IP response at 70 m, 12 m down, and a resistive vertical dyke at 160 m.
std::unique_ptr<TKytral> DipoleDipoleLine();
// A 3-D grid of twelve parallel dipole-dipole lines 10 m apart, 24 electrodes
// 5 m apart each, over a conductive body at x 55 m, y 55 m, 10 m down.
std::unique_ptr<TKytral> ThreeDGrid();
