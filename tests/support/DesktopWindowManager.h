#pragma once

#include "tests/support/XWindows.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

// A desktop window manager (openbox) on the test's display for the life of
// the object, with its default settings. The other tests on the same display
// run without one, so it ends with the object; one already running is used
// as it is and left running.
class DesktopWindowManager {
public:
    explicit DesktopWindowManager(const XDisplay& display)
    {
        if (display.WindowManagerRuns())
            return;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Its settings as installed, never the user's own.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder.path());
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_folder.path());
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        m_process.waitForStarted();
        m_runs = XDisplay::WaitUntil(10000, [&] { return display.WindowManagerRuns(); });
    }

    ~DesktopWindowManager()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    DesktopWindowManager(const DesktopWindowManager&) = delete;
    DesktopWindowManager& operator=(const DesktopWindowManager&) = delete;

    bool Runs() const { return m_runs; }
    // What it said when it did not come up.
    QString Output() { return QString::fromLocal8Bit(m_process.readAll()); }

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    bool m_runs = true;
};
