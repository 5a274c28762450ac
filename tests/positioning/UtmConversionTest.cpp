#include "positioning/UtmConversion.h"

#include "tests/positioning/GpsRows.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/ScriptedDialog.h"

#include <QProcess>
#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A row of four electrodes A, B, M, N on a line along y = 0.
struct Line {
    std::array<float, 4> x;
    std::array<float, 4> z{};
    float latitude = 4500;  // 45 degrees
    float longitude = 500;  // 5 degrees
    double dateTime = 0;
    bool kept = true;
};

class Survey {
public:
    explicit Survey(std::initializer_list<Line> lines)
    {
        data->SetServices({&ui, nullptr, nullptr});
        for (const Line& line : lines) {
            TQuintMesure& r = *data->AppendRecord();
            r.HasXyz = 1;
            r.xA = line.x[0], r.xB = line.x[1], r.xM = line.x[2], r.xN = line.x[3];
            r.zA = line.z[0], r.zB = line.z[1], r.zM = line.z[2], r.zN = line.z[3];
            r.Latitude = line.latitude;
            r.Longitude = line.longitude;
            r.DateTime = line.dateTime;
            r.Ignored = line.kept ? 0 : 1;
            rows.push_back({line.kept, {}});
        }
    }

    TQuintMesure& Row(int row) { return *data->Record(row); }

    ScriptedInteraction ui;
    std::unique_ptr<TKytral> data = std::make_unique<TKytral>();
    TRowKeepList rows;
};

// The geodesy tools' answer for each input line ("lat lon azimuth distance"
// for GeodSolve, "lat lon" for GeoConvert -u), as numbers.
std::vector<std::vector<double>> Tool(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForStarted(30000)) << program.toStdString();
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    std::vector<std::vector<double>> lines;
    for (const QByteArray& line : process.readAllStandardOutput().trimmed().split('\n')) {
        std::vector<double> numbers;
        for (const QByteArray& field : line.simplified().split(' '))
            numbers.push_back(field.toDouble());
        lines.push_back(numbers);
    }
    return lines;
}

// Easting and northing of the points the tools reach from (45, 5) going
// almost due north over each distance (the azimuth written 0.00000001: the
// tool reads "1e-8" as a hemisphere).
std::vector<std::pair<double, double>> UtmFromFix(const std::vector<double>& distances)
{
    QByteArray geodesics;
    for (const double d : distances)
        geodesics += "45 5 0.00000001 " + QByteArray::number(d, 'g', 17) + "\n";
    QByteArray positions;
    for (const auto& line : Tool(QStringLiteral("GeodSolve"), {QStringLiteral("-p"), QStringLiteral("9")}, geodesics))
        positions += QByteArray::number(line.at(0), 'g', 17) + " " + QByteArray::number(line.at(1), 'g', 17) + "\n";
    std::vector<std::pair<double, double>> utm;
    for (const auto& line : Tool(QStringLiteral("GeoConvert"),
                                 {QStringLiteral("-u"), QStringLiteral("-p"), QStringLiteral("9")}, positions))
        utm.push_back({line.at(1), line.at(2)});  // "31n E N"
    return utm;
}

void ExpectFloatOf(float stored, double expected)
{
    const float nearest = float(expected);
    EXPECT_LE(std::fabs(stored - nearest), std::nextafter(std::fabs(nearest), INFINITY) - std::fabs(nearest))
        << stored << " for " << expected;
}

TEST(ConvertGpsToUtm, PlacesEachElectrodeItsOffsetAlongTheTrackFromTheFix)
{
    Survey survey({Line{{0, 5, 10, 15}}});
    ASSERT_TRUE(ConvertGpsToUtm(*survey.data, survey.rows, false, false, 0));
    const auto expected = UtmFromFix({0, 5, 10, 15});
    const TQuintMesure& r = survey.Row(0);
    const std::array<std::pair<float, float>, 4> stored{{{r.xA, r.yA}, {r.xB, r.yB}, {r.xM, r.yM}, {r.xN, r.yN}}};
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        ExpectFloatOf(stored[k].first, expected[k].first);
        ExpectFloatOf(stored[k].second, expected[k].second);
    }
    EXPECT_TRUE(survey.data->FChanged[0]);
    EXPECT_EQ(r.Latitude, 4500);
}

TEST(ConvertGpsToUtm, RoundsToTheMetreHalvesAwayFromZero)
{
    EXPECT_EQ(RoundToMetre(0.5f), 1.0f);
    EXPECT_EQ(RoundToMetre(-0.5f), -1.0f);
    EXPECT_EQ(RoundToMetre(2.5f), 3.0f);
    EXPECT_EQ(RoundToMetre(5410984.5f), 5410985.0f);

    Survey survey({Line{{0, 5, 10, 15}}});
    ASSERT_TRUE(ConvertGpsToUtm(*survey.data, survey.rows, true, false, 0));
    const TQuintMesure& r = survey.Row(0);
    for (const float v : {r.xA, r.yA, r.xB, r.yB, r.xM, r.yM, r.xN, r.yN})
        EXPECT_EQ(v, std::trunc(v));
}

TEST(ConvertGpsToUtm, AnElectrodeMetAgainKeepsItsFirstPosition)
{
    // Three fixes a metre apart going north; the electrode at x 3 belongs to
    // all three rows. Placing it anew on each later row's fix would put it on
    // the last one; it stays 3 m north of the first.
    Survey survey({Line{{0, 1, 2, 3}}, Line{{1, 2, 3, 4}, {}, 4500.0005f}, Line{{2, 3, 4, 5}, {}, 4500.001f}});
    ASSERT_TRUE(ConvertGpsToUtm(*survey.data, survey.rows, false, false, 0));
    const auto expected = UtmFromFix({3});
    for (const auto& [x, y] : {std::pair{survey.Row(0).xN, survey.Row(0).yN}, std::pair{survey.Row(1).xM, survey.Row(1).yM},
                               std::pair{survey.Row(2).xB, survey.Row(2).yB}}) {
        ExpectFloatOf(x, expected[0].first);
        ExpectFloatOf(y, expected[0].second);
    }
}

TEST(ConvertGpsToUtm, HeightsBetweenTwoAnchorsLieOnTheLineBetweenThem)
{
    // Each row's own fix makes its smallest-x electrode an anchor: x 0 at
    // height 100 and x 10 at 90.
    Survey survey({Line{{0, 5, 12, 13}, {100, 70, 60, 50}}, Line{{10, 11, 12, 13}, {90, 90, 60, 50}, 4500.001f}});
    ASSERT_TRUE(ConvertGpsToUtm(*survey.data, survey.rows, false, false, 0));
    EXPECT_EQ(survey.Row(0).zA, 100.0f);
    EXPECT_EQ(survey.Row(0).zB, 95.0f);
    EXPECT_EQ(survey.Row(1).zA, 90.0f);
    // Beyond the last anchor: its own height.
    EXPECT_EQ(survey.Row(1).zN, 50.0f);
}

TEST(ConvertGpsToUtm, TwoRowsAtOneFixMakeOneTrackPointAndOneAnchor)
{
    // Had the second row's x 5 become an anchor at height 20, x 1 would lie
    // between two anchors and take 12.
    Survey survey({Line{{0, 1, 2, 3}, {10, 10, 10, 10}}, Line{{5, 6, 7, 8}, {20, 20, 20, 20}}});
    ASSERT_TRUE(ConvertGpsToUtm(*survey.data, survey.rows, false, false, 0));
    EXPECT_EQ(survey.Row(0).zB, 10.0f);
    EXPECT_EQ(survey.Row(1).zA, 20.0f);
}

TEST(ConvertGpsToUtm, RowsThatAreNotKeptStayAsTheyWere)
{
    Survey survey({Line{{0, 5, 10, 15}}, Line{{20, 25, 30, 35}, {}, 4500, 500, 0, false}});
    ASSERT_TRUE(ConvertGpsToUtm(*survey.data, survey.rows, false, false, 0));
    EXPECT_EQ(survey.Row(1).xA, 20.0f);
    EXPECT_FALSE(survey.data->FChanged[1]);
}

struct InvalidCase {
    const char* what;
    float latitude;
    float longitude;
};

class InvalidGpsPosition : public testing::TestWithParam<InvalidCase> {};

TEST_P(InvalidGpsPosition, ChangesNothingAndSaysHowManyRows)
{
    Survey survey({Line{{0, 5, 10, 15}}, Line{{5, 10, 15, 20}, {}, GetParam().latitude, GetParam().longitude}});
    survey.data->FChanged.Set(0, true);
    survey.ui.Expect(QStringLiteral("1 kept rows have no valid GPS position: nothing was converted."));
    EXPECT_FALSE(ConvertGpsToUtm(*survey.data, survey.rows, false, false, 0));
    EXPECT_EQ(survey.Row(0).xB, 5.0f);
    EXPECT_TRUE(survey.data->FChanged[0]);
    EXPECT_TRUE(survey.ui.AllAnswered());
}

INSTANTIATE_TEST_SUITE_P(Rows, InvalidGpsPosition,
                         testing::Values(InvalidCase{"NoPosition", 0, 0}, InvalidCase{"NoLatitude", 0, 500},
                                         InvalidCase{"BeyondThePole", 9100, 500}),
                         [](const testing::TestParamInfo<InvalidCase>& info) { return std::string(info.param.what); });

TEST(ProposeGpsDistance, IsTheSmallestAbsoluteXOfTheFirstMeasurementTime)
{
    Survey survey({Line{{-20, 5, 10, 40}, {}, 4500, 500, 1.5}, Line{{8, 9, 10, 11}, {}, 4500, 500, 1.5},
                   Line{{1, 2, 3, 4}, {}, 4500, 500, 2.5}});
    EXPECT_EQ(ProposeGpsDistance(*survey.data, survey.rows), 5.0);
    survey.rows[0].Kept = false;
    EXPECT_EQ(ProposeGpsDistance(*survey.data, survey.rows), 8.0);
    survey.rows[1].Kept = survey.rows[2].Kept = false;
    EXPECT_EQ(ProposeGpsDistance(*survey.data, survey.rows), 0.0);
}

// The command on the window.
class TrueGpsPositions : public testing::Test {
protected:
    void Load(std::initializer_list<Line> lines)
    {
        Survey survey(lines);
        host.Load(std::move(survey.data));
        host.data->FDeviceType = DeviceType::Kytral;
    }

    HeadlessHost host;
    ScriptedDialog<TTrueGpsPosValues> dialog;
    TTrueGpsPositions command{host, dialog};
};

TEST_F(TrueGpsPositions, CancelLeavesTheRowsSortedByTimeWithoutMarksAndSaved)
{
    Load({Line{{10, 11, 12, 13}, {}, 4500, 500, 2.0}, Line{{7.8f, 9, 10, 11}, {}, 4500, 500, 1.0}});
    host.data->FChanged.Set(0, true);
    dialog.answer = [](TTrueGpsPosValues&) { return false; };
    command.trueGPSpositions1Click();
    EXPECT_EQ(dialog.Offered().distance, double(7.8f));
    EXPECT_EQ(host.data->Record(0)->DateTime, 1.0);
    EXPECT_FALSE(host.data->FChanged[0]);
    EXPECT_FALSE(host.data->FChanged[1]);
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_TRUE(host.saved);
    EXPECT_EQ(host.data->Record(0)->xA, 7.8f);
}

TEST_F(TrueGpsPositions, OkConvertsCommitsAndChecksLongSpacing)
{
    Load({Line{{0, 5, 10, 15}}});
    host.geometry.longSpacing = false;
    dialog.answer = [](TTrueGpsPosValues&) { return true; };
    command.trueGPSpositions1Click();
    EXPECT_GT(host.data->Record(0)->xA, 100000.0f);
    EXPECT_FALSE(host.saved);
    EXPECT_TRUE(host.geometry.longSpacing);
    EXPECT_TRUE(host.data->FChanged[0]);
}

TEST_F(TrueGpsPositions, MidPointModeUsesNoDistance)
{
    const auto convert = [this](double distance) {
        Load({Line{{0, 5, 10, 15}}});
        dialog.answer = [distance](TTrueGpsPosValues& values) {
            values.midPoint = true;
            values.distance = distance;
            return true;
        };
        command.trueGPSpositions1Click();
        return std::pair{host.data->Record(0)->xA, host.data->Record(0)->yA};
    };
    EXPECT_EQ(convert(50), convert(0));
}

TEST_F(TrueGpsPositions, ARowWithoutPositionLeavesTheDataSaved)
{
    Load({Line{{0, 5, 10, 15}, {}, 0, 0}});
    dialog.answer = [](TTrueGpsPosValues&) { return true; };
    host.ui.Expect(QStringLiteral("no valid GPS position"));
    command.trueGPSpositions1Click();
    EXPECT_EQ(host.data->Record(0)->xB, 5.0f);
    EXPECT_TRUE(host.saved);
    EXPECT_TRUE(host.ui.AllAnswered());
}

TEST_F(TrueGpsPositions, NothingWithoutADataSet)
{
    command.trueGPSpositions1Click();
    EXPECT_TRUE(dialog.shown.empty());
}

}  // namespace
