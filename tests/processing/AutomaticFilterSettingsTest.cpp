/*
 * Checks that filter settings read from ini text bound the intended quantities. The fixture
 * appends rows to a TKytralVorlex. Rejected reads the settings, takes the data's own filter
 * ranges, lays the settings' limits over them and applies the filter. It then lists the rows
 * marked Ignored, so each key is judged by which rows it rejects. The last test reads settings
 * directly to check the defaults, zero spacings and overflowing values.
 */
#include "processing/AutomaticFilterSettings.h"

#include "common/TKytralVorlex.h"
#include "platform/IniFile.h"

#include "tests/support/ScriptedInteraction.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The defaults make an ordinary row, and each case overrides one or two fields to build its
// outlier.
struct RowValues {
    float vp = 100, in = 100, rho = 100, dev = 1, m = 10;
    float spacing = 1;
};

class AutomaticFilterSettings : public ::testing::Test {
protected:
    // The data set gets the scripted interaction and the geometry options before any test appends
    // a record.
    AutomaticFilterSettings() { data.SetServices({&interaction, nullptr, &options}); }

    void Add(const RowValues& v)
    {
        TQuintMesure& r = *data.AppendRecord();
        // The offset is ten times the count after appending, so rows start at 10, 20, 30 and so
        // on. With spacing 1, the second row's A, B, M, N sit at 20, 21, 22, 23, so rows do not
        // overlap.
        const float c = 10.0f * float(data.RecordCount());
        r.HasXyz = 1;
        r.xA = c, r.xB = c + v.spacing, r.xM = c + 2 * v.spacing, r.xN = c + 3 * v.spacing;
        r.Vp = v.vp, r.In = v.in, r.Rho = v.rho, r.Dev = v.dev, r.M = v.m;
    }

    // The rows the value filter rejects with the settings of this file text.
    std::vector<int> Rejected(const QByteArray& ini)
    {
        // OverwriteLimits runs after GetFilterRanges, so the file's limits replace the ranges
        // taken from the data only where the settings set them.
        const TAutomaticFilterSettings settings = TAutomaticFilterSettings::Read(IniFile::FromBytes(ini));
        TFilterLimits limits;
        bool noIp = false;
        data.GetFilterRanges(limits, noIp);
        settings.OverwriteLimits(limits);
        // AbsVp comes from the file, so the Abs(vp) key decides whether Vp is compared by
        // magnitude.
        data.ApplyFilter(limits, settings.AbsVp, false, false);
        std::vector<int> rejected;
        for (int i = 0; i < data.RecordCount(); ++i) {
            if (data.Record(i)->Ignored != 0)
                rejected.push_back(i);
        }
        return rejected;
    }

    ScriptedInteraction interaction;
    GeometryOptions options;
    TKytralVorlex data;
};

TEST_F(AutomaticFilterSettings, EachKeyBoundsItsOwnQuantity)
{
    const struct {
        const char* ini;
        RowValues outlier;
    } cases[] = {
        {"[Filter]\nVMin=50\n", {.vp = 40}},
        {"[Filter]\nVMax=150\n", {.vp = 160}},
        {"[Filter]\nImin=50\n", {.in = 40}},
        {"[Filter]\nIMax=150\n", {.in = 160}},
        {"[Filter]\nRhomin=50\n", {.rho = 40}},
        {"[Filter]\nRhoMax=150\n", {.rho = 160}},
        {"[Filter]\nDevMax=2\n", {.dev = 3}},
        {"[Filter]\nMmin=5\n", {.m = 4}},
        {"[Filter]\nMMax=20\n", {.dev = 2, .m = 30}},
        {"[Filter]\nDevMMin=0.05\n", {.dev = 0.1f}},
        {"[Filter]\nDevMMax=0.5\n", {.dev = 10}},
    };
    // Each case starts from three ordinary rows plus its outlier at index 3, which must be the
    // only row rejected.
    for (const auto& c : cases) {
        data.ClearRecords();
        for (int i = 0; i < 3; ++i)
            Add({});
        Add(c.outlier);
        EXPECT_EQ(Rejected(c.ini), std::vector<int>{3}) << c.ini;
    }
}

// Row 1 has twice the spacing of row 0, so its geometric factor differs. A bound halfway between
// the two factors must reject row 1 alone.
TEST_F(AutomaticFilterSettings, GeometricFactorKeysBoundK)
{
    Add({});
    Add({.spacing = 2});
    const double k0 = data.GetGeometricFactor(0), k1 = data.GetGeometricFactor(1);
    ASSERT_NE(k0, k1);
    const QByteArray middle = QByteArray::number((k0 + k1) / 2);
    // If k1 is the larger factor, KMax at the midpoint cuts it off; otherwise KMin at the midpoint
    // does.
    const QByteArray ini = "[Filter]\n" + QByteArray(k1 > k0 ? "KMax=" : "KMin=") + middle + "\n";
    EXPECT_EQ(Rejected(ini), std::vector<int>{1}) << ini.constData();
}

TEST_F(AutomaticFilterSettings, NoKeyForADevMinimumAndTheDefaultsRejectNothingUsual)
{
    Add({});
    Add({.dev = 0.5f});
    // DevMin and Devmin are not read as keys, so the row with Dev 0.5 stays. An empty file uses
    // the default Dev range of 0 to 20, which keeps both rows.
    EXPECT_TRUE(Rejected("[Filter]\nDevMin=5\nDevmin=5\n").empty());
    EXPECT_TRUE(Rejected("").empty());
}

TEST_F(AutomaticFilterSettings, AbsoluteVpKeepsNegativePotentials)
{
    Add({});
    Add({.vp = -100});
    // With Abs(vp)=1, Vp -100 counts as 100 and passes VMin=0. With Abs(vp)=0, it falls below 0
    // and row 1 is rejected.
    EXPECT_TRUE(Rejected("[Filter]\nAbs(vp)=1\nVMin=0\n").empty());
    EXPECT_EQ(Rejected("[Filter]\nAbs(vp)=0\nVMin=0\n"), std::vector<int>{1});
}

TEST(AutomaticFilterSettingsRead, DefaultsAndFileValues)
{
    // An empty file gives the defaults: overload rejection on, Vp within plus or minus 15001, Dev
    // within 0 to 20, and seven limit entries.
    const TAutomaticFilterSettings defaults = TAutomaticFilterSettings::Read(IniFile::FromBytes(""));
    EXPECT_EQ(defaults.Execute, 1);
    EXPECT_FALSE(defaults.AbsVp);
    EXPECT_EQ(defaults.Limits.at(FilterQuantity::Vp), std::make_pair(-15001.0f, 15001.0f));
    EXPECT_EQ(defaults.Limits.at(FilterQuantity::Dev), std::make_pair(0.0f, 20.0f));
    EXPECT_EQ(defaults.Limits.size(), 7u);
    EXPECT_EQ(defaults.MedianNbSpacing, 1.0f);

    // 1e300 does not fit in a float, so RhoMax and Rhomin are read as plus and minus infinity.
    // NbSpacing=0 is kept as zero rather than replaced by the default.
    const TAutomaticFilterSettings read = TAutomaticFilterSettings::Read(
        IniFile::FromBytes("[RejectOverload]\nExecute=0\n[Median]\nNbSpacing=0\n[Slice]\nNbSpacing=2.5\n"
                           "[Filter]\nRhoMax=1e300\nRhomin=-1e300\n"));
    EXPECT_EQ(read.Execute, 0);
    EXPECT_EQ(read.MedianNbSpacing, 0.0f);
    EXPECT_EQ(read.SliceNbSpacing, 2.5f);
    EXPECT_EQ(read.Limits.at(FilterQuantity::Rho).second, std::numeric_limits<float>::infinity());
    EXPECT_EQ(read.Limits.at(FilterQuantity::Rho).first, -std::numeric_limits<float>::infinity());
}

}  // namespace
