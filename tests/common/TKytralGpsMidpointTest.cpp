#include "common/TKytral.h"
#include "common/TKytralVorlex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// A GPS position: degrees x 100 + minutes, as the records keep it.
struct Gps {
    float latitude, longitude, z;
};

double ToDecimal(double packed)
{
    const double v = std::fabs(packed) / 100.0;
    const double whole = std::trunc(v);
    return (whole + (v - whole) / 0.6) * (packed < 0 ? -1.0 : 1.0);
}

class GpsMidpoint : public ::testing::Test {
protected:
    // A record whose four electrodes sit at a, b, m, n along x with a GPS position.
    TQuintMesure& Add(float a, float b, float m, float n, Gps gps = {0, 0, 0})
    {
        TQuintMesure& r = *data.AppendRecord();
        r.xA = a, r.xB = b, r.xM = m, r.xN = n;
        r.Latitude = gps.latitude;
        r.Longitude = gps.longitude;
        r.zA = r.zB = r.zM = r.zN = gps.z;
        return r;
    }
    // A line of three rows with xA 0, 10, 20, each with its mid point on its xA.
    void Line()
    {
        Add(0, 0, 0, 0, kFirst);
        Add(10, 10, 10, 10, kSecond);
        Add(20, 20, 20, 20, kThird);
    }
    // A row at xA 10 (so that its own table entry loses the tie to the second
    // row) whose mid point is mid.
    int RowWithMidPoint(float mid)
    {
        Add(10, 10, 2 * mid - 10, 2 * mid - 10, {1, 1, 1});
        return data.RecordCount() - 1;
    }

    void ExpectPosition(int row, double latitude, double longitude, float z) const
    {
        const TQuintMesure& r = *data.Record(row);
        EXPECT_NEAR(r.Latitude, latitude, 1e-3) << "row " << row;
        EXPECT_NEAR(r.Longitude, longitude, 1e-3) << "row " << row;
        EXPECT_FLOAT_EQ(r.zA, z) << "row " << row;
        EXPECT_EQ(r.zB, r.zA);
        EXPECT_EQ(r.zM, r.zA);
        EXPECT_EQ(r.zN, r.zA);
    }

    static constexpr Gps kFirst = {4530.0f, -7312.0f, 100.0f};
    static constexpr Gps kSecond = {4531.0f, -7318.0f, 110.0f};
    static constexpr Gps kThird = {4533.0f, -7324.0f, 130.0f};
    TKytralVorlex data;
};

// The packed value at fraction t of the way from one packed value to another,
// through decimal degrees.
double Between(double from, double to, double t)
{
    const double d = ToDecimal(from) + t * (ToDecimal(to) - ToDecimal(from));
    const double v = std::fabs(d);
    const double whole = std::trunc(v);
    return (whole + (v - whole) * 0.6) * 100.0 * (d < 0 ? -1 : 1);
}

TEST_F(GpsMidpoint, NearAnEntryTakesItsPositionExactly)
{
    Line();
    const int row = RowWithMidPoint(10.5f);
    data.AdjustGpsToMidpoint(0.0f);
    const TQuintMesure& r = *data.Record(row);
    EXPECT_EQ(r.Latitude, kSecond.latitude);
    EXPECT_EQ(r.Longitude, kSecond.longitude);
    EXPECT_EQ(r.zA, kSecond.z);
    EXPECT_EQ(r.zN, kSecond.z);
    for (int line = 0; line < 3; ++line)
        EXPECT_EQ(data.Record(line)->Latitude, (line == 0 ? kFirst : line == 1 ? kSecond : kThird).latitude);
}

// A row off the line's entries: nearest entry, the entry it interpolates with,
// how far from the first toward the second its values lie, and its elevation.
struct InterpolationCase {
    const char* name;
    float mid;
    int nearest, other;  // rows of the line
    double t;
    float z;
};

const InterpolationCase kInterpolationCases[] = {
    // 40 % of the way from the second row to the third.
    {"between", 14.0f, 1, 2, 0.4, 118.0f},
    // Equally near the second and third rows: the first of the tie, and the
    // nearest entry strictly farther, the first row.
    {"tie", 15.0f, 1, 0, -0.5, 115.0f},
    {"beyond", 25.0f, 2, 1, -0.5, 140.0f},
};

class Interpolation : public GpsMidpoint, public ::testing::WithParamInterface<InterpolationCase> {};

TEST_P(Interpolation, BetweenTheNearestAndTheSecond)
{
    const InterpolationCase& c = GetParam();
    const Gps line[3] = {kFirst, kSecond, kThird};
    Line();
    const int row = RowWithMidPoint(c.mid);
    data.AdjustGpsToMidpoint(0.0f);
    const Gps& from = line[c.nearest];
    const Gps& to = line[c.other];
    ExpectPosition(row, Between(from.latitude, to.latitude, c.t), Between(from.longitude, to.longitude, c.t), c.z);
}

INSTANTIATE_TEST_SUITE_P(Cases, Interpolation, ::testing::ValuesIn(kInterpolationCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GpsMidpoint, FirstGpsXShiftsTheTable)
{
    Line();
    data.AdjustGpsToMidpoint(-10.0f);  // entries at -10, 0, 10
    ExpectPosition(0, kSecond.latitude, kSecond.longitude, kSecond.z);
    ExpectPosition(1, kThird.latitude, kThird.longitude, kThird.z);
    ExpectPosition(2, Between(kThird.latitude, kSecond.latitude, -1.0),
                   Between(kThird.longitude, kSecond.longitude, -1.0), 150.0f);
}

TEST_F(GpsMidpoint, AllRowsOnOnePositionTakeTheFirstRowsValues)
{
    Add(5, 5, 5, 5, kFirst);
    Add(5, 6, 40, 41, kSecond);
    Add(5, 5, 95, 95, kThird);
    data.AdjustGpsToMidpoint(0.0f);
    for (int row = 0; row < 3; ++row)
        ExpectPosition(row, kFirst.latitude, kFirst.longitude, kFirst.z);
}

TEST_F(GpsMidpoint, EveryRecordIsMarkedChanged)
{
    Line();
    data.Record(1)->xM = std::numeric_limits<float>::quiet_NaN();
    data.AdjustGpsToMidpoint(0.0f);
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(data.FChanged[std::size_t(row)]);
    EXPECT_EQ(data.Record(1)->Latitude, kSecond.latitude) << "no mid point: left as it was";
    EXPECT_FALSE(data.FChanged[3]);
}

TEST_F(GpsMidpoint, DistancesThatRoundAlikeTieToTheFirstEntry)
{
    GeometryOptions longSpacing{true};
    data.SetServices({nullptr, nullptr, &longSpacing});
    Add(0, 0, 0, 0, kFirst);
    Add(0.125f, 0.125f, 0.125f, 0.125f, kSecond);
    // Mid point 4999995: single-precision distances to 0 and 0.125 are equal.
    Add(0, 0, 9999990, 9999990, kThird);
    data.AdjustGpsToMidpoint(0.0f);
    ExpectPosition(2, kFirst.latitude, kFirst.longitude, kFirst.z);
}

// The adjustment written with a walk over the whole table for every record.
void AdjustByWalk(TKytral& data, float firstGpsX)
{
    struct Entry {
        float p, latitude, longitude, z;
    };
    std::vector<Entry> table;
    for (int row = 0; row < data.RecordCount(); ++row) {
        const TQuintMesure& r = *data.Record(row);
        table.push_back({firstGpsX + (r.xA - data.Record(0)->xA), r.Latitude, r.Longitude, r.zA});
    }
    for (int row = 0; row < data.RecordCount(); ++row) {
        const float m = data.GetMidPointX(row);
        int near = -1;
        for (int e = 0; e < int(table.size()); ++e) {
            if (near < 0 || std::fabs(m - table[std::size_t(e)].p) < std::fabs(m - table[std::size_t(near)].p))
                near = e;
        }
        const Entry& r = table[std::size_t(near)];
        const float dr = std::fabs(m - r.p);
        int second = -1;
        for (int e = 0; e < int(table.size()); ++e) {
            const float d = std::fabs(m - table[std::size_t(e)].p);
            if (d > dr && (second < 0 || d < std::fabs(m - table[std::size_t(second)].p)))
                second = e;
        }
        TQuintMesure& q = *data.Record(row);
        if (dr < 1.1 || second < 0) {
            q.Latitude = r.latitude, q.Longitude = r.longitude;
            q.zA = q.zB = q.zM = q.zN = r.z;
            continue;
        }
        const Entry& s = table[std::size_t(second)];
        const float offset = m - r.p;
        const float span = r.p - s.p;
        const auto packed = [&](float rv, float sv) {
            const double a = ToDecimal(rv), b = ToDecimal(sv);
            const double d = a + offset * (a - b) / span;
            const double v = std::fabs(d), whole = std::trunc(v);
            return float((whole + (v - whole) * 0.6) * (d < 0 ? -1.0 : 1.0) * 100.0);
        };
        q.Latitude = packed(r.latitude, s.latitude);
        q.Longitude = packed(r.longitude, s.longitude);
        q.zA = q.zB = q.zM = q.zN = r.z + offset * (r.z - s.z) / span;
    }
}

TEST(GpsMidpointSearch, FindsWhatTheWalkFinds)
{
    std::mt19937 random(11);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    TKytralVorlex fast, walked;
    for (int i = 0; i < 3000; ++i) {
        TQuintMesure r;
        // Positions on a coarse grid, so that ties between entries are common.
        r.xA = float(pick(200)) * 0.5f;
        r.xB = r.xA + float(pick(4)) * 0.5f;
        r.xM = r.xA + float(pick(40)) * 0.25f;
        r.xN = r.xM + float(pick(3)) * 0.5f;
        if (pick(50) == 0)
            r.xB = 99999.99f;  // a remote electrode
        r.Latitude = 4500.0f + float(pick(6000)) * 0.01f;
        r.Longitude = -(700.0f + float(pick(6000)) * 0.01f);
        r.zA = float(pick(1000)) * 0.1f;
        *fast.AppendRecord() = r;
        *walked.AppendRecord() = r;
    }
    fast.AdjustGpsToMidpoint(3.0f);
    AdjustByWalk(walked, 3.0f);
    for (int row = 0; row < fast.RecordCount(); ++row) {
        ASSERT_EQ(fast.Record(row)->Latitude, walked.Record(row)->Latitude) << "row " << row;
        ASSERT_EQ(fast.Record(row)->Longitude, walked.Record(row)->Longitude) << "row " << row;
        ASSERT_EQ(fast.Record(row)->zM, walked.Record(row)->zM) << "row " << row;
    }
}

}  // namespace
