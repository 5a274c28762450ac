/*
 * Launches programs and opens documents for the program. Start and Run first pass the program
 * through ResolveCommand with the configured runner, and an unresolved command ends the call at
 * once with false or nothing. Start detaches the process, while Run waits for its exit code and
 * calls back while it waits. OpenDocument hands the URL from DocumentUrl to the desktop.
 */
#include "platform/forms/SystemProcessLauncher.h"

#include <QDesktopServices>
#include <QProcess>

bool SystemProcessLauncher::Start(const QString& program, const QStringList& arguments)
{
    const std::optional<ProgramCommand> command = ResolveCommand(program, arguments, m_exeRunner);
    return command && QProcess::startDetached(command->program, command->arguments);
}

std::optional<int> SystemProcessLauncher::Run(const QString& program, const QStringList& arguments,
                                              const std::function<void()>& whileWaiting)
{
    const std::optional<ProgramCommand> command = ResolveCommand(program, arguments, m_exeRunner);
    if (!command)
        return std::nullopt;
    QProcess process;
    // The programs print nothing of their own, nor of their children.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(command->program, command->arguments);
    // -1 waits with no time limit, and a program that cannot start gives no exit code at all.
    if (!process.waitForStarted(-1))
        return std::nullopt;
    // Waiting in 100 ms slices lets whileWaiting run between them, and the state check ends the
    // loop when waitForFinished returns false because the process has already stopped.
    while (!process.waitForFinished(100)) {
        if (process.state() == QProcess::NotRunning)
            break;
        if (whileWaiting)
            whileWaiting();
    }
    // A crash or abnormal exit gives nothing, so callers only ever see codes from normal exits.
    if (process.exitStatus() != QProcess::NormalExit || process.error() == QProcess::Crashed)
        return std::nullopt;
    return process.exitCode();
}

bool SystemProcessLauncher::OpenDocument(const QString& pathOrUrl)
{
    const std::optional<QUrl> url = DocumentUrl(pathOrUrl);
    return url && QDesktopServices::openUrl(*url);
}
