/*
 * Tests the Cole-Cole decay model in stages. The window response is checked against reference sums
 * and for its sign after the next pulse. Further tests cover the logarithmic grid of trial time
 * constants, the choice of the grid minimum, and a float fourth root that must match pow bit for
 * bit. The response cache must equal direct computation exactly. The last group checks
 * FitColeCole's recovery, chargeability cap, window selection and error texts. The helpers lay
 * input out as the fit reads it: parameters[0] is the pulse time in ms, [1] the delay in ms, [2 +
 * l] the width of window l in ms, and absMi holds the window values.
 */
#include "common/ColeColeModel.h"

#include "platform/AppError.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// The series summed to 30 digits by an arbitrary-precision calculator, for the
// exact values of the float arguments.
struct ResponseCase {
    // Window start a and end b in seconds, trial time constant tau, and period T in seconds, in
    // the order ColeColeWindowResponse takes them.
    float a, b, tau, T;
    double expected;
};

// The time constants include grid values: 46415.887 is trial 30 and 4.6415898e-6 lies next to
// trial 0. The first case's a of 3.02 is a 20 ms delay plus 1.5 T for T = 2.
const ResponseCase kResponses[] = {
    {3.02f, 3.04f, 0.1f, 2.0f, 0.243425506001967300178783039066},
    {0.77f, 0.8f, 0.01f, 0.5f, 0.138807220915756923278284495532},
    {1.52f, 1.56f, 1.0f, 1.0f, 0.187909045395218403386340760263},
    {3.02f, 3.5f, 10.0f, 2.0f, 0.122229520867268225054072630343},
    {6.02f, 6.1f, 0.001f, 4.0f, 0.137565615070435535803388673217},
    {3.02f, 3.92f, 46415.887f, 2.0f, 0.024637086561217576804057281019},
    {1.52f, 1.53f, 4.6415898e-6f, 1.0f, 0.049801807245272091137742805168},
    {12.04f, 13.0f, 0.4641589f, 8.0f, 0.166502429896160858722051888401},
    {0.395f, 0.405f, 0.02154435f, 0.25f, 0.131189819757021902926928619347},
};

TEST(ColeColeModel, WindowResponseFollowsTheSeries)
{
    // Summed in single precision: a few parts in a million off at most.
    for (const ResponseCase& c : kResponses) {
        SCOPED_TRACE(testing::Message() << "a " << c.a << " b " << c.b << " tau " << c.tau << " T " << c.T);
        const double response = ColeColeWindowResponse(c.a, c.b, c.tau, c.T);
        // The tolerance scales with the value: 1e-5 of the expected sum.
        EXPECT_NEAR(response, c.expected, 1e-5 * c.expected);
    }
}

TEST(ColeColeModel, WindowsAfterTheOffTimeRespondNegatively)
{
    // Off time from 1.5 T to 2.5 T; the next pulse begins at 2.5 T.
    EXPECT_GT(ColeColeWindowResponse(4.5f, 4.6f, 0.1f, 2.0f), 0.0f);
    // With T = 2 the off time runs from 3 s to 5 s. The first window lies inside it; the second
    // starts at 5 s, when the next pulse has begun, so its response turns negative.
    EXPECT_LT(ColeColeWindowResponse(5.0f, 5.1f, 0.1f, 2.0f), 0.0f);
}

TEST(ColeColeModel, TrialTimeConstantsRunThreeADecade)
{
    // The trials follow tau = 10^((p - 16) / 3): p = 0 gives 10^(-16/3) = 4.6416e-6, p = 17 gives
    // 10^(1/3) = 2.1544, and p = 31 gives 1e5. Positions 16 and 31 must land exactly on 1 and 1e5.
    EXPECT_FLOAT_EQ(ColeColeTimeConstant(0.0f), 4.6415888e-6f);
    EXPECT_FLOAT_EQ(ColeColeTimeConstant(1.0f), 1e-5f);
    EXPECT_FLOAT_EQ(ColeColeTimeConstant(2.0f), 2.1544347e-5f);
    EXPECT_EQ(ColeColeTimeConstant(16.0f), 1.0f);
    EXPECT_FLOAT_EQ(ColeColeTimeConstant(17.0f), 2.1544347f);
    EXPECT_FLOAT_EQ(ColeColeTimeConstant(30.0f), 46415.887f);
    EXPECT_EQ(ColeColeTimeConstant(31.0f), 100000.0f);
    // A fractional position is accepted too: 16.5 gives 10^(1/6), the square root of trial 17's
    // value.
    EXPECT_FLOAT_EQ(ColeColeTimeConstant(16.5f), std::sqrt(2.1544347f)) << "between two trials";
}

// The chosen trial is not the deepest dip. A later, shallower dip wins; a flat array gives 0; a
// steady fall gives the last index, 31.
TEST(ColeColeModel, GridMinimumIsTheLastFall)
{
    // Builds residuals of 10 everywhere except at the listed indices, which take the listed
    // values.
    const auto residuals = [](std::initializer_list<std::pair<int, float>> dips) {
        std::array<float, ColeCole::kTrialCount> r;
        r.fill(10.0f);
        for (auto [index, value] : dips)
            r[std::size_t(index)] = value;
        return r;
    };
    EXPECT_EQ(ColeColeGridMinimum(residuals({})), 0) << "flat";
    EXPECT_EQ(ColeColeGridMinimum(residuals({{5, 1.0f}})), 5);
    EXPECT_EQ(ColeColeGridMinimum(residuals({{5, 1.0f}, {20, 4.0f}})), 20) << "a later, shallower dip";
    EXPECT_EQ(ColeColeGridMinimum(residuals({{0, 1.0f}})), 0);
    EXPECT_EQ(ColeColeGridMinimum(residuals({{31, 1.0f}})), 31);
    std::array<float, ColeCole::kTrialCount> falling;
    for (int i = 0; i < ColeCole::kTrialCount; ++i)
        falling[std::size_t(i)] = float(100 - i);
    EXPECT_EQ(ColeColeGridMinimum(falling), 31);
}

// Compares floats by their bits, so results must agree exactly, with no tolerance.
uint32_t Bits(float v)
{
    return std::bit_cast<uint32_t>(v);
}

TEST(ColeColeModel, FourthRootIsThatOfPow)
{
    // A fixed seed makes the million random cases the same on every run.
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> exponent(-40.0, 40.0);
    // A relative error of at most 2^-51 is a few double ulps; an estimate that close must still
    // round to the same float.
    std::uniform_real_distribution<double> wobble(-0x1p-51, 0x1p-51);
    for (int i = 0; i < 1000000; ++i) {
        const double x = std::pow(10.0, exponent(random));
        const float expected = float(std::pow(x, 0.25));
        ASSERT_EQ(Bits(ColeColeFourthRoot(x)), Bits(expected)) << x;
        // Any estimate close enough gives the same float.
        const double estimate = std::pow(x, 0.25) * (1.0 + wobble(random));
        ASSERT_EQ(Bits(ColeColeFourthRoot(x, estimate)), Bits(expected)) << x;
    }
    // Roots that fall on or next to a rounding boundary between two floats.
    for (int i = 0; i < 100000; ++i) {
        const float f = float(std::pow(10.0, exponent(random) / 4.0));
        // The midpoint between f and the next float above it, in double. Roots on it or one double
        // away on either side are where a slightly wrong root would round to the other float.
        const double boundary = (double(f) + double(std::nextafter(f, 2.0f * f))) / 2.0;
        for (double root : {boundary, std::nextafter(boundary, 0.0), std::nextafter(boundary, 2.0 * boundary)}) {
            // Raising the candidate root to the fourth power gives an x whose true fourth root
            // sits at the rounding boundary.
            const double x = root * root * root * root;
            ASSERT_EQ(Bits(ColeColeFourthRoot(x)), Bits(float(std::pow(x, 0.25)))) << x;
        }
    }
    const double inf = std::numeric_limits<double>::infinity();
    // Zero, the smallest denormal, another denormal, a value near the largest double, infinity, a
    // negative value and NaN must also give pow's float bits.
    for (double x : {0.0, 4.9e-324, 1e-310, 1.7e308, inf, -1.0, std::nan("")})
        EXPECT_EQ(Bits(ColeColeFourthRoot(x)), Bits(float(std::pow(x, 0.25)))) << x;
}

// Windows of one timing, as FitColeCole lays them out.
ColeColeTiming TimingOf(float time, float mdly, std::initializer_list<float> widths)
{
    ColeColeTiming timing;
    // Milliseconds become seconds, and the first window opens after the delay plus 1.5 T.
    // TimingOf(2000, 20, ...) gives T = 2 and bounds[0] = 3.02, and twenty 40 ms widths end at
    // 3.82.
    timing.T = time / 1000.0f;
    timing.bounds[0] = mdly / 1000.0f + 1.5f * timing.T;
    for (float width : widths) {
        // bounds[k + 1] is the end of window k; windows counts the widths added so far.
        timing.bounds[std::size_t(timing.windows) + 1] = timing.bounds[std::size_t(timing.windows)] + width / 1000.0f;
        ++timing.windows;
    }
    return timing;
}

TEST(ColeColeModel, CacheGivesTheDirectValuesBitForBit)
{
    // The timings cover equal widths, growing widths, a single window, a fractional delay, and a
    // zero delay with uneven widths.
    const ColeColeTiming timings[] = {
        TimingOf(2000, 20, {40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40}),
        TimingOf(500, 10, {10, 20, 30}),
        TimingOf(8000, 240, {120}),
        TimingOf(1000, 33.3f, {15, 15, 30, 30, 60, 60, 120, 120, 240}),
        TimingOf(4000, 0, {5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43}),
    };
    ColeColeResponseCache cache;
    for (int pass = 0; pass < 2; ++pass) {  // computed, then found again
        for (const ColeColeTiming& timing : timings) {
            SCOPED_TRACE(testing::Message() << "T " << timing.T << " windows " << timing.windows << " pass " << pass);
            const ColeColeGrid direct = DirectColeColeGrid(timing);
            // On pass 0 the cache computes each grid; on pass 1 the same timings must come back
            // with the same bits.
            const ColeColeGrid& cached = cache.Grid(timing);
            for (std::size_t h = 0; h < std::size_t(ColeCole::kTrialCount); ++h) {
                ASSERT_EQ(Bits(cached.whole[h]), Bits(direct.whole[h])) << "trial " << h;
                for (std::size_t l = 0; l < std::size_t(timing.windows); ++l) {
                    SCOPED_TRACE(testing::Message() << "trial " << h << " window " << l);
                    ASSERT_EQ(Bits(cached.window[h][l]), Bits(direct.window[h][l]));
                    ASSERT_EQ(Bits(cached.logModel[h][l]), Bits(direct.logModel[h][l]));
                }
            }
            // The refined time constants a fit asks for lie anywhere on the grid.
            std::vector<float> taus = {3.3e-6f, 0.0123f, 0.5f, 7.77f, 49.0f, 2000.0f};
            // Steps of 0.77 put most of these between two trials. The fixed values add 3.3e-6,
            // below trial 0, and others off the grid.
            for (float position = 0.0f; position < 31.0f; position += 0.77f)
                taus.push_back(ColeColeTimeConstant(position));
            // WholeResponse covers the span from the start of the first window to the end of the
            // last.
            const float a = timing.bounds[0];
            const float b = timing.bounds[std::size_t(timing.windows)];
            for (float tau : taus)
                EXPECT_EQ(Bits(cache.WholeResponse(timing, tau)), Bits(ColeColeWindowResponse(a, b, tau, timing.T)))
                    << tau;
        }
    }
}

// ---- Fit ----

struct FitInput {
    // kWindows measured values and the matching parameter array: time, delay, then one width per
    // window.
    float absMi[ColeCole::kWindows] = {};
    float parameters[ColeCole::kParameters] = {};
};

// A decay of the model itself: chargeability m0 (a fraction), time constant tau
// (s), n windows of equal width after the delay.
FitInput ModelDecay(float tau, float m0, int n = 20, float time = 2000.0f, float mdly = 20.0f, float width = 40.0f)
{
    // Values are 1000 * m0 times the model response, i.e. mV/V. Windows from n onwards keep their
    // width but stay at zero.
    FitInput input;
    input.parameters[0] = time;
    input.parameters[1] = mdly;
    const float T = time / 1000.0f;
    float start = mdly / 1000.0f + 1.5f * T;
    for (int l = 0; l < ColeCole::kWindows; ++l) {
        input.parameters[2 + l] = width;
        if (l < n)
            input.absMi[l] = 1000.0f * m0 * ColeColeWindowResponse(start, start + width / 1000.0f, tau, T);
        start += width / 1000.0f;
    }
    return input;
}

TColeColeEntry Fit(const FitInput& input, ColeColeResponseCache* cache = nullptr)
{
    // The entry starts at {1, 1, 1} (Tau, M, Rms), so each field must be written by the fit.
    TColeColeEntry result{1, 1, 1};
    // EXPECT rather than ASSERT: a failed fit is reported, but the entry is still returned to the
    // caller's checks.
    EXPECT_TRUE(FitColeCole(input.absMi, input.parameters, result, cache));
    return result;
}

TEST(ColeColeModel, FitRecoversTheTimeConstant)
{
    const struct {
        float m0;
        int windows;
        float time, mdly, width;
    } surveys[] = {
        {0.02f, 20, 2000, 20, 40}, {0.5f, 20, 2000, 20, 40}, {0.05f, 10, 1000, 10, 20}, {0.1f, 5, 4000, 100, 200}};
    for (const auto& s : surveys) {
        for (float tau : {0.01f, 0.1f, 1.0f, 10.0f}) {
            SCOPED_TRACE(testing::Message() << "tau " << tau << " m0 " << s.m0 << " windows " << s.windows);
            const TColeColeEntry fit = Fit(ModelDecay(tau, s.m0, s.windows, s.time, s.mdly, s.width));
            // Within half a step of the grid (a third of a decade).
            EXPECT_LT(std::fabs(std::log10(fit.Tau / tau)), 1.0 / 6.0);
            EXPECT_LT(fit.Rms, 1e-3) << "an exact decay leaves next to no residual";
            EXPECT_GT(fit.M, 0.0f);
        }
    }
}

TEST(ColeColeModel, FitChargeabilityOfAnExactDecay)
{
    // The model's decay of chargeability m0 gives back about 1000 m0 mV/V.
    const TColeColeEntry small = Fit(ModelDecay(0.3f, 0.02f));
    EXPECT_NEAR(small.M, 20.0f, 0.5f);
    const TColeColeEntry large = Fit(ModelDecay(0.3f, 0.5f));
    // For m0 = 0.5 the check only asks for 300 to 500, not the 1000 * m0 = 500 of the small case.
    EXPECT_GT(large.M, 300.0f);
    EXPECT_LT(large.M, 500.0f);
}

TEST(ColeColeModel, LongTimeConstantsAreStoredAsFifty)
{
    for (float tau : {100.0f, 1000.0f}) {
        const TColeColeEntry fit = Fit(ModelDecay(tau, 0.02f));
        // 100 s and 1000 s are within the grid, which reaches 1e5, yet the stored Tau is 50.
        EXPECT_EQ(fit.Tau, 50.0f) << tau;
        EXPECT_GT(fit.M, 0.0f);
    }
}

TEST(ColeColeModel, FitChargeabilityIsCappedByTheFirstWindows)
{
    // A steep fast decay: the model's M would lie far above the measured start.
    FitInput input = ModelDecay(0.001f, 0.3f);
    const TColeColeEntry fit = Fit(input);
    // With the cap, M is exactly 5 times the mean of the first two window values.
    EXPECT_EQ(fit.M, 5.0f * (input.absMi[0] + input.absMi[1]) / 2.0f);
}

TEST(ColeColeModel, UsesTheLeadingWindowsAboveTheThreshold)
{
    FitInput input = ModelDecay(0.1f, 0.05f, 20);
    FitInput cut = input;
    // Window 7 is not above the threshold, so windows 0 to 6 are used and the fit must equal one
    // over seven windows.
    cut.absMi[7] = 0.000001f;  // not above it
    cut.absMi[12] = 5.0f;      // after the first unused window: ignored
    // A zero width at window 9, past the last used window, raises no width error.
    cut.parameters[2 + 9] = 0.0f;
    const TColeColeEntry seven = Fit(ModelDecay(0.1f, 0.05f, 7));
    const TColeColeEntry fit = Fit(cut);
    EXPECT_EQ(fit.Tau, seven.Tau);
    EXPECT_EQ(fit.M, seven.M);
    EXPECT_EQ(fit.Rms, seven.Rms);
}

TEST(ColeColeModel, NoUsableWindowGivesNoResult)
{
    FitInput input = ModelDecay(0.1f, 0.05f);
    // With window 0 not above the threshold no window is used: the fit returns false and zeroes
    // all three fields.
    input.absMi[0] = 0.0000005f;
    TColeColeEntry result{1, 2, 3};
    EXPECT_FALSE(FitColeCole(input.absMi, input.parameters, result));
    EXPECT_EQ(result.Tau, 0.0f);
    EXPECT_EQ(result.M, 0.0f);
    EXPECT_EQ(result.Rms, 0.0f);
    // A zero time would throw "Time = 0" (see FitErrors), but with no usable window the fit
    // returns false before that check.
    input.parameters[0] = 0.0f;  // nothing to fit, so nothing to complain about
    EXPECT_FALSE(FitColeCole(input.absMi, input.parameters, result));
}

TEST(ColeColeModel, FitErrors)
{
    // Builds an input from values and widths given as lists, with a 20 ms delay and a 2000 ms
    // period unless another time is given.
    const auto windows = [](std::initializer_list<float> mi, std::initializer_list<float> tm, float time = 2000.0f) {
        FitInput input;
        input.parameters[0] = time;
        input.parameters[1] = 20.0f;
        std::copy(mi.begin(), mi.end(), input.absMi);
        std::copy(tm.begin(), tm.end(), input.parameters + 2);
        return input;
    };
    // Any of the three fields, with either sign, NaN or infinite.
    const QString notFinite = QStringLiteral("Error : (Tau|M|Rms) = -?(nan|inf)");
    // Zero widths are reported by their number counting from 1. A zero, negative or NaN time is
    // reported as Time. Six 500 ms windows from 3.02 s end at 6.02 s, past the next pulse at 5 s,
    // and must give a non-finite result.
    const struct {
        const char* name;
        FitInput input;
        QString message;  // a pattern of the whole text
    } cases[] = {
        {"second window without width", windows({12, 8, 5}, {20, 0, 20}), "Error : TM2 = 0"},
        {"first window without width", windows({12, 8, 5}, {0, 20, 20}), "Error : TM1 = 0"},
        {"no pulse length", windows({12, 8, 5}, {20, 20, 20}, 0.0f), "Error : Time = 0"},
        {"negative pulse length", windows({12, 8, 5}, {20, 20, 20}, -500.0f), "Error : Time = -500"},
        {"pulse length not a number", windows({12, 8, 5}, {20, 20, 20}, NAN), "Error : Time = nan"},
        {"windows into the next pulse", windows({12, 8, 5, 4, 3, 2}, {500, 500, 500, 500, 500, 500}), notFinite},
        {"chargeability beyond range", windows({INFINITY, 8, 5}, {20, 20, 20}), notFinite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TColeColeEntry result;
        try {
            FitColeCole(c.input.absMi, c.input.parameters, result);
            // Reached only when FitColeCole returns without throwing.
            ADD_FAILURE() << "no error";
        } catch (const AppError& error) {
            // An anchored pattern must match the whole message, not just a part of it.
            const QRegularExpression whole(QRegularExpression::anchoredPattern(c.message));
            EXPECT_TRUE(whole.match(error.Text()).hasMatch()) << error.what();
        }
    }
    // An unused window may have no width.
    TColeColeEntry result;
    // The fourth width is zero, but window 3 has no value above the threshold, so it is unused.
    const FitInput unused = windows({12, 8, 5}, {20, 20, 20, 0});
    EXPECT_TRUE(FitColeCole(unused.absMi, unused.parameters, result));
}

TEST(ColeColeModel, CachedFitIsTheDirectFit)
{
    // One cache serves every case and repeat, so later fits use grids stored by earlier ones.
    ColeColeResponseCache cache;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < 12; ++i) {
        // tau ranges from 1e-3 to 1e2 s, there are 1 to 12 windows, the period is 2000 ms or 500
        // to 1500 ms, and each width is the period / 80.
        const float tau = std::pow(10.0f, -3.0f + 5.0f * unit(random));
        const int windows = 1 + i % 20;
        const float time = i % 3 == 0 ? 2000.0f : 500.0f + 1000.0f * unit(random);
        FitInput input = ModelDecay(tau, 0.01f + 0.3f * unit(random), windows, time, 10.0f + 20.0f * unit(random),
                                    time / 80.0f);
        for (int l = 0; l < windows; ++l)
            input.absMi[l] *= 1.0f + 0.1f * (unit(random) - 0.5f);  // noise
        SCOPED_TRACE(testing::Message() << "case " << i);
        // The second repeat finds its grid in the cache; both repeats must match the direct fit
        // bit for bit.
        for (int repeat = 0; repeat < 2; ++repeat) {
            const TColeColeEntry direct = Fit(input);
            const TColeColeEntry cached = Fit(input, &cache);
            EXPECT_EQ(Bits(cached.Tau), Bits(direct.Tau));
            EXPECT_EQ(Bits(cached.M), Bits(direct.M));
            EXPECT_EQ(Bits(cached.Rms), Bits(direct.Rms));
        }
    }
}

}  // namespace
