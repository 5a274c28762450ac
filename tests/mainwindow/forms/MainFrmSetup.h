#pragma once

#include "mainwindow/forms/TMainFrm.h"

#include <QTemporaryDir>

// A main window's setup for a test: its settings and autosave copy in the
// test's folder, the test's interaction, no command line.
inline TMainFrmSetup TestMainFrmSetup(const QTemporaryDir& dir, Interaction& ui)
{
    TMainFrmSetup setup;
    setup.settingsFile = dir.filePath(QStringLiteral("Kytral.ini"));
    setup.autosaveFolder = dir.filePath(QStringLiteral("autosave"));
    setup.programFolder = QStringLiteral("/opt/vorlex");
    setup.interaction = &ui;
    return setup;
}
