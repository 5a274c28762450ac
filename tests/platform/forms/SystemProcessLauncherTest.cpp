/*
 * Tests how SystemProcessLauncher hands programs to its runner and how it reports failures. The
 * first test writes a shell script that records every argument and exits with 3. It then checks
 * that the program path and each argument arrive one per line, exactly as given, spaces, quotes
 * and shell characters included.
 */
#include "platform/forms/SystemProcessLauncher.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A stand-in runner that writes each argument it gets on its own line.
QString WriteRecordingRunner(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("runner"));
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    // Writing the arguments next to the script lets the test read back exactly what it received.
    // The exit code 3 shows that Run returns the runner's own status.
    script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/arguments\"\nexit 3\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

}  // namespace

TEST(SystemProcessLauncher, ArgumentsArriveAsGivenWithoutAShell)
{
    QTemporaryDir dir;
    SystemProcessLauncher launcher(WriteRecordingRunner(dir));
    const QStringList args = {QStringLiteral("/data/line 1.iab"), QStringLiteral("\"quoted\" $HOME; rm -rf x"),
                              QStringLiteral("-c"), QStringLiteral("3")};
    EXPECT_EQ(launcher.Run(QStringLiteral("/opt/Viewer/PelidromViewer.Exe"), args), 3);
    QFile out(dir.filePath(QStringLiteral("arguments")));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(out.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              QStringList{QStringLiteral("/opt/Viewer/PelidromViewer.Exe")} + args);
}

TEST(SystemProcessLauncher, ReportsWhatCouldNotRun)
{
    SystemProcessLauncher noRunner{QString()};
    EXPECT_FALSE(noRunner.Start(QStringLiteral("/opt/Res2dinv.Exe"), {}));
    EXPECT_FALSE(noRunner.Run(QStringLiteral("/opt/Res2dinv.Exe"), {}).has_value());
    EXPECT_FALSE(noRunner.Run(QStringLiteral("/nonexistent/program"), {}).has_value());
    // A javascript: address is expected to be refused as a document.
    EXPECT_FALSE(noRunner.OpenDocument(QStringLiteral("javascript:alert(1)")));

    const QString truePath = QStandardPaths::findExecutable(QStringLiteral("true"));
    ASSERT_FALSE(truePath.isEmpty());
    int pumped = 0;
    // With an empty runner, an existing executable still runs, and its exit code 0 comes back.
    EXPECT_EQ(noRunner.Run(truePath, {}, [&] { ++pumped; }), 0);
}
