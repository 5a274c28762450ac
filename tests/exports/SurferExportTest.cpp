/*
 * Checks ExportSurfer, which writes a quoted header and then one fixed-width line per kept row
 * into the data's FTextStream. The fixture turns each Row into a dipole-dipole record built from
 * one x, then runs the export with a keep list filled up to the row count.
 */
#include "exports/SurferExport.h"

#include "common/TKytral.h"
#include "tests/support/KeepList.h"
#include "tests/support/ScriptedInteraction.h"

#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

namespace {

const QByteArray kHeader = "\"X-location\",\"Z-location\",\"Resistivity\",\"Chargeability\",\"Sp\"\r\n";

struct Row {
    float x = 0.0f;  // electrode A; B, M and N follow at 1 m steps
    float rho = 100.0f;
    float m = 0.0f;
    float sp = 0.0f;
    float yA = 0.0f;
};

class SurferExport : public ::testing::Test {
protected:
    // Dipole-dipole rows of 1 m dipoles, n = 1.
    const QByteArray& Export(std::initializer_list<Row> rows, TRowKeepList keep = {})
    {
        data.SetServices({&ui, nullptr, nullptr});
        for (const Row& row : rows) {
            TQuintMesure* r = data.AppendRecord();
            r->HasXyz = 1;
            r->xA = row.x;
            r->xB = row.x + 1.0f;
            r->xM = row.x + 2.0f;
            r->xN = row.x + 3.0f;
            r->yA = row.yA;
            r->Rho = row.rho;
            r->M = row.m;
            r->Sp = row.sp;
            // Rows beyond the given keep list are added as kept, so an empty list keeps every row.
            if (keep.size() < rows.size())
                keep.push_back({true, {}});
        }
        ExportSurfer(data, keep);
        return data.FTextStream.Bytes();
    }

    // value returns an empty array for a line past the end, so a short output fails the check
    // instead of crashing.
    static QByteArray Line(const QByteArray& text, int line) { return text.split('\n').value(line); }

    ScriptedInteraction ui;
    TKytral data;
};

}  // namespace

TEST_F(SurferExport, WritesTheHeaderAndOneFixedWidthLinePerKeptRow)
{
    const QByteArray& text = Export({{0.0f, 100.0f, 12.5f, -3.25f}, {5.0f, 250.0f, 0.0f, 0.0f}, {10.0f, 81.5f, 7.125f, 1.0f},
                                     {15.0f, 1.0f, 1.0f, 1.0f}},
                                    KeepList({true, true, true, false}));
    QFile golden(QStringLiteral(VORLEX_TEST_GOLDEN "/surfer3.dat"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(text, golden.readAll());
    EXPECT_EQ(data.FTextStream.Position(), data.FTextStream.Size());
}

TEST_F(SurferExport, FieldsKeepTheirWidthAndWidenForLargeValues)
{
    // The second row's Rho of 1e12 is held in a float as 999999995904.
    const QByteArray& text = Export({{10.8456f, 12.3456f, 0.0f, -12.5f}, {0.0f, 1e12f}});
    // Mid point 12.3456, then the pseudo depth; negative SP keeps its sign.
    EXPECT_TRUE(Line(text, 1).startsWith("       12.346 ")) << Line(text, 1).constData();
    EXPECT_TRUE(Line(text, 1).endsWith("        12.346          0.000        -12.500\r")) << Line(text, 1).constData();
    // Nothing is cut from a value wider than its field.
    EXPECT_TRUE(Line(text, 2).contains(" 999999995904.000 ")) << Line(text, 2).constData();
}

TEST_F(SurferExport, RowsWithoutADepthAreWrittenWithTheBadValueAndOneMessage)
{
    ui.Expect(QStringLiteral("Report point error Bad data"));
    const QByteArray& text = Export({{0.0f, 10.0f, 0, 0, NAN}, {1.0f}, {2.0f, 30.0f, 0, 0, NAN}});
    // The header is the text's first line. The two rows with yA NaN put -999999.000 in the 13
    // characters from offset 14, and the row between them does not.
    EXPECT_EQ(Line(text, 1).mid(14, 13), "  -999999.000");
    EXPECT_EQ(Line(text, 3).mid(14, 13), "  -999999.000");
    EXPECT_NE(Line(text, 2).mid(14, 13), "  -999999.000");
    // Two bad rows, yet only one message is shown.
    EXPECT_EQ(ui.Shown().size(), 1u);
}

TEST_F(SurferExport, WithoutAKeptRowOnlyTheHeaderIsWritten)
{
    EXPECT_EQ(Export({{0.0f}, {1.0f}}, KeepList({false, false})), kHeader);
    data.FTextStream.Write("old", 3);
    // Old bytes left in the stream are dropped, so the second export holds only the header.
    EXPECT_EQ(Export({}, {}), kHeader);
}
