/*
 * Runs the built program end to end on an X display. It writes a two-row CSV into a temporary
 * folder, starts the program with that CSV as its argument and presses Create by keyboard through
 * xdotool. It then checks for a clean exit and a .bin file with the input's base name, read back
 * through TKytralVorlex.
 */
#include "common/TKytralVorlex.h"
#include "tests/support/Xdotool.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The program as the main program starts it: the CSV as its argument, then
// " Create" pressed by keyboard, through the form's tab order from the
// electrode array (the focus after the read) over the column list.
TEST(LedgrinRun, CreatePressedOnTheBuiltProgramLeavesTheDataFileBesideTheInput)
{
    // Focusing a window and sending keys need an X server, so without one the test is skipped
    // rather than failed.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display (xvfb-run)";
    QTemporaryDir folder;
    const QString input = folder.filePath(QStringLiteral("line 1.csv"));
    {
        QFile csv(input);
        ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
        csv.write("#,El-array,xA(m),xB(m),xM(m),xN(m),Rho (Ohm.m)\r\n"
                  "1,Wenner,0,3,1,2,100.5\r\n"
                  "2,Wenner,1,4,2,3,98.25\r\n");
    }
    QProcess ledgrin;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // xcb puts the program on the X display that xdotool drives, and XDG_DATA_HOME keeps its
    // per-user data inside the folder that is removed afterwards.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
    ledgrin.setProcessEnvironment(environment);
    ledgrin.start(QStringLiteral(LEDGRIN_PROGRAM), {input});
    ASSERT_TRUE(ledgrin.waitForStarted());

    const QString window = ShownWindow(ledgrin.processId(), QStringLiteral("^Ledgrin$"));
    ASSERT_FALSE(window.isEmpty());
    Xdotool({"windowfocus", "--sync", window});
    QThread::msleep(500);
    // Two Tabs move the focus from the electrode array over the column list to Create, and space
    // presses it, with 100 ms between keys.
    Xdotool({"key", "--delay", "100", "Tab", "Tab", "space"});

    ASSERT_TRUE(ledgrin.waitForFinished(20000));
    EXPECT_EQ(ledgrin.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(ledgrin.exitCode(), 0);
    QFile written(folder.filePath(QStringLiteral("line 1.bin")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_EQ(bytes.left(5), QByteArray("\x02\x00\x00\x80\x09", 5));
    TKytralVorlex reader;
    reader.FStream.Assign(bytes);
    reader.LoadFromStream();
    ASSERT_EQ(reader.RecordCount(), 2);
    EXPECT_EQ(reader.Record(0)->Rho, 100.5f);
    EXPECT_EQ(reader.Record(1)->Rho, 98.25f);
    EXPECT_EQ(reader.Record(1)->xB, 4.0f);
}

}  // namespace
