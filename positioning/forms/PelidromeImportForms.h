/*
 * Pairs the "Import I-Pelidrome..." command with its form dialog, which opens over the owner
 * window.
 */
#pragma once

#include "positioning/PelidromeImport.h"
#include "positioning/forms/TPelidromeFrm.h"
#include "platform/forms/FormDialog.h"

// "Import I-Pelidrome..." with its dialog shown over the owner window.
class TPelidromeImportForms {
public:
    TPelidromeImportForms(TDataSetHost& host, FileDialog& openDialog, QWidget* owner)
        : m_dialog(owner), m_command(host, openDialog, m_dialog)
    {
    }

    TPelidromeImport& Command() { return m_command; }

private:
    // Declared before m_command on purpose: members are built in declaration order, so the dialog
    // already exists when the command's constructor receives it.
    TFormDialog<TPelidromeFrm, TPelidromeValues> m_dialog;
    TPelidromeImport m_command;
};
