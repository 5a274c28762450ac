/*
 * Tests the Voltigram writer by running ExportVoltigram on a TKytral whose services are a scripted
 * interaction and geometry options. Each run keeps the bytes from the data's text stream and the
 * counts it returns. The helpers cut that output into the parts each test checks: split lines, the
 * spacing line after the last -9999 marker, and the quadrupole lines at the end. ReportVoltigram
 * is then checked against the counts of the last export. Any helper that reads counts must run
 * after the Export call that sets them.
 */
#include "exports/VoltigramExport.h"

#include "common/TKytral.h"
#include "tests/exports/ExportRows.h"
#include "tests/support/KeepList.h"
#include "tests/support/ScriptedInteraction.h"

#include <gtest/gtest.h>

namespace {

class VoltigramExport : public ::testing::Test {
protected:
    // The services are bound before any row is added, so every test's data has them; the second
    // slot is deliberately left null.
    void SetUp() override { data.SetServices({&ui, nullptr, &geometry}); }

    QByteArray Export(const TRowKeepList& rows)
    {
        // counts is replaced on every call, so it always describes the bytes this call returns,
        // not an earlier export.
        counts = ExportVoltigram(data, rows, QStringLiteral("/data/line1.bin"));
        return data.FTextStream.Bytes();
    }
    // The keep list is built from the rows present at call time, so rows appended after an earlier
    // export are kept too.
    QByteArray Export() { return Export(KeepAll(data)); }
    // The output ends each line with CR LF, so splitting on LF leaves a trailing CR on every piece
    // and an empty last piece.
    QList<QByteArray> Lines() { return Export().split('\n'); }
    // The line of the line's electrode count, level count, spacing and first x.
    QByteArray SpacingLine()
    {
        const QList<QByteArray> lines = Lines();
        // If no -9999 line exists, lastIndexOf gives -1 and the file-name line at index 0 comes
        // back; value() returns an empty array past the end rather than failing.
        return lines.value(lines.lastIndexOf("-9999\t-9999\t-9999\t\r") + 1);
    }
    // The quadrupole lines, one per included row.
    QList<QByteArray> Quadrupoles()
    {
        QList<QByteArray> lines = Lines();
        // Drops the empty piece after the final LF so the quadrupoles are the true tail of the
        // list.
        lines.removeLast();
        // Exports again, so counts.included matches these lines; with nothing included, mid(size)
        // yields an empty list.
        return lines.mid(lines.size() - counts.included);
    }

    ScriptedInteraction ui;
    GeometryOptions geometry;
    TKytral data;
    TVoltigramCounts counts;
};

}  // namespace

TEST_F(VoltigramExport, WritesTheElectrodeTableAndOneLinePerIncludedRow)
{
    // The x values are given in A, B, M, N order, and the electrode table lists them sorted as 0,
    // 5, 10, 15. M at 15 becomes electrode 4 and N at 10 becomes electrode 3, so the quadrupole
    // reads 1 2 4 3.
    TQuintMesure& r = AppendRow(data, {0, 5, 15, 10});
    r.Vp = -50.0f;
    r.In = 10.0f;
    r.zM = 1.5f;
    // Only the file name is written, without "/data/". The three fixed-width rows list x, y and z
    // per electrode, with zM = 1.5 placed on electrode 4. The positions are then repeated one per
    // line, numbered from 1.
    EXPECT_EQ(Export(), QByteArray("line1.bin\r\n"
                                   "0\r\n4\r\n"
                                   "  0.0000    5.0000   10.0000   15.0000  \r\n"
                                   "  0.0000    0.0000    0.0000    0.0000  \r\n"
                                   "  0.0000    0.0000    0.0000    1.5000  \r\n"
                                   "-9999\t-9999\t-9999\t\r\n-9999\t-9999\t-9999\t\r\n"
                                   "4\t3\t5.000000\t0.000000\t\r\n"
                                   "1\t0.000000\t0.000000\t0.000000\r\n"
                                   "2\t5.000000\t0.000000\t0.000000\r\n"
                                   "3\t10.000000\t0.000000\t0.000000\r\n"
                                   "4\t15.000000\t0.000000\t1.500000\r\n"
                                   "1\t\r\n"
                                   "1\t2\t4\t3\t5.000000\t0.000000\t1.000000\t1.000000\t\r\n"));
}

TEST_F(VoltigramExport, ReportsKeptIncludedAndExcludedRows)
{
    // Each case fixes how many rows exist, which are kept, which kept rows lack coordinates, and
    // the report expected from those counts.
    const struct {
        int records;
        std::vector<int> kept;
        std::vector<int> raw;  // kept rows still holding raw spacing values
        int included;
        const char* report;
    } cases[] = {
        {10, {0, 3, 5, 7}, {5}, 3, "4 Points kept / 10\r\n\r\n3 Points included\r\n1 Point excluded\r\n"},
        {12, {4}, {}, 1, "1 Point kept / 12\r\n\r\n1 Point included\r\n0 Point excluded\r\n"},
    };
    for (const auto& c : cases) {
        data.ClearRecords();
        // Every row starts unkept, so only the rows listed in kept reach the writer.
        TRowKeepList rows(std::size_t(c.records), TRowKeepEntry{false, {}});
        for (int row = 0; row < c.records; ++row)
            AppendRow(data, {float(row), float(row) + 1, float(row) + 2, float(row) + 3});
        for (const int row : c.kept)
            rows[std::size_t(row)].Kept = true;
        // Clearing HasXyz on kept row 5 in the first case leaves 4 kept but only 3 included, with
        // that row counted as excluded.
        for (const int row : c.raw)
            data.Record(row)->HasXyz = 0;
        Export(rows);
        // The message must be queued before ReportVoltigram shows it; ReportVoltigram then returns
        // the included count.
        ui.Expect(QString::fromLatin1(c.report));
        EXPECT_EQ(ReportVoltigram(ui, counts), c.included);
        EXPECT_EQ(ui.Shown().back().text, QString::fromLatin1(c.report));
        EXPECT_EQ(ui.Shown().back().caption, QStringLiteral("Export report"));
        EXPECT_EQ(ui.Shown().back().icon, MessageIcon::None);
    }
}

// Positions are written at most eight to a line: 8 electrodes fill one line and 9 spill onto a
// second.
TEST_F(VoltigramExport, PositionsComeEightToALine)
{
    for (const int electrodes : {8, 9}) {
        SCOPED_TRACE(electrodes);
        data.ClearRecords();
        // Each row adds four new x values; for 9, the extra row reuses 0, 1 and 2 and adds only x
        // = 8.
        for (int e = 0; e + 3 < electrodes; e += 4)
            AppendRow(data, {float(e), float(e + 1), float(e + 2), float(e + 3)});
        if (electrodes % 4)
            AppendRow(data, {0, 1, 2, float(electrodes - 1)});
        const QList<QByteArray> lines = Lines();
        EXPECT_EQ(lines.value(2), QByteArray::number(electrodes) + "\r");
        // Each value takes ten characters, so a full line is 80 bytes plus the CR that the split
        // keeps.
        EXPECT_EQ(lines.value(3).size(), 8 * 10 + 1);  // eight values and the CR
        // The x block takes one or two lines, so the y block of zeros starts that many lines after
        // the block's first line.
        const int blockLines = electrodes > 8 ? 2 : 1;
        EXPECT_EQ(lines.value(3 + blockLines), QByteArray("  0.0000  ").repeated(8) + "\r");
    }
}

// An x of 99999, or one far below the line, marks a remote electrode. Whether A or B is remote,
// the first two numbers come out as 1 and -999. A remote M is also written as -999, and the rest
// are renumbered from the non-remote positions.
TEST_F(VoltigramExport, MissingElectrodesStandAsThePoleArraysWant)
{
    const struct {
        const char* name;
        std::array<float, 4> x;
        const char* numbers;
    } cases[] = {
        {"B remote", {0, 99999, 5, 10}, "1\t-999\t2\t3\t"},
        {"A remote", {99999, 0, 5, 10}, "1\t-999\t2\t3\t"},
        {"A and M remote", {99999, 0, 99999, 10}, "1\t-999\t2\t-999\t"},
        {"far below", {-10000, 0, 5, 10}, "1\t-999\t2\t3\t"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data.ClearRecords();
        AppendRow(data, c.x);
        // The failure message exports again only to print the line that was checked.
        EXPECT_TRUE(Quadrupoles().value(0).startsWith(c.numbers)) << Quadrupoles().value(0).constData();
    }
}

// Two A positions 0.0005 apart merge into one electrode, so the table keeps 4 electrodes and both
// rows use the same numbers 1 to 4.
TEST_F(VoltigramExport, ElectrodesMergedIntoOnePointAreWrittenWithItsNumber)
{
    AppendRow(data, {0, 5, 10, 15});
    AppendRow(data, {0.0005f, 5, 10, 15});
    const QList<QByteArray> quadrupoles = Quadrupoles();
    EXPECT_TRUE(Lines().value(2) == "4\r");
    EXPECT_TRUE(quadrupoles.value(0).startsWith("1\t2\t3\t4\t"));
    EXPECT_TRUE(quadrupoles.value(1).startsWith("1\t2\t3\t4\t")) << quadrupoles.value(1).constData();
}

// With no two positions far enough apart, the level count is 0. The spacing is then a 1000000
// placeholder, or the tiny gap itself when one exists.
TEST_F(VoltigramExport, TheLevelCountNeedsTwoPositionsApart)
{
    const struct {
        const char* name;
        std::array<float, 4> x;
        const char* line;
    } cases[] = {
        {"one position", {0, 0, 0, 0}, "4\t0\t1000000.000000\t0.000000\t\r"},
        {"positions closer than the limit", {0, 0.00005f, 0, 0}, "4\t0\t0.000050\t0.000000\t\r"},
        {"a line at 5 m", {0, 5, 10, 15}, "4\t2\t5.000000\t0.000000\t\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data.ClearRecords();
        TQuintMesure& r = AppendRow(data, c.x);
        // Four points whatever their x.
        r.yB = 1;
        r.yM = 2;
        r.yN = 3;
        EXPECT_EQ(SpacingLine(), c.line);
    }
}

TEST_F(VoltigramExport, RowsWithoutCurrentOrPositionsAreExcluded)
{
    // A row with zero current is excluded, and so is a row without coordinates.
    AppendRow(data, {0, 5, 10, 15}).In = 0.0f;
    AppendRow(data, {0, 5, 10, 15}).HasXyz = 0;
    // With nothing included, only the file-name line is written.
    EXPECT_EQ(Export(), "line1.bin\r\n");
    EXPECT_EQ(counts.excluded, 2);
    // A run with no included row shows a warning instead of the counts report.
    ui.Expect(QStringLiteral("No valid point\r\n"));
    EXPECT_EQ(ReportVoltigram(ui, counts), 0);
    EXPECT_EQ(ui.Shown().back().icon, MessageIcon::Warning);

    // The two bad rows are still kept on the next export, so excluded stays 2 while the new row is
    // the single quadrupole.
    AppendRow(data, {5, 10, 15, 20});
    EXPECT_EQ(Quadrupoles(), QList<QByteArray>({"1\t2\t3\t4\t0.200000\t0.000000\t1.000000\t1.000000\t\r"}));
    EXPECT_EQ(counts.included, 1);
    EXPECT_EQ(counts.excluded, 2);
}
