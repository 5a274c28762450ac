/*
 * Checks the Geosoft text export through a fixture that gives the data set a scripted interaction
 * and geometry options, exports every row with KeepAll, and keeps both the returned line count and
 * the text stream's bytes. Rows come from AppendRow, so each has true positions, Vp 20 and In 100
 * unless a test sets other values. The expected text is the first row's name, a LINE header, a
 * caption line and then one line per row of the chosen array, each ending in CR LF.
 */
#include "exports/GeosoftExport.h"

#include "common/TKytral.h"
#include "tests/exports/ExportRows.h"
#include "tests/support/ScriptedInteraction.h"

#include <gtest/gtest.h>

namespace {

class GeosoftExport : public ::testing::Test {
protected:
    void SetUp() override { data.SetServices({&ui, nullptr, &geometry}); }

    QByteArray Export(int array = ElectrodeArray::DipoleDipole)
    {
        lines = ExportGeosoft(data, KeepAll(data), array);
        return data.FTextStream.Bytes();
    }
    QByteArray Line(int line, int array = ElectrodeArray::DipoleDipole) { return Export(array).split('\n').value(line); }

    ScriptedInteraction ui;
    GeometryOptions geometry;
    TKytral data;
    int lines = -1;
};

}  // namespace

TEST_F(GeosoftExport, WritesTheNameTheHeadersAndOneLinePerRowOfTheArray)
{
    TQuintMesure& first = AppendRow(data, {0, 5, 10, 15});
    first.SetNameBytes("L12");
    first.In = 2500.0f;
    first.Sp = -1.5f;
    first.Mdly = 20.0f;
    first.TM[0] = 40.0f;
    first.TM[1] = 80.0f;
    first.TM[2] = 160.0f;
    first.TM[3] = 0.0f;
    first.TM[4] = 320.0f;
    first.Mi[0] = 1.0f;
    first.Mi[1] = 2.0f;
    first.Mi[2] = 3.0f;
    // This pole-dipole row sits between the two dipole-dipole rows and is skipped, which is why
    // lines ends up 2 and not 3.
    AppendRow(data, {0, 99999, 10, 15}, ElectrodeArray::PoleDipole);
    TQuintMesure& second = AppendRow(data, {5, 10, 15, 20});
    second.Vp = -0.25f;
    second.Mi[0] = 12.5f;

    EXPECT_EQ(Export(), QByteArray("L12\r\n"
                                   "LINE:0 ARRAY:DPDP DIPOLE:5 UNITS:M T=20,40,80,160\r\n"
                                   "      Tx1      Tx2      Rx1      Rx2        Vp         I        Sp"
                                   "      Ip00      Ip01      Ip02\r\n"
                                   "     0.00     5.00    10.00    15.00    20.000     2.500    -1.500"
                                   "     1.000     2.000     3.000\r\n"
                                   "     5.00    10.00    15.00    20.00    -0.250     0.100     0.000"
                                   "    12.500     0.000     0.000\r\n"));
    EXPECT_EQ(lines, 2);
}

TEST_F(GeosoftExport, TheDipoleIsTheGapBetweenTheTwoSmallestCountedPositions)
{
    // Positions of 99999 and above are left out unless longSpacing is set; then 99999 counts but
    // 9999999 still does not. With one distinct position the expected dipole is 10000000, and with
    // none it is 0.
    const struct {
        const char* name;
        std::array<float, 4> x;
        bool longSpacing;
        const char* dipole;
    } cases[] = {
        {"a line at 5 m", {0, 5, 10, 15}, false, "DIPOLE:5 "},
        {"one position", {0, 0, 0, 0}, false, "DIPOLE:10000000 "},
        {"nothing counted", {99999, 99999, 99999, 99999}, false, "DIPOLE:0 "},
        {"just under the remote mark", {0, 99998.5f, 5, 10}, false, "DIPOLE:5 "},
        {"long spacing counts far positions", {0, 99999, 9999999, 9999999}, true, "DIPOLE:99999 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data.ClearRecords();
        geometry.longSpacing = c.longSpacing;
        AppendRow(data, c.x);
        EXPECT_TRUE(Line(1).contains(c.dipole)) << Line(1).constData();
    }
}

TEST_F(GeosoftExport, RemoteElectrodesAreStarsFromTheirOwnLimit)
{
    // A remote position prints as a star padded to the column width. Without longSpacing, 99998.5
    // stays a number; 99999 prints as a number only with longSpacing; 9999999 is a star in both
    // modes.
    const struct {
        float xB;
        bool longSpacing;
        const char* line;
    } cases[] = {
        {99999.0f, false, "     0.00    *       10.00    15.00"},
        {99998.5f, false, "     0.00 99998.50    10.00    15.00"},
        {9999999.0f, false, "     0.00    *       10.00    15.00"},
        {9999999.0f, true, "     0.00    *       10.00    15.00"},
        {99999.0f, true, "     0.00 99999.00    10.00    15.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xB);
        data.ClearRecords();
        geometry.longSpacing = c.longSpacing;
        AppendRow(data, {0, c.xB, 10, 15}, ElectrodeArray::PoleDipole);
        const QByteArray line = Line(3, ElectrodeArray::PoleDipole);
        EXPECT_TRUE(line.startsWith(c.line)) << line.constData();
        EXPECT_TRUE(Line(1, ElectrodeArray::PoleDipole).startsWith("LINE:0 ARRAY:PLDP"));
    }
}

TEST_F(GeosoftExport, WithoutIpTheWindowTimesStayInTheHeaderOnly)
{
    TQuintMesure& r = AppendRow(data, {0, 5, 10, 15}, ElectrodeArray::PolePole);
    r.TM[0] = 40.0f;
    r.Mi[0] = 7.0f;
    const QByteArray text = Export(ElectrodeArray::PolePole);
    EXPECT_TRUE(text.contains("ARRAY:PLPL DIPOLE:5 UNITS:M T=0,40\r\n")) << text.constData();
    EXPECT_FALSE(text.contains("Ip00"));
    EXPECT_TRUE(text.endsWith("    20.000     0.100     0.000\r\n")) << text.constData();
}

TEST_F(GeosoftExport, ColeColeColumnsComeWithColeColeValuesOnly)
{
    AppendRow(data, {0, 5, 10, 15});
    data.FColeCole[0] = {0.5f, 12.0f, 0.125f};
    // The Cole-Cole values are set first but stay out until FHasColeCole is raised; then Tau, TauM
    // and Mrms follow Sp and print the three fields of FColeCole[0] with three decimals.
    EXPECT_FALSE(Export().contains("Tau"));
    data.FHasColeCole = 1;
    const QByteArray text = Export();
    EXPECT_TRUE(text.contains("        Sp      Tau     TauM     Mrms\r\n")) << text.constData();
    EXPECT_TRUE(text.endsWith("     0.000     0.500    12.000     0.125\r\n")) << text.constData();
}

TEST_F(GeosoftExport, RefusesRawSpacingAndAnArrayNotKept)
{
    TQuintMesure& raw = AppendRow(data, {0, 5, 10, 15});
    raw.SetNameBytes("RAW");
    raw.HasXyz = 0;
    ui.Expect(QStringLiteral("Function aborted\r\nSelect Processing, Transform spacing XYZ\r\n before using that function"));
    // A raw-spacing row makes the export show the scripted message and stop after the name, with
    // no line ending and no rows counted.
    EXPECT_EQ(Export(), "RAW");
    EXPECT_EQ(lines, 0);
    EXPECT_TRUE(ui.AllAnswered());

    // With no row of the requested array nothing is written, not even the name, and no second
    // message is scripted for it.
    EXPECT_EQ(Export(ElectrodeArray::PolePole), QByteArray());
    EXPECT_EQ(lines, 0);
    // Only kept rows count.
    raw.HasXyz = 1;
    // A keep list whose only entry is unkept yields 0 lines even after the row gets its true
    // positions back.
    EXPECT_EQ(ExportGeosoft(data, TRowKeepList{{false, {}}}, ElectrodeArray::DipoleDipole), 0);
}
