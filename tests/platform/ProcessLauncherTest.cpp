/*
 * Tests for starting external programs and opening documents. ResolveCommand builds the command
 * for a program: names ending in ".exe", in any letter case, go through a runner, and other
 * programs start directly. DocumentUrl turns text into a URL only for the accepted kinds.
 * ReadExeRunner takes the runner from a SettingsStore, falling back to DefaultExeRunner().
 */
#include "platform/ProcessLauncher.h"
#include "platform/SettingsStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ProcessLauncher, WindowsProgramsRunThroughTheRunner)
{
    const QStringList args = {QStringLiteral("/data/line 1.iab"), QStringLiteral("-c"), QStringLiteral("3")};
    struct Case {
        const char* what;
        QString program;
        QString runner;
        // std::nullopt means the program cannot be started at all.
        std::optional<ProgramCommand> expected;
    } cases[] = {
        {"exe through the runner", QStringLiteral("/opt/r2/Res2dinv.Exe"), QStringLiteral("wine"),
         ProgramCommand{QStringLiteral("wine"), QStringList{QStringLiteral("/opt/r2/Res2dinv.Exe")} + args}},
        {"any case of the extension", QStringLiteral("C:/Viewer/PelidromViewer.EXE"), QStringLiteral("/usr/bin/runner"),
         ProgramCommand{QStringLiteral("/usr/bin/runner"), QStringList{QStringLiteral("C:/Viewer/PelidromViewer.EXE")} + args}},
        {"exe without a runner cannot start", QStringLiteral("/opt/Ix1D.Exe"), QString(), std::nullopt},
        {"a native program starts itself", QStringLiteral("/usr/bin/ledgrin"), QStringLiteral("wine"),
         ProgramCommand{QStringLiteral("/usr/bin/ledgrin"), args}},
        {"exe only at the end", QStringLiteral("/opt/prog.exe.sh"), QStringLiteral("wine"),
         ProgramCommand{QStringLiteral("/opt/prog.exe.sh"), args}},
    };
    // The program path becomes the runner's first argument, ahead of the given arguments. A ".exe"
    // that is not at the very end does not count. An empty runner makes an exe unlaunchable.
    for (const Case& c : cases)
        EXPECT_EQ(ResolveCommand(c.program, args, c.runner), c.expected) << c.what;
}

TEST(ProcessLauncher, OnlyFilesAndWebPagesAreOpened)
{
    struct Case {
        const char* text;
        const char* expected;  // nullptr: refused
    } cases[] = {
        {"www.example.com", "http://www.example.com"},
        {"www.example.com/Support/support.html", "http://www.example.com/Support/support.html"},
        {"https://example.com/a b", "https://example.com/a%20b"},
        {"/tmp/track.kml", "file:///tmp/track.kml"},
        {"mailto:support@example.com", "mailto:support@example.com"},
        {"javascript:alert(1)", nullptr},
        {"ftp://example.com/x", nullptr},
        {"smb://server/share", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<QUrl> url = DocumentUrl(QString::fromLatin1(c.text));
        const QString shown = url ? url->toString(QUrl::FullyEncoded) : QStringLiteral("(refused)");
        EXPECT_EQ(shown, c.expected ? QString::fromLatin1(c.expected) : QStringLiteral("(refused)")) << c.text;
    }
}

TEST(ProcessLauncher, TheRunnerIsASetting)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("s.ini")));
    // An empty store yields the default runner. A value under group "Platform" and name
    // "ExeRunner" then overrides it.
    EXPECT_EQ(ReadExeRunner(store), DefaultExeRunner());
    store.WriteString(QStringLiteral("Platform"), QStringLiteral("ExeRunner"), QStringLiteral("/opt/wine/bin/wine64"));
    EXPECT_EQ(ReadExeRunner(store), QStringLiteral("/opt/wine/bin/wine64"));
}
