#pragma once

#include "mainwindow/forms/TMainFrm.h"
#include "platform/forms/DeviceChangeWatch.h"
#include "tests/support/RecordingHttpFetcher.h"
#include "tests/support/RecordingProcessLauncher.h"

#include <QTemporaryDir>

// A main window's setup for a test: its settings and autosave copy in the
// test's folder, the test's interaction, no command line. Nothing leaves the
// test: no program, page, network or device is reached (a test that looks at what was
// started or fetched passes its own launcher and fetcher).
inline TMainFrmSetup TestMainFrmSetup(const QTemporaryDir& dir, Interaction& ui, ProcessLauncher* launcher = nullptr,
                                      HttpFetcher* fetcher = nullptr)
{
    static RecordingProcessLauncher anyLauncher;
    static RecordingHttpFetcher anyFetcher;
    TMainFrmSetup setup;
    setup.settingsFile = dir.filePath(QStringLiteral("Kytral.ini"));
    setup.autosaveFolder = dir.filePath(QStringLiteral("autosave"));
    setup.programFolder = QStringLiteral("/opt/vorlex");
    setup.interaction = &ui;
    setup.launcher = launcher ? launcher : &anyLauncher;
    setup.fetcher = fetcher ? fetcher : &anyFetcher;
    // No bus is asked and no link is made unless a test gives its own.
    setup.usbDeviceCount = [] { return 0; };
    setup.deviceChanges = [] { return std::unique_ptr<DeviceChangeSource>(); };
    setup.linkPorts = [](int, LinkServices) { return std::unique_ptr<TPortVirt>(); };
    return setup;
}
