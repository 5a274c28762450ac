#include "tests/support/SampleSurveys.h"

#include "tests/support/SurveyBuilder.h"

#include <cmath>

namespace {

struct PseudoPoint {
    float x;
    float y;
    float depth;
};

// Where a row is drawn: its electrodes' mean position, and a depth that grows
// with the spread of the four electrodes.
PseudoPoint PointOf(const TQuintMesure& r)
{
    constexpr float kDepthOfSpread = 0.19f;
    return {(r.xA + r.xB + r.xM + r.xN) / 4.0f, (r.yA + r.yB + r.yM + r.yN) / 4.0f,
            kDepthOfSpread * std::fabs(r.xN - r.xA)};
}

float Bump(float distance, float width)
{
    return std::exp(-(distance * distance) / (width * width));
}

// Gives a row the resistivity and chargeability of the ground below it, with
// its voltage and IP windows scaled to agree with the builder's background.
void SetGround(TQuintMesure& r, float background, float rho, float m, float backgroundM)
{
    r.Vp *= rho / background;
    for (float& window : r.Mi)
        window *= m / backgroundM;
    r.Rho = rho;
    r.M = m;
}

}  // namespace

std::unique_ptr<TKytral> DipoleDipoleLine()
{
    constexpr float kBackground = 120.0f;
    constexpr float kBackgroundM = 8.0f;
    return SurveyBuilder()
        .Electrodes(48, 5.0f)
        .Array(0)
        .Levels(8)
        .Rho(kBackground)
        .M(kBackgroundM)
        .IpWindows(10, 100.0f, 600.0f)
        .Name("Line 1")
        .Each([](int, TQuintMesure& r) {
            const PseudoPoint p = PointOf(r);
            const float conductor = Bump(p.x - 70.0f, 14.0f) * Bump(p.depth - 12.0f, 7.0f);
            const float dyke = Bump(p.x - 160.0f, 6.0f + 0.4f * p.depth);
            const float rho = kBackground * (1.0f - 0.85f * conductor) * (1.0f + 5.0f * dyke);
            SetGround(r, kBackground, rho, kBackgroundM + 35.0f * conductor, kBackgroundM);
        })
        .Build();
}

std::unique_ptr<TKytral> ThreeDGrid()
{
    constexpr float kBackground = 200.0f;
    constexpr float kBackgroundM = 6.0f;
    return SurveyBuilder()
        .Electrodes(24, 5.0f)
        .Array(0)
        .Levels(6)
        .Lines(12, 10.0f)
        .Rho(kBackground)
        .M(kBackgroundM)
        .IpWindows(10, 100.0f, 600.0f)
        .Name("Grid")
        .Each([](int, TQuintMesure& r) {
            const PseudoPoint p = PointOf(r);
            const float body = Bump(p.x - 55.0f, 15.0f) * Bump(p.y - 55.0f, 18.0f) * Bump(p.depth - 10.0f, 6.0f);
            SetGround(r, kBackground, kBackground * (1.0f - 0.8f * body), kBackgroundM + 25.0f * body, kBackgroundM);
        })
        .Build();
}
