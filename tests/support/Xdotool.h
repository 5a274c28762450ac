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
