/*
 * Tests how the grid turns one record of a data set into cell text, column by column, and checks
 * the width and graph mark of each column. The fixture holds a data set with one record and a
 * formatter that uses a point as decimal separator. Cell wipes record 0 and its Cole-Cole entry
 * before each case sets fields, so no case sees another's values. Further tests cover array names,
 * rows with no record, the user's date format and the user's decimal separator.
 */
#include "mainwindow/GridCells.h"

#include "common/TKytralVorlex.h"
#include "platform/DateTime.h"

#include <QLocale>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct CellCase {
    const char* what;
    int column;
    std::function<void(TQuintMesure&, TColeColeEntry&)> set;
    QString text;
};

class GridCells : public ::testing::Test {
protected:
    GridCells() { data.AppendRecord(); }

    QString Cell(const CellCase& c)
    {
        TQuintMesure& r = *data.Record(0);
        r = TQuintMesure();
        data.FColeCole[0] = {};
        c.set(r, data.FColeCole[0]);
        return formatter.Text(data, 0, c.column);
    }

    TKytralVorlex data;
    TGridCellFormatter formatter{NumberSeparators::Point()};
};

TEST_F(GridCells, CellTextByColumn)
{
    using R = TQuintMesure;
    using C = TColeColeEntry;
    // Column 0 is the array name; 1 to 4 are the x positions, 5 Rho, 7 M, 9 Vp, 10 In and 11 Time.
    // 12 to 19 are the y and z positions, 20 to 39 the window values Mi and 41 to 60 their times
    // TM. 61 to 65 are stack, Rs-check, Vab, Pab and Rab, and 66 to 76 position, name, status
    // bits, batteries, temperature and date. 77 to 79 are Cole-Cole. Column 80 or -1 gives no
    // text. Ties round away from zero: 0.125 shows 0.13, and 2.5 shown with no decimals shows 3.
    const CellCase cases[] = {
        {"rounded to two decimals", 5, [](R& r, C&) { r.Rho = 12.3456f; }, "12.35"},
        {"a tie rounds away from zero", 1, [](R& r, C&) { r.xA = 0.125f; }, "0.13"},
        {"a negative tie too", 2, [](R& r, C&) { r.xB = -0.125f; }, "-0.13"},
        {"xN", 4, [](R& r, C&) { r.xN = 7.0f; }, "7.00"},
        {"a zero shows as zero", 6, [](R&, C&) {}, "0.00"},
        {"the 9999 marker shows as stored", 7, [](R& r, C&) { r.M = 9999.0f; }, "9999.00"},
        {"SP", 8, [](R& r, C&) { r.Sp = -3.004f; }, "-3.00"},
        {"Vp with three decimals", 9, [](R& r, C&) { r.Vp = 12.3456f; }, "12.346"},
        {"In with three decimals", 10, [](R& r, C&) { r.In = 100.0f; }, "100.000"},
        {"time without decimals", 11, [](R& r, C&) { r.Time = 2.5f; }, "3"},
        {"yA", 12, [](R& r, C&) { r.yA = 1.5f; }, "1.50"},
        {"yN", 15, [](R& r, C&) { r.yN = 4.0f; }, "4.00"},
        {"zA", 16, [](R& r, C&) { r.zA = -2.25f; }, "-2.25"},
        {"zN", 19, [](R& r, C&) { r.zN = 9.0f; }, "9.00"},
        {"first window", 20, [](R& r, C&) { r.Mi[0] = 3.333f; }, "3.33"},
        {"last window", 39, [](R& r, C&) { r.Mi[19] = 1.0f; }, "1.00"},
        {"delay", 40, [](R& r, C&) { r.Mdly = 20.4f; }, "20"},
        {"first window time", 41, [](R& r, C&) { r.TM[0] = 40.0f; }, "40"},
        {"last window time", 60, [](R& r, C&) { r.TM[19] = 1860.5f; }, "1861"},
        {"stack", 61, [](R& r, C&) { r.Stack = 4.0f; }, "4"},
        {"Rs-check", 62, [](R& r, C&) { r.RsCheck = 1.2345f; }, "1.235"},
        {"Vab", 63, [](R& r, C&) { r.Vab = 200.0f; }, "200"},
        {"Pab uses |In|", 64, [](R& r, C&) { r.Vab = 200.0f, r.In = -150.0f; }, "30"},
        {"Rab from Vab and In", 65, [](R& r, C&) { r.Vab = 100000.0f, r.In = 2.0f; }, "50000.0"},
        {"Rab with In = 0 and a high Vab", 65, [](R& r, C&) { r.Vab = 100000.0f; }, "99999.0"},
        {"Rab with In = 0", 65, [](R& r, C&) { r.Vab = 50.0f; }, "0.0"},
        {"Rab with a negative In", 65, [](R& r, C&) { r.Vab = 10.0f, r.In = -4.0f; }, "2.5"},
        {"latitude", 66, [](R& r, C&) { r.Latitude = 4530.5f; }, "4530.500000"},
        {"latitude with two integer digits", 66, [](R& r, C&) { r.Latitude = 5.25f; }, "05.250000"},
        {"western longitude", 67, [](R& r, C&) { r.Longitude = -730.25f; }, "-730.250000"},
        {"name up to its NUL", 68, [](R& r, C&) { r.SetNameBytes("Line7"); }, "Line7"},
        {"full name, 8-bit", 68, [](R& r, C&) { r.SetNameBytes("Pr\xe9" "fil-123456"); }, QStringLiteral("Pr\u00e9fil-12345")},
        {"channel shown from 1", 69, [](R&, C&) {}, "1"},
        {"last channel", 69, [](R& r, C&) { r.Status.SetChannel(15); }, "16"},
        {"overload bit", 70, [](R& r, C&) { r.Status.SetOverload(true); }, "1"},
        {"no overload", 70, [](R& r, C&) { r.Status.SetSynch(true); }, "0"},
        {"Tx battery", 71, [](R& r, C&) { r.TxBat = 12.6f; }, "12.60"},
        {"Rx battery", 72, [](R& r, C&) { r.RxBat = 11.999f; }, "12.00"},
        {"temperature", 73, [](R& r, C&) { r.Temperature = 21.25f; }, "21.3"},
        {"a zero date", 74, [](R&, C&) {}, "0"},
        {"a value that is no date", 74, [](R& r, C&) { r.DateTime = 1e12; }, ""},
        {"not a number as date", 74, [](R& r, C&) { r.DateTime = std::numeric_limits<double>::quiet_NaN(); }, ""},
        {"gap filler bit", 75, [](R& r, C&) { r.Status.SetGapFiller(true); }, "1"},
        {"synch bit", 76, [](R& r, C&) { r.Status.SetSynch(true); }, "1"},
        {"no synch", 76, [](R& r, C&) { r.Status.SetGapFiller(true); }, "0"},
        {"Cole-Cole tau in ms", 77, [](R&, C& c) { c.Tau = 0.0123f; }, "12.3"},
        {"Cole-Cole M", 78, [](R&, C& c) { c.M = 45.678f; }, "45.68"},
        {"Cole-Cole rms", 79, [](R&, C& c) { c.Rms = 0.25f; }, "0.3"},
        {"array name", 0, [](R& r, C&) { r.ElArray = 15; }, "Pole Dipole offset"},
        {"first array name", 0, [](R&, C&) {}, "Dipole Dipole"},
        {"array code past the names", 0, [](R& r, C&) { r.ElArray = 16; }, "Mixed / non conventional"},
        {"negative array code", 0, [](R& r, C&) { r.ElArray = -1; }, "Mixed / non conventional"},
        {"column past the table", 80, [](R& r, C&) { r.Rho = 1.0f; }, ""},
        {"negative column", -1, [](R& r, C&) { r.Rho = 1.0f; }, ""},
    };
    // Rab divides Vab by |In|: 100000 / 2 shows 50000.0 and 10 / -4 shows 2.5. With In at zero it
    // shows 99999.0 for Vab 100000 and 0.0 for Vab 50. The Pab case fits 200 × 150 / 1000 = 30,
    // and Tau shows times 1000, so 0.0123 reads 12.3. The 8-bit name shows only its first twelve
    // bytes, read as Latin-1.
    for (const CellCase& c : cases)
        EXPECT_EQ(Cell(c), c.text) << c.what << " (column " << c.column << ")";
}

// The formatter only shows code 16 under the mixed name; the record keeps 16, unlike in
// RebuildRowKeep, which rewrites such codes.
TEST_F(GridCells, AnOutOfRangeArrayCodeIsOnlyDisplayed)
{
    data.Record(0)->ElArray = 16;
    EXPECT_EQ(formatter.Text(data, 0, 0), QStringLiteral("Mixed / non conventional"));
    EXPECT_EQ(data.Record(0)->ElArray, 16) << "painting a row changes no record";
}

// A data set's own names replace the built-in ones, and the code indexes them: code 1 picks the
// second.
TEST_F(GridCells, ArrayNamesComeFromTheDataSet)
{
    data.FArrayNames = {QStringLiteral("DD"), QStringLiteral("PD")};
    data.Record(0)->ElArray = 1;
    EXPECT_EQ(formatter.Text(data, 0, 0), QStringLiteral("PD"));
}

// Row 1 is an empty slot, while -1 and 64000 lie outside the table; each gives an empty string.
TEST_F(GridCells, EmptySlotsAndRowsOutsideTheTableHaveNoText)
{
    for (int row : {1, -1, 64000})
        EXPECT_EQ(formatter.Text(data, row, 5), QString()) << row;
}

// The expected text uses the same system locale and format helper, so this holds under any locale;
// the last check only makes sure minutes and seconds appear.
TEST_F(GridCells, DatesUseTheUsersShortDateAndLongTime)
{
    data.Record(0)->DateTime = DateTime::Encode({2021, 3, 4, 15, 6, 7, 0});
    const QLocale locale = QLocale::system();
    const QString expected =
        locale.toString(QDateTime(QDate(2021, 3, 4), QTime(15, 6, 7)), DateTime::DateAndLongTimeFormat(locale));
    EXPECT_EQ(formatter.Text(data, 0, 74), expected);
    EXPECT_TRUE(expected.contains(QStringLiteral("06:07")) || expected.contains(QStringLiteral("6:07"))) << expected.toStdString();
}

// Regional separators come from the system, so the expected text is built from them; large values
// get no thousands separators.
TEST_F(GridCells, NumbersFollowTheUsersDecimalSeparator)
{
    const NumberSeparators regional = NumberSeparators::Regional();
    const TGridCellFormatter user(regional);
    data.Record(0)->Rho = 12.3456f;
    EXPECT_EQ(user.Text(data, 0, 5), QStringLiteral("12") + regional.decimal + QStringLiteral("35"));
    data.Record(0)->Vab = 1234567.0f;
    EXPECT_EQ(user.Text(data, 0, 63), QStringLiteral("1234567")) << "no thousands separators";
}

// Spot checks of the column table; column 80, past the last, has width 0.
TEST(GridColumnSpecs, WidthsAndGraphMarks)
{
    struct Case {
        int column, width;
        bool graphable;
    };
    for (const Case& c : {Case{0, 133, false}, Case{1, 72, true}, Case{11, 40, false}, Case{16, 72, true},
                          Case{17, 74, true}, Case{19, 74, true}, Case{40, 72, true}, Case{61, 68, true},
                          Case{62, 87, true}, Case{65, 63, true}, Case{68, 96, false}, Case{73, 70, true},
                          Case{74, 120, false}, Case{75, 51, false}, Case{76, 51, false}, Case{77, 83, true},
                          Case{78, 73, true}, Case{79, 80, true}}) {
        EXPECT_EQ(GridColumnSpec(c.column).width, c.width) << c.column;
        EXPECT_EQ(GridColumnSpec(c.column).graphable, c.graphable) << c.column;
    }
    EXPECT_EQ(GridColumnSpec(80).width, 0);
}

}  // namespace
