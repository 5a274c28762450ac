// The way the README gives to try a download without an instrument, run as
// written there: the simulator on the wireless box's own port of 127.0.0.1,
// the program's own link to it, the address typed after choosing "Skylet".
#include "download/TKytralZorvan.h"
#include "download/TcpConnector.h"
#include "download/forms/TKytralZorvanFrm.h"
#include "mainwindow/forms/TMainFrm.h"
#include "tests/download/ZorvanDownloadRig.h"
#include "tests/mainwindow/forms/MainFrmSetup.h"
#include "tests/support/ScriptedInteraction.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr int kStartWaitMs = 30000;

// The simulator as the README starts it, once the box's port is free: a test
// of another build that holds it is waited for.
bool StartAsTheReadmeSays(QProcess& sim)
{
    QElapsedTimer watch;
    watch.start();
    while (watch.elapsed() < kStartWaitMs) {
        sim.setReadChannel(QProcess::StandardError);
        sim.start(QStringLiteral(SIM_INSTRUMENT_PATH),
                  {QStringLiteral("--family"), QStringLiteral("quint"), QStringLiteral("--tcp")});
        if (!sim.waitForStarted(5000))
            return false;
        QByteArray said;
        QElapsedTimer saying;
        saying.start();
        while (!said.contains('\n') && sim.state() == QProcess::Running && saying.elapsed() < 5000) {
            sim.waitForReadyRead(100);
            said += sim.readAllStandardError();
        }
        if (said.contains(QByteArray("listening on 127.0.0.1:") + QByteArray::number(kSkyletTcpPort)))
            return true;
        sim.kill();
        sim.waitForFinished(5000);
        QTest::qWait(500);
    }
    return false;
}

// Clicks OK in the download dialog once it is the modal one.
void WhenDownloadDialogShown(int triesLeft = 500)
{
    QTimer::singleShot(10, [triesLeft] {
        if (auto* dialog = qobject_cast<TKytralZorvanFrm*>(QApplication::activeModalWidget()))
            dialog->OkBtn->click();
        else if (triesLeft > 0)
            WhenDownloadDialogShown(triesLeft - 1);
    });
}

}  // namespace

TEST(TryDownload, TheSimulatedWirelessBoxOnTheLoopbackAddressGivesASavedFile)
{
    QProcess sim;
    ASSERT_TRUE(StartAsTheReadmeSays(sim)) << "the wireless box's port stayed taken";
    QTemporaryDir dir;
    ScriptedInteraction ui;
    TMainFrmSetup setup = TestMainFrmSetup(dir, ui);
    setup.linkPorts = nullptr;  // the program's own link ports
    TMainFrm form(setup);
    form.show();

    ui.ExpectInput(QStringLiteral("Enter IP address"), QStringLiteral("127.0.0.1"));
    form.Command(QStringLiteral("Skylet"))->trigger();
    const QString file = dir.filePath(QStringLiteral("quint.bin"));
    ui.Expect(QStringLiteral("Connect Skylet")).ExpectSave(file);
    WhenDownloadDialogShown();
    form.Command(QStringLiteral("KytralZorvan1"))->trigger();

    ASSERT_NE(dynamic_cast<TKytralZorvan*>(form.FData.get()), nullptr);
    EXPECT_EQ(Rhos(*form.FData), SampleRhos(20)) << "the simulator's 20 stores";
    EXPECT_GT(QFileInfo(file).size(), 0);
    EXPECT_TRUE(ui.AllAnswered());
    sim.terminate();
    EXPECT_TRUE(sim.waitForFinished(5000));
}
