/*
 * Tests the static conversions the receiver families apply to a stored record, handed over as raw
 * bytes as a download would. ConvertFrame derives resistivity from the array code's geometric
 * factor and Vp/In, clears Ignored, and derives the chargeabilities from the raw values and window
 * widths. AcceptFrame decides from the store flag and an array-code mask whether a store is kept.
 */
#include "download/TKytralV9.h"
#include "download/TTavik6.h"
#include "tests/download/ReceiverStores.h"

#include <gtest/gtest.h>

namespace {

// One row: the store, the resistivity ConvertFrame should give, and the store flag it should
// leave.
struct ConversionCase {
    const char* name;
    TTavik6Record store;
    float rho;
    int16_t storeFlag;
};

TTavik6Record WithCurrent(TTavik6Record r, float vp, float in)
{
    r.Frame.Vp = vp;
    r.Frame.In = in;
    return r;
}

// One store per row, Vp 100 mV and In 10 mA unless said: Rho = 10 x factor.
TEST(ReceiverConversion, GeometricFactorAndResistivity)
{
    // Codes 12 and -1 give Rho 0 and set the store flag to 1, In 0.001 gives 0 without touching
    // the flag, and the negative-Vp row still gives a positive Rho.
    const ConversionCase cases[] = {
        {"dipole dipole", StoreOf<TTavik6Record>(0, {0, 10, 5}), 3769.91f, 0},
        {"dipole dipole, G0 = G1", StoreOf<TTavik6Record>(0, {10, 10, 5}), 0.0f, 0},
        {"pole dipole", StoreOf<TTavik6Record>(1, {0, 10, 5}), 1884.96f, 0},
        {"pole pole", StoreOf<TTavik6Record>(2, {0, 0, 0, 5}), 314.159f, 0},
        {"Schlumberger VES", StoreOf<TTavik6Record>(4, {10, 1}), 1555.09f, 0},
        {"Schlumberger profile", StoreOf<TTavik6Record>(5, {0, 10, 1}), 1555.09f, 0},
        {"Wenner VES, negative G0", StoreOf<TTavik6Record>(6, {-2}), -125.664f, 0},
        {"Wenner profile", StoreOf<TTavik6Record>(7, {0, 2}), 125.664f, 0},
        {"hole", StoreOf<TTavik6Record>(8, {}), 10000.0f, 0},
        {"other", StoreOf<TTavik6Record>(9, {123}), 1230.0f, 0},
        {"code 12", StoreOf<TTavik6Record>(12, {0, 10, 5}), 0.0f, 1},
        {"code -1", StoreOf<TTavik6Record>(-1, {0, 10, 5}), 0.0f, 1},
        {"current 0.001", WithCurrent(StoreOf<TTavik6Record>(0, {0, 10, 5}), 100, 0.001f), 0.0f, 0},
        {"negative Vp", WithCurrent(StoreOf<TTavik6Record>(0, {0, 10, 5}), -100, 10), 3769.91f, 0},
    };
    for (const auto& c : cases) {
        TTavik6Record r = c.store;
        // Rho and Ignored are set to marker values first, so the checks prove ConvertFrame
        // overwrote both.
        r.Rho = 777.0f;
        r.Ignored = 1;
        TTavik6::ConvertFrame(reinterpret_cast<uint8_t*>(&r));
        // Unary + passes each field as a plain value; the tolerance is relative, plus 1e-6 so that
        // rows expecting 0 still get a margin.
        EXPECT_NEAR(+(r.Rho), c.rho, std::abs(c.rho) * 1e-5f + 1e-6f) << c.name;
        EXPECT_EQ(+(r.Frame.StoreFlag), c.storeFlag) << c.name;
        // Every row expects Vp 100 afterwards, so the negative-Vp row shows ConvertFrame storing
        // Vp's magnitude.
        EXPECT_EQ(+(r.Frame.Vp), 100.0f) << c.name;
        EXPECT_EQ(+(r.Ignored), 0) << c.name;
    }
}

TEST(ReceiverConversion, GradientFactorFromTheFourDistances)
{
    // A at -10, B at +10 on the line 0 (h = 0) around x = 0; M at 1, N at 3:
    // G0 = 10 (AB/2) is taken as the offset, G3 the centre distance.
    const float g[4] = {10, 0, 2, 1};
    double factor = 0;
    ASSERT_TRUE(ReceiverGeometricFactor(3, g, factor));
    const double k = 1 / 11.0 - 1 / 13.0 - 1 / 9.0 + 1 / 11.0;  // 1/AM - 1/AN - 1/BM + 1/BN
    EXPECT_NEAR(factor, 3.14159265358979 * std::abs(2 / k), 1e-9);
}

struct MeanCase {
    const char* name;
    std::initializer_list<int16_t> raw;
    std::initializer_list<int16_t> widths;
    float m;
};

TEST(ReceiverConversion, WeightedMeanChargeability)
{
    // M is the width-weighted mean of raw/100 less 0.05, e.g. (1 x 30 + 4 x 10) / 40 = 1.75 then
    // 1.70; a mean of 0.04 is left as is, and widths summing to 0 give 0.
    const MeanCase cases[] = {
        {"mean 2.5 loses 0.05", {250}, {10}, 2.45f},
        {"mean 0.04 stays", {4}, {10}, 0.04f},
        {"widths summing to 0", {250, 100}, {10, -10}, 0.0f},
        {"weighted by the widths", {100, 400}, {30, 10}, 1.75f - 0.05f},
    };
    for (const auto& c : cases) {
        auto r = StoreOf<TTavik6Record>(0, {0, 10, 5});
        std::copy(c.raw.begin(), c.raw.end(), r.Frame.Raw);
        std::copy(c.widths.begin(), c.widths.end(), r.Frame.Width);
        TTavik6::ConvertFrame(reinterpret_cast<uint8_t*>(&r));
        EXPECT_FLOAT_EQ(+(r.M), c.m) << c.name;
        // Mi[0] is the first raw value over 100, whatever the widths.
        EXPECT_FLOAT_EQ(+(r.Mi[0]), float(*c.raw.begin()) / 100.0f) << c.name;
    }
}

TEST(ReceiverConversion, TheOtherMembersUseTheirOwnPositionsAndDivisor)
{
    // V9 divides raw by 10 (125 gives 12.5) and TTavik6_20 reads its last window at index 19,
    // dividing by 100 (300 gives 3.0); both still subtract 0.05 for M.
    auto v9 = StoreOf<TKytralV9Record>(0, {0, 10, 5});
    v9.Frame.Raw[0] = 125;
    v9.Frame.Width[0] = 10;
    v9.Frame.Ignored = 1;
    TKytralV9::ConvertFrame(reinterpret_cast<uint8_t*>(&v9));
    EXPECT_FLOAT_EQ(+(v9.Mi[0]), 12.5f);
    EXPECT_FLOAT_EQ(+(v9.M), 12.45f);
    EXPECT_NEAR(+(v9.Rho), 3769.91f, 0.05f);
    EXPECT_EQ(+(v9.Frame.Ignored), 0);

    auto twenty = StoreOf<TTavik6_20Record>(6, {-2});
    twenty.Frame.Raw[19] = 300;
    twenty.Frame.Width[19] = 20;
    TTavik6_20::ConvertFrame(reinterpret_cast<uint8_t*>(&twenty));
    EXPECT_FLOAT_EQ(+(twenty.Mi[19]), 3.0f);
    EXPECT_FLOAT_EQ(+(twenty.M), 2.95f);
    EXPECT_NEAR(+(twenty.Rho), -125.664f, 0.01f);
}

TEST(ReceiverConversion, TheDialogsAcceptStoresOfTheCheckedArrays)
{
    const struct {
        int16_t flag;
        int8_t code;
        int mask;
        bool accepted;
    } cases[] = {
        {1, 0, 0x3FF, true}, {0, 0, 0x3FF, false}, {1, 3, ~(1 << 3), false},
        {1, 9, 1 << 9, true}, {1, 10, -1, false},  {1, -1, -1, false},
    };
    // The mask is a bit set over array codes: flag 0 is rejected even with every code bit set,
    // codes 10 and -1 are rejected even with mask -1, and both families answer alike.
    for (const auto& c : cases) {
        auto r = StoreOf<TTavik6Record>(c.code, {});
        r.Frame.StoreFlag = c.flag;
        auto v9 = StoreOf<TKytralV9Record>(c.code, {});
        v9.Frame.StoreFlag = c.flag;
        EXPECT_EQ(TTavik6::AcceptFrame(reinterpret_cast<const uint8_t*>(&r), c.mask), c.accepted);
        EXPECT_EQ(TKytralV9::AcceptFrame(reinterpret_cast<const uint8_t*>(&v9), c.mask), c.accepted);
    }
}

}  // namespace
