/*
 * Checks ReportRecords, which writes the comment text as the first line and then, for each kept
 * row, a block of nine lines: blank, label with array name and time, x, y and z lines, blank, two
 * lines of measured values, blank. A switch array chooses the columns shown and a caption function
 * names the value columns. The Report fixture builds a standard record, runs the report with
 * chosen switches and compares the whole list of lines; the largest test holds every number to
 * FormatFloat with the "0" mask. Other tests cover the text stream's bytes, keep-list labels,
 * array codes outside the list, NaN and infinity, and the progress bar.
 */
#include "common/TKytral.h"
#include "common/TKytralVorlex.h"

#include "platform/NumberFormat.h"
#include "platform/Progress.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// Captions of a header set other than the grid's standard one, so the test
// shows that the report takes what it is given.
QString MarineCaption(int column)
{
    // Columns 5 to 10 name the measured values; every other column gets the default caption.
    switch (column) {
    case 5: return QStringLiteral("Rho (Ohm.m)");
    case 6: return QStringLiteral("Dev.");
    case 7: return QStringLiteral("M (mV/V)");
    case 8: return QStringLiteral("SP (mV) ");
    case 9: return QStringLiteral("VMN (mV)");
    case 10: return QStringLiteral("IAB (mA)");
    default: return QStringLiteral("Water column (m)");
    }
}

class Report : public ::testing::Test {
protected:
    // Every report's first line is this comment text.
    Report() { data.SetCommentText(QStringLiteral("Transferred at 20/08/2020 13:45:37")); }

    // Values chosen to show the rounding: 123.6 gives 124, 0.3 gives 0, 1234.5 gives 1235, zB
    // 101.5 gives 102, zM -2.5 gives -3 and zN -0.4 gives 0.
    TQuintMesure& Add()
    {
        TQuintMesure& r = *data.AppendRecord();
        r.ElArray = 0;
        r.Time = 2000.0f;
        r.xA = 0, r.xB = 5, r.xM = 10, r.xN = 15;
        r.yA = 1, r.yB = 2, r.yM = 3, r.yN = 4;
        r.zA = 100, r.zB = 101.5f, r.zM = -2.5f, r.zN = -0.4f;
        r.Rho = 123.6f, r.Dev = 0.3f, r.M = 12.4f;
        r.Sp = -7.0f, r.Vp = 1234.5f, r.In = 99.49f;
        return r;
    }

    // One keep entry per record, labelled from 1.
    TRowKeepList Rows(const std::vector<bool>& kept) const
    {
        TRowKeepList rows;
        for (bool k : kept)
            rows.push_back({k, QByteArray::number(int(rows.size()) + 1)});
        return rows;
    }

    TRowKeepList AllRows(int count) const { return Rows(std::vector<bool>(std::size_t(count), true)); }

    QStringList Run(const TRowKeepList& rows, std::initializer_list<int> shown)
    {
        // Only the listed columns are switched on; the rest are cleared, whatever an earlier run
        // set.
        visible.fill(0);
        for (int column : shown)
            visible[std::size_t(column)] = 1;
        // A stale line, so the tests can see the report replace the list's contents.
        QStringList out = {QStringLiteral("old content")};
        data.ReportRecords(out, rows, {visible, MarineCaption}, nullptr);
        return out;
    }

    TKytralVorlex data;
    // One switch per column: 0 array name, 1 to 4 x, 5 to 10 measured values, 11 time, 12 to 15 y,
    // 16 to 19 z.
    std::array<int, 128> visible{};
};

// The lines of one row's block, with the lines before and after it.
QStringList Block(const QString& labelLine, const QString& x, const QString& y, const QString& z,
                  const QString& values1, const QString& values2)
{
    // The nine lines of one block: blanks around the values and at each end.
    return {QString(), labelLine, x, y, z, QString(), values1, values2, QString()};
}

TEST_F(Report, EverySwitchOffLeavesTheFixedLineBreaks)
{
    Add();
    const QStringList out = Run(Rows({true}), {});
    // With every column off the block still has nine lines, with just the label.
    const QStringList expected = QStringList{QStringLiteral("Transferred at 20/08/2020 13:45:37")} +
                                 Block(QStringLiteral("#1"), {}, {}, {}, {}, {});
    EXPECT_EQ(out, expected);
    // The text stream holds the block without the comment line, each of its nine lines ended by CR
    // LF.
    EXPECT_EQ(data.FTextStream.Bytes(), QByteArray("\r\n#1\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"));
}

struct BlockCase {
    const char* name;
    std::vector<int> shown;
    // Lines 1 to 8 of the block (line 0 is always empty).
    std::vector<const char*> lines;
};

// Each value is written as two spaces, the caption, " : " and the number left-justified to nine
// places; time follows "Time (ms):" unpadded, and the array name comes five spaces after the label
// with four after it.
const BlockCase kBlockCases[] = {
    {"array name and time",
     {0, 11},
     {"#1     Dipole Dipole    Time (ms):2000", "", "", "", "", "", "", ""}},
    {"time only", {11}, {"#1Time (ms):2000", "", "", "", "", "", "", ""}},
    {"Rho, Dev and M with the chosen captions",
     {5, 6, 7},
     {"#1", "", "", "", "", "  Rho (Ohm.m) : 124        Dev. : 0          M (mV/V) : 12       ", "", ""}},
    {"SP, VMN and IAB",
     {8, 9, 10},
     {"#1", "", "", "", "", "", "  SP (mV)  : -7         VMN (mV) : 1235       IAB (mA) : 99       ", ""}},
    {"every x",
     {1, 2, 3, 4},
     {"#1", "  X-C1 : 0          X-C2 : 5          X-P1 : 10         X-P2 : 15       ", "", "", "", "", "", ""}},
    {"some y: each electrode only when its column is shown",
     {13, 15},
     {"#1", "", "  Y-C2 : 2          Y-P2 : 4        ", "", "", "", "", ""}},
    {"every z; a value rounding to zero from below is 0, a tie goes away from zero",
     {16, 17, 18, 19},
     {"#1", "", "", "  Z-C1 : 100        Z-C2 : 102        Z-P1 : -3         Z-P2 : 0        ", "", "", "", ""}},
};

class ReportBlock : public Report, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(ReportBlock, WritesTheShownValues)
{
    Add();
    const BlockCase& c = GetParam();
    visible.fill(0);
    for (int column : c.shown)
        visible[std::size_t(column)] = 1;
    QStringList out;
    data.ReportRecords(out, Rows({true}), {visible, MarineCaption}, nullptr);
    // No old content here, so the comment and the block's first empty line start the expected
    // list.
    QStringList expected = {data.CommentText(), QString()};
    for (const char* line : c.lines)
        expected.append(QString::fromLatin1(line));
    EXPECT_EQ(out, expected);
}

INSTANTIATE_TEST_SUITE_P(Columns, ReportBlock, ::testing::ValuesIn(kBlockCases),
                         [](const auto& info) {
                             QString name = QString::fromLatin1(info.param.name);
                             // Test names may hold only letters, digits and underscores, so every
                             // other character becomes an underscore.
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
                             return name.toStdString();
                         });

TEST_F(Report, OnlyKeptRowsWithTheirLabels)
{
    for (int i = 0; i < 3; ++i)
        Add().Rho = float(i);
    TRowKeepList rows = Rows({false, true, true});
    rows[2].Label = "R\xe9";  // 8-bit text
    const QStringList out = Run(rows, {5});
    // The comment plus two blocks: the unkept first row writes nothing.
    ASSERT_EQ(out.size(), 1 + 2 * 9);
    EXPECT_EQ(out[2], QStringLiteral("#2"));
    EXPECT_EQ(out[6 + 1], QStringLiteral("  Rho (Ohm.m) : 1        "));
    EXPECT_EQ(out[9 + 2], QStringLiteral("#R\u00e9"));
    EXPECT_EQ(out[9 + 7], QStringLiteral("  Rho (Ohm.m) : 2        "));
}

TEST_F(Report, KeptRowWithoutRecordEndsTheReport)
{
    Add();
    const QStringList out = Run(Rows({true, true, true}), {});
    // The second kept row has no record, so the report stops after one block.
    EXPECT_EQ(out.size(), 1 + 9);
}

TEST_F(Report, ArrayCodeOutsideTheListIsReportedAndStoredAsMixed)
{
    Add().ElArray = 20;
    Add().ElArray = -1;
    Add().ElArray = 15;
    const QStringList out = Run(Rows({true, true, true}), {0});
    // Codes 20 and -1 lie outside the array list: they are reported as Mixed and the record is
    // rewritten to code 10, while code 15 keeps its own name.
    EXPECT_EQ(out[2], QStringLiteral("#1     Mixed / non conventional    "));
    EXPECT_EQ(out[11], QStringLiteral("#2     Mixed / non conventional    "));
    EXPECT_EQ(out[20], QStringLiteral("#3     Pole Dipole offset    "));
    EXPECT_EQ(data.Record(0)->ElArray, 10);
    EXPECT_EQ(data.Record(1)->ElArray, 10);
    EXPECT_EQ(data.Record(2)->ElArray, 15);
}

TEST_F(Report, ValuesThatAreNotNumbersDoNotBreakTheReport)
{
    TQuintMesure& r = Add();
    r.Rho = std::numeric_limits<float>::quiet_NaN();
    r.Dev = std::numeric_limits<float>::infinity();
    r.M = 3.0e38f;
    const QStringList out = Run(Rows({true}), {5, 6, 7});
    // NaN and infinity are written in capitals and padded like any other number.
    const QString prefix = QStringLiteral("  Rho (Ohm.m) : NAN        Dev. : INF        M (mV/V) : ");
    ASSERT_TRUE(out[7].startsWith(prefix)) << out[7].toStdString();
    const QString huge = out[7].mid(prefix.size());
    // 3e38 is written as every digit of its whole value, 39 of them, with no exponent.
    EXPECT_EQ(huge.size(), 39) << "all digits of the whole number, no exponent";
    EXPECT_TRUE(huge.startsWith(QStringLiteral("30000000054977")));
}

// Values of every kind a record holds: halves and the floats next to them,
// small negatives, whole numbers wider than the padding, the edge at 1e15 from
// which the mask's 15 significant digits show, and random bit patterns (the
// special values among them).
std::vector<float> VariedValues(std::size_t count)
{
    std::vector<float> values = {0.0f, -0.0f, -0.4f, -0.5f, -0.6f, 0.5f, 1.5f, 2.5f, -2.5f, 99.49f, 1234567890.0f,
                                 -123456789.0f, 8388607.5f, -8388607.5f, 1e15f, -1e15f, 3.0e38f, -3.4e38f,
                                 std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min()};
    // Each edge and its negation gets its neighbours toward zero and away from it, which test the
    // rounding at ties.
    for (float edge : {0.5f, 1.5f, 2.5f, 12345.5f, 1e15f}) {
        for (float v : {edge, -edge}) {
            values.push_back(std::nextafter(v, 0.0f));
            values.push_back(std::nextafter(v, 2.0f * v));
        }
    }
    std::mt19937 random(16);
    std::uniform_real_distribution<float> field(-20000.0f, 20000.0f);
    while (values.size() < count) {
        // Random bit patterns also give NaNs, infinities and denormals.
        values.push_back(std::bit_cast<float>(uint32_t(random())));
        values.push_back(field(random));
        // Whole numbers plus one half, so ties are common.
        values.push_back(std::round(field(random)) + 0.5f);
    }
    // The loop adds three values at a time and can overshoot count, so the list is cut back to
    // exactly count.
    values.resize(count);
    return values;
}

// The report's line of one row's captioned values, each written as the mask
// formatting writes it (the reference its own number writing must match).
QString ValuesLine(const QStringList& captions, std::initializer_list<float> values)
{
    QString line;
    auto caption = captions.begin();
    for (float value : values) {
        // The mask formatting is the reference; leftJustified pads to nine places but never cuts a
        // longer number.
        const QString number = FormatFloat(u"0", double(value), NumberSeparators::Point());
        line += QStringLiteral("  ") + *caption++ + QStringLiteral(" : ") + number.leftJustified(9);
    }
    return line;
}

TEST_F(Report, NumbersAreWrittenAsTheMaskFormattingWritesThem)
{
    // Nineteen float fields per record, one value each, so each row takes the next 19 values.
    const std::vector<float> values = VariedValues(3000 * 19);
    auto next = values.begin();
    for (int row = 0; row < 3000; ++row) {
        TQuintMesure& r = *data.AppendRecord();
        // Array codes cycle through every code in the list.
        r.ElArray = row % kElectrodeArrayCount;
        for (float* field : {&r.Time, &r.xA, &r.xB, &r.xM, &r.xN, &r.yA, &r.yB, &r.yM, &r.yN, &r.zA, &r.zB, &r.zM,
                             &r.zN, &r.Rho, &r.Dev, &r.M, &r.Sp, &r.Vp, &r.In})
            *field = *next++;
    }
    // Every column on, so every block line carries values.
    visible.fill(1);
    QStringList out;
    data.ReportRecords(out, AllRows(3000), {visible, MarineCaption}, nullptr);

    QStringList expected = {data.CommentText()};
    const auto captions = [](std::initializer_list<int> columns) {
        QStringList list;
        for (int column : columns)
            list.append(MarineCaption(column));
        return list;
    };
    for (int row = 0; row < 3000; ++row) {
        const TQuintMesure& r = *data.Record(row);
        const QString time = FormatFloat(u"0", double(r.Time), NumberSeparators::Point());
        expected += Block(QStringLiteral("#%1     %2    Time (ms):%3").arg(row + 1).arg(data.ArrayName(r.ElArray), time),
                          ValuesLine({"X-C1", "X-C2", "X-P1", "X-P2"}, {r.xA, r.xB, r.xM, r.xN}),
                          ValuesLine({"Y-C1", "Y-C2", "Y-P1", "Y-P2"}, {r.yA, r.yB, r.yM, r.yN}),
                          ValuesLine({"Z-C1", "Z-C2", "Z-P1", "Z-P2"}, {r.zA, r.zB, r.zM, r.zN}),
                          ValuesLine(captions({5, 6, 7}), {r.Rho, r.Dev, r.M}),
                          ValuesLine(captions({8, 9, 10}), {r.Sp, r.Vp, r.In}));
    }
    // Sizes first, so the line loop cannot index past the end of either list.
    ASSERT_EQ(out.size(), expected.size());
    for (qsizetype i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i].toStdString(), expected[i].toStdString()) << "line " << i;
}

TEST_F(Report, CommentIsTheFirstLineAndTheOldContentIsGone)
{
    data.SetCommentText(QStringLiteral("Created at 01/02/2021 10:00:00"));
    // An empty keep list leaves the comment alone in the output, and the old line is gone.
    const QStringList out = Run(Rows({}), {});
    EXPECT_EQ(out, QStringList{QStringLiteral("Created at 01/02/2021 10:00:00")});
}

TEST_F(Report, SwitchesPastTheGivenOnesAreOff)
{
    Add();
    // A switch array of two entries: every column past it counts as off.
    const int few[2] = {1, 1};  // columns 0 and 1 only
    QStringList out;
    data.ReportRecords(out, Rows({true}), {few, MarineCaption}, nullptr);
    EXPECT_EQ(out[2], QStringLiteral("#1     Dipole Dipole    "));
    EXPECT_EQ(out[3], QStringLiteral("  X-C1 : 0        "));
    // The z line is empty; only the array name and X-C1 are shown.
    EXPECT_EQ(out[5], QString());
}

class RecordingProgress : public ProgressReporter {
public:
    // Records the last range and every position set.
    void SetRange(int minimum, int maximum) override { range = {minimum, maximum}; }
    void SetPosition(int position) override { positions.push_back(position); }
    std::pair<int, int> range{-1, -1};
    std::vector<int> positions;
};

TEST_F(Report, BarFollowsEveryRowOfTheKeepList)
{
    Add();
    Add();
    Add();
    RecordingProgress bar;
    QStringList out;
    data.ReportRecords(out, Rows({true, false, true}), {visible, MarineCaption}, &bar);
    // The range is the keep list's length, and a position is set for each entry of it, the unkept
    // row 1 included.
    EXPECT_EQ(bar.range, std::make_pair(0, 3));
    EXPECT_EQ(bar.positions, (std::vector<int>{0, 1, 2}));
}

}  // namespace
