#include "mainwindow/MainSettings.h"
#include "mainwindow/OutsidePrograms.h"
#include "platform/FileDialog.h"
#include "platform/forms/SystemProcessLauncher.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SurveyBuilder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

void WriteScript(const QString& path, const QByteArray& body)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile script(path);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n" + body);
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The lines a stand-in wrote, once it has written them (the programs start
// detached, so the test waits for their record).
QStringList RecordedLines(const QString& path)
{
    const QDeadlineTimer deadline(20000);
    while (!QFile::exists(path) && !deadline.hasExpired())
        QThread::msleep(20);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("(nothing recorded)")};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

// Stand-in programs that write their arguments: the Windows programs run
// through a runner stand-in, found whatever the case of their names, and every
// argument arrives as one, blanks and all.
TEST(OutsideProgramProcess, StandInsReceiveTheirArguments)
{
    QTemporaryDir dir;
    const QString runner = dir.filePath(QStringLiteral("bin/runner"));
    // The runner writes its arguments to a file named after its first one.
    WriteScript(runner, "out=\"$(dirname \"$1\")/arguments\"\nprintf '%s\\n' \"$@\" > \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n");
    const QString res2 = dir.filePath(QStringLiteral("apps/Res 2d/RES2DINV.EXE"));
    WriteScript(res2, "exit 0\n");
    const QString viewer = dir.filePath(QStringLiteral("apps/viewer/PelidromViewer.exe"));
    WriteScript(viewer, "exit 0\n");
    const QString iab = dir.filePath(QStringLiteral("rec/line 1/day 2/L1 0001.iab"));
    WriteScript(iab, "");

    TMainSettings settings;
    ScriptedInteraction ui;
    SystemProcessLauncher launcher(runner);
    FolderDialog openDirectory;
    OutsidePrograms programs(OutsideProgramFolders::Of(settings), ui, launcher, openDirectory, dir.filePath(QStringLiteral("program")));

    ui.ExpectFolder(QFileInfo(res2).path());
    programs.RunRes2dinv();
    EXPECT_EQ(RecordedLines(QFileInfo(res2).dir().filePath(QStringLiteral("arguments"))), QStringList{res2});

    auto data = SurveyBuilder().Electrodes(10, 5).Levels(2).Each([](int, TQuintMesure& r) {
        r.Status.SetChannel(2);
        r.DateTime = 45000.5;
    }).Build();
    data->FWaveFolder = dir.filePath(QStringLiteral("rec")).toUtf8();
    data->FWaveFiles = {"L1 0001.iab", "L1 0001.vmn"};
    data->FWaveFileIndex = {{0, 1}};
    settings.FPelidromeFolder = QFileInfo(viewer).path();
    programs.ShowRecordings(data.get(), dir.path(), {"1"}, {});
    EXPECT_EQ(RecordedLines(QFileInfo(viewer).dir().filePath(QStringLiteral("arguments"))),
              QStringList{viewer} + ViewerArguments(iab, QString(), 3, 45000.5));
}
