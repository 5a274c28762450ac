#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// xdotool's answer, trimmed; empty when it failed or took too long.
inline QString Xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(20000) || tool.exitCode() != 0)
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// The first shown window whose title matches, waiting for it; empty when none
// shows in xdotool's time.
inline QString ShownWindow(const QString& title)
{
    return Xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--name"), title})
        .section(QLatin1Char('\n'), 0, 0);
}
