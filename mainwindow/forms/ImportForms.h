#pragma once

#include "mainwindow/ImportCommands.h"
#include "platform/forms/FormDialog.h"
#include "positioning/forms/TKytralSequoraFrm.h"

// The File > Import commands that make a new data set, with the sequence
// import's dialog shown over the owner window.
class TImportForms {
public:
    TImportForms(TDataFileWindow& window, TDataFileCommands& files, ProcessLauncher& launcher,
                 const QString& programFolder, QWidget* owner)
        : m_sequoraDialog(owner), m_commands(window, files, launcher, programFolder, m_sequoraDialog)
    {
    }

    TImportCommands& Commands() { return m_commands; }

private:
    TFormDialog<TKytralSequoraFrm, TSequoraValues> m_sequoraDialog;
    TImportCommands m_commands;
};
