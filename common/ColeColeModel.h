#pragma once

// The Cole-Cole decay model of the IP windows: the mean response of a window
// under the instrument's periodic current, the fit of one record's windows on a
// grid of time constants, and a cache of what depends only on the timing.
//
// Arithmetic is single precision, but for the fractional power and the powers
// of ten, which are taken in double and rounded to float.

#include "common/TQuintMesure.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace ColeCole {
inline constexpr int kWindows = 20;
// Trial time constants: three a decade from 10^(-16/3) s to 10^5 s.
inline constexpr int kTrialCount = 32;
// Odd harmonics 1, 3 ... 999 of the current's period.
inline constexpr int kHarmonics = 500;
// Fit input: Time, Mdly and the window widths TM.
inline constexpr int kParameters = 2 + kWindows;
// The fitted time constant is stored with this ceiling.
inline constexpr float kLongestTau = 50.0f;
}  // namespace ColeCole

// Mean response over the window [a, b] (s) of a Cole-Cole body with exponent
// 0.25 and unit chargeability, time constant tau (s), pulse length T (s).
float ColeColeWindowResponse(float a, float b, float tau, float T);

// float(pow(x, 0.25)), bit for bit. From an estimate of x^0.25 within 2^-50
// relative of it, pow is called only when a float rounding boundary lies that
// close; without one, the estimate is a double square root taken twice.
float ColeColeFourthRoot(double x);
float ColeColeFourthRoot(double x, double estimate);

// Trial time constant at a position on the grid (0 .. 31; a refined position
// lies between two trial constants).
float ColeColeTimeConstant(float position);

// The windows a fit works on: pulse length T (s) and the bounds (s) of the n
// used windows; window l is [bounds[l], bounds[l + 1]].
struct ColeColeTiming {
    float T = 0;
    int windows = 0;
    std::array<float, ColeCole::kWindows + 1> bounds{};
};

// Responses of the trial time constants over the windows of one timing.
struct ColeColeGrid {
    // [trial][window]
    std::array<std::array<float, ColeCole::kWindows>, ColeCole::kTrialCount> window{};
    // Over the whole span [bounds[0], bounds[n]].
    std::array<float, ColeCole::kTrialCount> whole{};
    // [trial][window]: log10 of the window's chargeability (mV/V) under a unit
    // whole-span response, what the fit compares the measured windows with.
    std::array<std::array<float, ColeCole::kWindows>, ColeCole::kTrialCount> logModel{};
};

// The grid evaluated window by window with ColeColeWindowResponse.
ColeColeGrid DirectColeColeGrid(const ColeColeTiming& timing);

// For each trial constant: the shift between the measured log10 chargeabilities
// meas[0 .. n-1] and the model grid.logModel, and the residual sum of squares
// around it.
void ColeColeGridSearch(const float* meas, const ColeColeGrid& grid, int windows,
                        std::array<float, ColeCole::kTrialCount>& residual,
                        std::array<float, ColeCole::kTrialCount>& shift);

// The last trial at which the residual falls (0 when it never does).
int ColeColeGridMinimum(const std::array<float, ColeCole::kTrialCount>& residual);

// Keeps the parts of the model that depend only on the timing, so that rows
// sharing a pulse length or a whole timing cost a fraction of a fit. Every value
// it gives is bit for bit the value of the direct evaluation. A cache is no
// more thread-safe than a map: threads that fit rows side by side keep one each.
class ColeColeResponseCache {
public:
    ColeColeResponseCache();
    ~ColeColeResponseCache();
    ColeColeResponseCache(const ColeColeResponseCache&) = delete;
    ColeColeResponseCache& operator=(const ColeColeResponseCache&) = delete;

    // DirectColeColeGrid(timing). The reference stays valid until the next call of Grid.
    const ColeColeGrid& Grid(const ColeColeTiming& timing);
    // ColeColeWindowResponse over [bounds[0], bounds[n]] at any time constant.
    float WholeResponse(const ColeColeTiming& timing, float tau);

private:
    struct PulseTable;
    struct TimingEntry;
    using TimingKey = std::array<uint32_t, 2 + ColeCole::kWindows + 1>;
    struct KeyHash {
        std::size_t operator()(const TimingKey& key) const;
    };

    const PulseTable& Pulse(float T);
    static TimingKey KeyOf(const ColeColeTiming& timing);

    std::unordered_map<uint32_t, std::unique_ptr<PulseTable>> m_pulses;
    std::unordered_map<TimingKey, std::unique_ptr<TimingEntry>, KeyHash> m_timings;
};

// Fits the model to the absolute window chargeabilities absMi (mV/V) of one
// record with parameters Time (ms), Mdly (ms) and TM[0 .. 19] (ms). Uses the
// leading windows above 0.000001; without one, result is all zero and the
// function returns false. Throws AppError ("Error : TM2 = 0", "Error : Time = 0",
// "Error : Tau = nan" ...) when a used window has no width, the pulse length is
// not positive, or the windows give no finite fit. A null cache evaluates every
// response directly (same results, far slower).
bool FitColeCole(const float absMi[ColeCole::kWindows], const float parameters[ColeCole::kParameters],
                 TColeColeEntry& result, ColeColeResponseCache* cache = nullptr);
// The same on a record's windows (their absolute values), Time, Mdly and TM.
bool FitColeCole(const TQuintMesure& record, TColeColeEntry& result, ColeColeResponseCache* cache = nullptr);
