#pragma once

#include "platform/MakerSites.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

// Starts a built program on the test's display with arguments. Its settings
// and data folders are in folder, so the user's stay untouched, and its update
// check at start goes nowhere. environment is the program's, taken from the
// test's by default. True when it started.
inline bool StartOnDisplay(QProcess& program, const QString& path, const QStringList& arguments,
                           const QTemporaryDir& folder,
                           QProcessEnvironment environment = QProcessEnvironment::systemEnvironment())
{
    const QString config = folder.filePath(QStringLiteral("config"));
    {
        SettingsStore settings(QDir(config).filePath(SettingsStore::kOrganisation + QLatin1Char('/') +
                                                     SettingsStore::kApplication + QStringLiteral(".ini")));
        settings.WriteString(SettingsGroup::Web, QStringLiteral("UpdateHost"), QStringLiteral("127.0.0.1:9"));
        if (!settings.Flush().isEmpty())
            return false;
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
    program.setProcessEnvironment(environment);
    program.start(path, arguments);
    return program.waitForStarted();
}

// Ends the program if it still runs.
inline void EndProgram(QProcess& program)
{
    if (program.state() == QProcess::NotRunning)
        return;
    program.kill();
    program.waitForFinished();
}
