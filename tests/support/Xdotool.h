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

// The first shown window whose title matches, waiting for it up to 20 s;
// empty when none shows. xdotool gives the whole search up when a window goes
// while it looks at it, as a starting program's first windows do: it is asked
// again.
inline QString ShownWindow(const QString& title)
{
    const QDeadlineTimer deadline(20000);
    do {
        const QString found = Xdotool({QStringLiteral("search"), QStringLiteral("--sync"),
                                       QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title});
        if (!found.isEmpty())
            return found.section(QLatin1Char('\n'), 0, 0);
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return {};
}
