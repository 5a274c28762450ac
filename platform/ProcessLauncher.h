#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

class SettingsStore;

// A program and its arguments, each argument handed over as it is: there is
// no shell and no joined command line, so blanks and quotes in a path need no
// care and cannot change the command.
struct ProgramCommand {
    QString program;
    QStringList arguments;
    bool operator==(const ProgramCommand&) const = default;
};

// True for a Windows program (".exe", any case), which runs through the runner.
bool IsWindowsProgram(const QString& program);

// The command that starts program: a Windows program becomes an argument of
// the runner; nothing when it needs a runner and none is set.
std::optional<ProgramCommand> ResolveCommand(const QString& program, const QStringList& arguments,
                                             const QString& exeRunner);

// "wine" when it is on the PATH, else empty.
QString DefaultExeRunner();
// The runner setting ("Platform" / "ExeRunner"), DefaultExeRunner when absent.
QString ReadExeRunner(SettingsStore& store);

// The address a document or web page opens at: a path gives a file address,
// a bare host name a web address. Only web pages, files and mail addresses
// (mailto:) are opened; any other scheme gives nothing.
std::optional<QUrl> DocumentUrl(const QString& pathOrUrl);

// Starts the programs the user runs beside this one and opens documents and
// web pages with the desktop's default programs.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;

    // Starts the program and does not wait for it; false when it could not start.
    virtual bool Start(const QString& program, const QStringList& arguments) = 0;
    // Runs the program to its end, calling whileWaiting now and then (the
    // window's pump); its exit code, or nothing when it did not start or crashed.
    virtual std::optional<int> Run(const QString& program, const QStringList& arguments,
                                   const std::function<void()>& whileWaiting = {}) = 0;
    // Opens a file or a web page with the desktop's default program.
    virtual bool OpenDocument(const QString& pathOrUrl) = 0;
};
