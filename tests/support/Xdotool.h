#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

// xdotool's answer, trimmed; empty when it failed or took too long.
inline QString Xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(20000) || tool.exitCode() != 0)
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// The first shown window of the process pid whose title matches, waiting for
// it up to milliseconds; empty when none shows. Only that process's windows
// count: another run's window, still going away, must not be taken for it.
// xdotool gives the whole search up when a window goes while it looks at it,
// as a starting program's first windows do: it is asked again.
inline QString ShownWindow(qint64 pid, const QString& title, int milliseconds = 20000)
{
    const QDeadlineTimer deadline(milliseconds);
    do {
        // Without --all a window matching either the process or the title would do.
        const QString found =
            Xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"), title});
        if (!found.isEmpty())
            return found.section(QLatin1Char('\n'), 0, 0);
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return {};
}
