/*
 * Tests TKytral::TransformSpacingXyz, which turns rows stored as raw spacings (HasXyz 0) into
 * electrode x and y positions (HasXyz 1). Each row's four raw values are converted according to
 * its array code. The result reports how many rows changed and whether the long-spacing option was
 * switched off. Converted rows are marked in FChanged and the data set becomes a Vorlex one, while
 * unkept rows, rows outside the keep list and arrays with no conversion stay raw.
 */
#include "common/TKytral.h"
#include "common/TKytralVorlex.h"

#include "tests/support/SurveyBuilder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Position the conversion writes for a remote electrode: B for the pole arrays, and N as well for
// pole-pole.
constexpr float kRemote = 99999.99f;

// One array code with its four raw values and the positions expected after conversion; A and B
// share yCurrent, and M and N share yPotential.
struct RawCase {
    const char* name;
    int code;
    float p0, p1, p2, p3;
    float xA, xB, xM, xN;
    float yCurrent, yPotential;
};

// The two dipole-dipole rows swap the first two raw values and get mirrored positions, 5, 10, 20,
// 25 against 25, 20, 10, 5. The gradient rectangle is the only case whose current and potential
// pairs get different y.
const RawCase kConversions[] = {
    {"dipole-dipole ascending", 0, 10, 20, 5, 3, 5, 10, 20, 25, 3, 3},
    {"dipole-dipole descending", 0, 20, 10, 5, 3, 25, 20, 10, 5, 3, 3},
    {"pole-dipole", 1, 10, 20, 5, 3, 10, kRemote, 20, 25, 3, 3},
    {"pole-dipole descending", 1, 20, 10, 5, 3, 20, kRemote, 10, 5, 3, 3},
    {"pole-pole at one place", 2, 0, 0, 4, 7, 0, kRemote, 4, kRemote, 7, 7},
    {"pole-pole", 2, 0, 6, 4, 7, 0, kRemote, 6, kRemote, 7, 7},
    {"gradient rectangle", 3, 10, 20, 5, 3, -3, 3, 10, 15, 0, 20},
    {"Schlumberger sounding", 4, 10, 2, 7, 0, -10, 10, -2, 2, 7, 7},
    {"Schlumberger profile", 5, 100, 10, 2, 4, 90, 110, 98, 102, 4, 4},
    {"Wenner sounding", 6, 2, 5, 0, 0, -3, 3, -1, 1, 5, 5},
    {"Wenner profile", 7, 100, 10, 6, 0, 85, 115, 95, 105, 6, 6},
};

// Appends a raw row: HasXyz 0 asks for conversion, and the distinct z values 1 to 4 let tests
// check that conversion leaves heights alone.
TQuintMesure& AddRaw(TKytral& data, int code, float p0, float p1, float p2, float p3)
{
    TQuintMesure& r = *data.AppendRecord();
    r.ElArray = int16_t(code);
    r.HasXyz = 0;
    r.xA = p0, r.xB = p1, r.xM = p2, r.xN = p3;
    r.zA = 1, r.zB = 2, r.zM = 3, r.zN = 4;
    return r;
}

TEST(TransformSpacingXyz, ConvertsEachArray)
{
    for (const RawCase& c : kConversions) {
        SCOPED_TRACE(c.name);
        TKytral data;
        AddRaw(data, c.code, c.p0, c.p1, c.p2, c.p3);
        // No services are set here, yet the conversion runs and counts the one row.
        EXPECT_EQ(data.TransformSpacingXyz(TRowKeepList(1)).convertedRows, 1);
        const TQuintMesure& r = *data.Record(0);
        EXPECT_EQ(r.HasXyz, 1);
        EXPECT_EQ(r.xA, c.xA);
        EXPECT_EQ(r.xB, c.xB);
        EXPECT_EQ(r.xM, c.xM);
        EXPECT_EQ(r.xN, c.xN);
        EXPECT_EQ(r.yA, c.yCurrent);
        EXPECT_EQ(r.yB, c.yCurrent);
        EXPECT_EQ(r.yM, c.yPotential);
        EXPECT_EQ(r.yN, c.yPotential);
        EXPECT_EQ(r.zA, 1);
        EXPECT_EQ(r.zN, 4);
        EXPECT_TRUE(data.FChanged[0]);
        // A converted row turns the data set into a Vorlex one.
        EXPECT_EQ(data.FDeviceType, DeviceType::Vorlex);
    }
}

TEST(TransformSpacingXyz, ArraysWithoutAConversionStayRaw)
{
    // Codes the conversion does not handle, including a negative one and one far past the array
    // codes.
    for (int code : {8, 10, 15, -1, 300}) {
        SCOPED_TRACE(code);
        // longSpacing starts on so the test can see it cleared.
        GeometryOptions options{true};
        TKytral data;
        data.SetServices({nullptr, nullptr, &options});
        data.FDeviceType = DeviceType::Zorvan;
        AddRaw(data, code, 1, 2, 3, 4);
        const TKytral::SpacingTransformResult result = data.TransformSpacingXyz(TRowKeepList(1));
        // A raw row in the keep list clears longSpacing even when it cannot be converted.
        EXPECT_TRUE(result.clearedLongSpacing) << "Long Spacing reported cleared";
        EXPECT_EQ(result.convertedRows, 0);
        EXPECT_FALSE(options.longSpacing);
        const TQuintMesure& r = *data.Record(0);
        EXPECT_EQ(r.HasXyz, 0);
        EXPECT_EQ(r.xA, 1);
        EXPECT_EQ(r.xN, 4);
        EXPECT_FALSE(data.FChanged[0]);
        // The device type changes only when a row converts.
        EXPECT_EQ(data.FDeviceType, DeviceType::Zorvan);
    }
}

TEST(TransformSpacingXyz, OnlyKeptRawRowsChange)
{
    GeometryOptions options{true};
    TKytral data;
    data.SetServices({nullptr, nullptr, &options});
    data.FDeviceType = DeviceType::Zorvan;
    AddRaw(data, 0, 10, 20, 5, 3);
    AddRaw(data, 0, 10, 20, 5, 3);
    AddRaw(data, 6, 2, 5, 0, 0);
    TRowKeepList rows(2);  // the third row is not in the list
    // Row 1 is listed but not kept.
    rows[1].Kept = false;

    const TKytral::SpacingTransformResult result = data.TransformSpacingXyz(rows);
    EXPECT_TRUE(result.clearedLongSpacing);
    // Only row 0 is raw, listed and kept.
    EXPECT_EQ(result.convertedRows, 1);
    EXPECT_EQ(data.Record(0)->HasXyz, 1);
    EXPECT_EQ(data.Record(1)->HasXyz, 0);
    EXPECT_EQ(data.Record(1)->xA, 10);
    EXPECT_EQ(data.Record(2)->HasXyz, 0);
    EXPECT_FALSE(data.FChanged[1]);

    // Kept again later, the row converts to what the first did; the option
    // was already off.
    rows[1].Kept = true;
    EXPECT_FALSE(data.TransformSpacingXyz(rows).clearedLongSpacing);
    // The second pass gives row 1 exactly the bytes of row 0, so the result depends only on the
    // row's own values.
    EXPECT_EQ(std::memcmp(data.Record(0), data.Record(1), sizeof(TQuintMesure)), 0);
}

TEST(TransformSpacingXyz, DataWithoutRawRowsIsLeftAlone)
{
    GeometryOptions options{true};
    auto data = SurveyBuilder().Electrodes(24, 5.0f).Levels(4).Build();
    data->SetServices({nullptr, nullptr, &options});
    data->FDeviceType = DeviceType::Zorvan;
    // A second builder with the same settings supplies the records to compare against, since this
    // survey has no raw rows to convert.
    const std::vector<TQuintMesure> before = SurveyBuilder().Electrodes(24, 5.0f).Levels(4).Records();

    const TKytral::SpacingTransformResult result = data->TransformSpacingXyz(TRowKeepList(std::size_t(data->RecordCount())));
    // With no raw rows the option stays on and no row is marked.
    EXPECT_FALSE(result.clearedLongSpacing);
    EXPECT_EQ(result.convertedRows, 0);
    EXPECT_TRUE(options.longSpacing);
    EXPECT_EQ(data->FDeviceType, DeviceType::Zorvan);
    for (int i = 0; i < data->RecordCount(); ++i) {
        EXPECT_EQ(std::memcmp(data->Record(i), &before[std::size_t(i)], sizeof(TQuintMesure)), 0) << i;
        EXPECT_FALSE(data->FChanged[std::size_t(i)]);
    }
    // An empty keep list clears nothing either.
    EXPECT_FALSE(TKytral().TransformSpacingXyz({}).clearedLongSpacing) << "no rows at all";
}

TEST(TransformSpacingXyz, ConvertedRowsAnswerTheGeometryQueries)
{
    TKytral data;
    AddRaw(data, 0, 10, 20, 5, 3);
    data.TransformSpacingXyz(TRowKeepList(1));
    // The converted dipole-dipole positions 5, 10, 20, 25 at y 3 give mid point 15 and spacing 10.
    EXPECT_FLOAT_EQ(data.GetMidPointX(0), 15.0f);
    EXPECT_FLOAT_EQ(data.GetMidPointY(0), 3.0f);
    EXPECT_FLOAT_EQ(data.GetRowSpacing(0), 10.0f);
}

}  // namespace
