#include "mainwindow/forms/TMainFrm.h"

#include <QCoreApplication>
#include <QProgressBar>

// Opening data files belongs to the file commands; until they are there, no
// name opens anything.
void TMainFrm::LoadFile(const QString&, bool) {}

void TMainFrm::SaveFile(bool toName, const QString& name)
{
    // The autosave write: the file alone, without a dialog and without a change
    // of the saved state, the file name shown or the last file.
    if (toName && !name.isEmpty()) {
        if (FData)
            FData->SaveToFile(name);
        return;
    }
}

void TMainFrm::EnableMenusAfterLoad()
{
    SetCommandsEnabled(CommandsEnabledAfterLoad(), true);
    SetCommandEnabled(QStringLiteral("ComputeColeColeparameters1"), FData && FData->FHasIpWindows != 0);
    // Repaint now; clicks wait for their turn.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ProgressBar1->setValue(0);
    SetSaved(false);
}

// The link indicator belongs to the downloads.
void TMainFrm::ShowPortImage() {}
