#pragma once

#include "exports/ExportCommands.h"

class QWidget;

// The export commands with their option dialogs shown over the owner window.
class TExportCommandForms {
public:
    TExportCommandForms(TExportHost& host, QWidget* owner);

    TExportCommands& Commands() { return m_commands; }
    QWidget* Owner() const { return m_owner; }

private:
    QWidget* m_owner;
    TExportCommands m_commands;
};
