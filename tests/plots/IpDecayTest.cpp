/*
 * Tests IpDecay::Build, which turns a record's window widths TM and charges Mi into curves of
 * kWindows entries, with NaN marking a gap. Record fills only the leading windows and sets Time
 * and Mdly (default 2000 and 20), which the normalised curve depends on.
 */
#include "plots/IpDecay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TQuintMesure Record(std::vector<float> widths, std::vector<float> charges, float time = 2000.0f, float delay = 20.0f)
{
    TQuintMesure r{};
    for (std::size_t k = 0; k < widths.size(); ++k)
        r.TM[k] = widths[k];
    for (std::size_t k = 0; k < charges.size(); ++k)
        r.Mi[k] = charges[k];
    r.Time = time;
    r.Mdly = delay;
    return r;
}

bool Gap(double v)
{
    return std::isnan(v);
}

TEST(IpDecay, UsedWindowsEndAtTheirRunningSumAndUnusedOnesLeaveGaps)
{
    // The width 0.0005 is under the threshold, so that window is a gap and adds nothing to the
    // running sum. The used windows end at 10, 10 + 20 = 30 and 30 + 40 = 70.
    const IpDecay::Curves c = IpDecay::Build(Record({10, 0.0005f, 20, 40}, {5, 9, -2, 3}));
    EXPECT_DOUBLE_EQ(c.x[0], 10.0);
    EXPECT_TRUE(Gap(c.x[1]));
    EXPECT_DOUBLE_EQ(c.x[2], 30.0);
    EXPECT_DOUBLE_EQ(c.x[3], 70.0);
    EXPECT_DOUBLE_EQ(c.decay[0], 5.0);
    EXPECT_TRUE(Gap(c.decay[1]));
    EXPECT_DOUBLE_EQ(c.decay[2], -2.0);
    EXPECT_DOUBLE_EQ(c.decay[3], 3.0);
    // Only window 2, with charge -2, appears on the negative curve; all other windows are gaps
    // there.
    for (int k = 0; k < IpDecay::kWindows; ++k) {
        if (k == 2)
            EXPECT_DOUBLE_EQ(c.negative[std::size_t(k)], -2.0);
        else
            EXPECT_TRUE(Gap(c.negative[std::size_t(k)])) << "window " << k;
    }
    for (int k = 4; k < IpDecay::kWindows; ++k)
        EXPECT_TRUE(Gap(c.x[std::size_t(k)]) && Gap(c.decay[std::size_t(k)])) << "window " << k;
}

TEST(IpDecay, WindowOfExactlyTheThresholdIsNotUsed)
{
    // A width of exactly 0.001 counts as unused, so only widths above the threshold are drawn.
    const IpDecay::Curves c = IpDecay::Build(Record({0.001f, 5}, {1, 2}));
    EXPECT_TRUE(Gap(c.x[0]));
    EXPECT_DOUBLE_EQ(c.x[1], 5.0);
}

TEST(IpDecay, NormalisedCurveFollowsThePolynomialWeights)
{
    // Time 2000 and delay 20: the centres are (20 + 20 - 10) / 10 = 3 and
    // (20 + 60 - 20) / 10 = 6; P(3) = 0.1083172, P(6) = 0.1860315, so the
    // weights are 1.083172 and 0.930158 and their mean N = 1.006665.
    const IpDecay::Curves c = IpDecay::Build(Record({20, 40}, {10, 5}));
    EXPECT_NEAR(c.normaliser, 1.0066649, 1e-5);
    // Each normalised value is its weight divided by N: 1.083172 / 1.006665 = 1.0760.
    EXPECT_NEAR(c.normalised[0], 1.0760008, 1e-5);
    EXPECT_NEAR(c.normalised[1], 0.9239992, 1e-5);
    EXPECT_TRUE(Gap(c.normalised[2]));
}

TEST(IpDecay, SmallOrNegativeNormaliserIsOne)
{
    struct Case {
        const char* name;
        std::vector<float> charges;
    };
    // Both a zero mean and a negative mean fall back to a normaliser of 1.
    const Case cases[] = {
        {"all zero", {0, 0}},
        {"negative mean", {-10, -5}},
    };
    for (const Case& k : cases) {
        const IpDecay::Curves c = IpDecay::Build(Record({20, 40}, k.charges));
        EXPECT_FLOAT_EQ(c.normaliser, 1.0f) << k.name;
        // With N = 1 the curve is the weights themselves.
        EXPECT_NEAR(c.normalised[0], 0.10831721 * k.charges[0], 1e-6) << k.name;
        EXPECT_NEAR(c.normalised[1], 0.18603151 * k.charges[1], 1e-6) << k.name;
    }
}

TEST(IpDecay, NoInjectionTimeLeavesTheNormalisedCurveEmptyButDrawsTheDecay)
{
    // With Time 0 the normalised curve is all gaps, yet x and decay still follow the widths: 20 +
    // 40 = 60.
    const IpDecay::Curves c = IpDecay::Build(Record({20, 40}, {10, 5}, 0.0f));
    for (double v : c.normalised)
        EXPECT_TRUE(Gap(v));
    EXPECT_DOUBLE_EQ(c.decay[0], 10.0);
    EXPECT_DOUBLE_EQ(c.x[1], 60.0);
}

TEST(IpDecay, RecordWithoutWindowsHasOnlyGaps)
{
    const IpDecay::Curves c = IpDecay::Build(Record({}, {}));
    for (int k = 0; k < IpDecay::kWindows; ++k) {
        EXPECT_TRUE(Gap(c.x[std::size_t(k)]));
        EXPECT_TRUE(Gap(c.normalised[std::size_t(k)]));
    }
    // With no windows at all, the normaliser also falls back to 1.
    EXPECT_FLOAT_EQ(c.normaliser, 1.0f);
}

}  // namespace
