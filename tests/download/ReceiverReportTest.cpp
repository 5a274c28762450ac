/*
 * Compares whole printouts of the ten-window and twenty-window receivers and the V9 meter against
 * fixed text, each with one time-domain and one frequency-domain store. ReportOf loads the
 * appended stores, sets a comment line, reports every row and joins the lines. FillWindows gives
 * the windows rising values so that each printed column shows its index. The expected texts show
 * how raw frame integers are scaled and how domain, window mode and array code select the printed
 * lines.
 */
#include "download/TKytralV9.h"
#include "download/TTavik6.h"
#include "tests/download/ReceiverStores.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

// The printouts byte for byte; the locale run repeats them under de_DE, where
// the numbers must keep their point. The stores carry no date, so that the
// date text (the user's format) stays out of them.
namespace {

template <typename Family>
QString ReportOf(Family& data)
{
    data.LoadFromStream();
    data.SetCommentText(QStringLiteral("Line 7"));
    QStringList out;
    // AllKept labels the rows from 1, which gives the headings "#1" and "#2".
    data.ReportRecords(out, AllKept(data.RecordCount()), {}, nullptr);
    return out.join(QLatin1Char('\n'));
}

template <typename Record>
void FillWindows(Record& r, int count)
{
    for (int i = 0; i < count; ++i) {
        // Window i gets 1.25*(i+1) and width 20*(i+1): window 3 gets 3.75 and 60, printed as "M3=
        // 3.75" and "T_M3=  60".
        r.Mi[i] = 1.25f * float(i + 1);
        r.Frame.Width[i] = int16_t(20 * (i + 1));
    }
}

TEST(ReceiverReport, TenWindowReceiver)
{
    auto time = StoreOf<TTavik6Record>(0, {0, 10, 5, 1}, 123.4567f, 10.5f);
    time.Frame.Sp = -12;
    // As the expected text shows, E 25 prints as 2.5% and Rs 150 as 1.50.
    time.Frame.E = 25;
    time.Frame.Rs = 150;
    time.Frame.Cycles = 4;
    time.Frame.Time = 2000;
    time.Frame.VD = 40;
    time.Frame.MD = 80;
    // WindowMode 1 prints "Semi logarithmic wind."; the zero domain prints Time with T wave.
    time.Frame.WindowMode = 1;
    time.Rho = 4431.25f;
    time.M = 12.345f;
    FillWindows(time, 10);
    auto frequency = StoreOf<TTavik6Record>(4, {10, 1, 2}, 50.0f, 2.0f);
    // Domain 2 prints "Freq." with F wave and adds the A1, F and P lines: E 123 gives QA 1.23%, F
    // 1250 gives 12.50, QF 5 gives 0.05, P -310 gives -3.10, QP 7 gives 0.07; the M, E, V_D and
    // M_D values are left out.
    frequency.Frame.Domain = 2;
    frequency.Frame.E = 123;
    frequency.Frame.F = 1250;
    frequency.Frame.QF = 5;
    frequency.Frame.P = -310;
    frequency.Frame.QP = 7;
    frequency.Frame.Cycles = 16;
    frequency.Frame.Time = 500;
    frequency.Rho = 3887.5f;

    TTavik6 data;
    data.AppendStoredRecord(&time);
    data.AppendStoredRecord(&frequency);
    EXPECT_EQ(ReportOf(data), QStringLiteral(
        "Line 7\n"
        "     *     TAVIK 6       *\n"
        "     *===================*\n"
        "\n"
        "\n"
        "#1 \n"
        "     dipole 1  trigger 1  domain Time  T wave\n"
        "     Semi logarithmic wind.  Dipole Dipole array\n"
        "\n"
        "     Vp=  123.457  Sp=  -12  In=   10.50  Rs=  1.50\n"
        "     Ro=   4431.2 Ohm.m    M=   12.35  E=  2.5%\n"
        "     M1=   1.25 M2=   2.50 M3=   3.75 M4=   5.00\n"
        "     M5=   6.25 M6=   7.50 M7=   8.75 M8=  10.00\n"
        "     M9=  11.25 M10=  12.50\n"
        "\n"
        "     cycl=   4   Time= 2000  V_D=   40  M_D=   80\n"
        "     T_M1=  20  T_M2=  40  T_M3=  60  T_M4=  80\n"
        "     T_M5= 100  T_M6= 120  T_M7= 140  T_M8= 160\n"
        "     T_M9= 180  T_M10= 200\n"
        "\n"
        "     Spacing config. :  Metric\n"
        "       XC=    0.0    XP=   10.0\n"
        "        D=    5.0  Line=    1.0\n"
        "\n"
        "#2 \n"
        "     dipole 1  trigger 1  domain Freq. F wave\n"
        "     Schlum. VES array\n"
        "\n"
        "     A1=   50.000  QA=   1.23%\n"
        "     F=  12.50 QF=   0.05\n"
        "\n"
        "     P=  -3.10 QP=   0.07\n"
        "\n"
        "     Vp=   50.000  Sp=    0  In=    2.00  Rs=  0.00\n"
        "     Ro=   3887.5 Ohm.m\n"
        "     M1=   0.00 M2=   0.00 M3=   0.00 M4=   0.00\n"
        "     M5=   0.00 M6=   0.00 M7=   0.00 M8=   0.00\n"
        "     M9=   0.00 M10=   0.00\n"
        "\n"
        "     cycl=  16   Time=  500\n"
        "     T_M1=   0  T_M2=   0  T_M3=   0  T_M4=   0\n"
        "     T_M5=   0  T_M6=   0  T_M7=   0  T_M8=   0\n"
        "     T_M9=   0  T_M10=   0\n"
        "\n"
        "     Spacing config. :  Metric\n"
        "     AB/2=   10.0  MN/2=    1.0\n"
        "     Line=    2.0  opt1=    0.0"));
}

TEST(ReceiverReport, TwentyWindowReceiver)
{
    // Array code 1 prints as Pole Dipole; Vp 0.5 and In 100 print as 0.500 and 100.00.
    auto time = StoreOf<TTavik6_20Record>(1, {0, 10, 5, 1}, 0.5f, 100.0f);
    time.Frame.Sp = 3;
    time.Frame.E = 7;
    // Rs 99 prints as 0.99 and E 7 as 0.7%; Rho 9.42 prints as 9.4.
    time.Frame.Rs = 99;
    time.Frame.Cycles = 2;
    time.Frame.Time = 1000;
    time.Frame.VD = 20;
    time.Frame.MD = 40;
    // WindowMode 3 prints "Programmable wind.".
    time.Frame.WindowMode = 3;
    time.Rho = 9.42f;
    time.M = 3.5f;
    // All twenty windows are filled, so M1..M20 and T_M1..T_M20 each print in rows of four.
    FillWindows(time, 20);
    // Array code 6 prints as Wenner VES, with AB/3 2.0 and Line, opt1 and opt2 at zero.
    auto frequency = StoreOf<TTavik6_20Record>(6, {2}, 10.0f, 1.0f);
    // Domain 1 prints "Freq." but keeps T wave and has no A1, F or P lines, unlike domain 2 in the
    // ten-window test.
    frequency.Frame.Domain = 1;
    frequency.Frame.Cycles = 8;
    frequency.Frame.Time = 250;
    frequency.Rho = 125.66f;

    TTavik6_20 data;
    data.AppendStoredRecord(&time);
    data.AppendStoredRecord(&frequency);
    EXPECT_EQ(ReportOf(data), QStringLiteral(
        "Line 7\n"
        "     *     TAVIK 6  - 20 *\n"
        "     *===================*\n"
        "\n"
        "\n"
        "#1 \n"
        "     dipole 1  trigger 1  domain Time  T wave\n"
        "     Programmable wind.  Pole Dipole array\n"
        "\n"
        "     Vp=    0.500  Sp=    3  In=  100.00  Rs=  0.99\n"
        "     Ro=      9.4 Ohm.m    M=    3.50  E=  0.7%\n"
        "     M1=   1.25 M2=   2.50 M3=   3.75 M4=   5.00\n"
        "     M5=   6.25 M6=   7.50 M7=   8.75 M8=  10.00\n"
        "     M9=  11.25 M10=  12.50 M11=  13.75 M12=  15.00\n"
        "     M13=  16.25 M14=  17.50 M15=  18.75 M16=  20.00\n"
        "     M17=  21.25 M18=  22.50 M19=  23.75 M20=  25.00\n"
        "\n"
        "     cycl=   2   Time= 1000  V_D=   20  M_D=   40\n"
        "     T_M1=  20  T_M2=  40  T_M3=  60  T_M4=  80\n"
        "     T_M5= 100  T_M6= 120  T_M7= 140  T_M8= 160\n"
        "     T_M9= 180  T_M10= 200  T_M11= 220  T_M12= 240\n"
        "     T_M13= 260  T_M14= 280  T_M15= 300  T_M16= 320\n"
        "     T_M17= 340  T_M18= 360  T_M19= 380  T_M20= 400\n"
        "\n"
        "     Spacing config. :  Metric\n"
        "       XC=    0.0    XP=   10.0\n"
        "        D=    5.0  Line=    1.0\n"
        "\n"
        "#2 \n"
        "     dipole 1  trigger 1  domain Freq. T wave\n"
        "     Wenner VES array\n"
        "\n"
        "     Vp=   10.000  Sp=    0  In=    1.00  Rs=  0.00\n"
        "     Ro=    125.7 Ohm.m\n"
        "     M1=   0.00 M2=   0.00 M3=   0.00 M4=   0.00\n"
        "     M5=   0.00 M6=   0.00 M7=   0.00 M8=   0.00\n"
        "     M9=   0.00 M10=   0.00 M11=   0.00 M12=   0.00\n"
        "     M13=   0.00 M14=   0.00 M15=   0.00 M16=   0.00\n"
        "     M17=   0.00 M18=   0.00 M19=   0.00 M20=   0.00\n"
        "\n"
        "     cycl=   8   Time=  250\n"
        "     T_M1=   0  T_M2=   0  T_M3=   0  T_M4=   0\n"
        "     T_M5=   0  T_M6=   0  T_M7=   0  T_M8=   0\n"
        "     T_M9=   0  T_M10=   0  T_M11=   0  T_M12=   0\n"
        "     T_M13=   0  T_M14=   0  T_M15=   0  T_M16=   0\n"
        "     T_M17=   0  T_M18=   0  T_M19=   0  T_M20=   0\n"
        "\n"
        "     Spacing config. :  Metric\n"
        "     AB/3=    2.0  Line=    0.0\n"
        "     opt1=    0.0  opt2=    0.0"));
}

TEST(ReceiverReport, V9Meter)
{
    // Array code 2 prints as Pole Pole; the fourth spacing value prints as CP=5.0 m.
    auto time = StoreOf<TKytralV9Record>(2, {0, 0, 0, 5}, 12.3456f, 20.0f);
    // Domain 1 prints "Rx only time domain"; Sp -4 prints as -4.0 mV and Q 3 as 3.0%.
    time.Frame.Domain = 1;
    time.Frame.Sp = -4;
    time.Frame.Q = 3;
    time.Frame.Time = 2000;
    time.Frame.MD = 160;
    time.Rho = 19.39f;
    time.M = 8.25f;
    // The V9 printout has four windows at one decimal: 1.25 prints 1.2, 3.75 prints 3.8, and M
    // 8.25 prints 8.2.
    FillWindows(time, 4);
    auto frequency = StoreOf<TKytralV9Record>(9, {123}, 1.0f, 0.5f);
    // Domain 3 prints "Tx-Rx freq. domain", shows Q 15 as 1.5mV/V and leaves out the M line; array
    // code 9 prints as Other, with K=123.0.
    frequency.Frame.Domain = 3;
    frequency.Frame.Q = 15;
    frequency.Frame.Time = 1000;
    frequency.Rho = 246.0f;

    TKytralV9 data;
    data.AppendStoredRecord(&time);
    data.AppendStoredRecord(&frequency);
    EXPECT_EQ(ReportOf(data), QStringLiteral(
        "Line 7\n"
        "#1   Rx only time domain  Time:2000 ms\n"
        "Pole Pole\n"
        "  XC=    0.0 m   li.C=    0.0 m   li.P=    0.0 m     CP=    5.0 m\n"
        " Rho=   19.39 Ohm.m            Sp=   -4.0 mV            Q=    3.0%\n"
        "   M=    8.2 mV/V    M1=    1.2 mV/V  M2=    2.5 mV/V  M3=    3.8 mV/V  M4=    5.0 mV/V\n"
        "  Vp=   12.346 mV    In=   20.00 mA\n"
        "\n"
        "#2   Tx-Rx freq. domain  Time:1000 ms\n"
        "Other\n"
        "   K=  123.0 m   opt1=    0.0 m   opt2=    0.0 m   opt3=    0.0 m\n"
        " Rho=  246.00 Ohm.m          Sp=    0.0 mV            Q=    1.5mV/V\n"
        "  Vp=    1.000 mV    In=    0.50 mA\n"
        ""));
}

}  // namespace
