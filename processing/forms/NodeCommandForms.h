/*
 * Owns the two node-tool dialogs and the TNodeCommands that uses them, all over one owner window.
 */
#pragma once

#include "platform/forms/FormDialog.h"
#include "processing/NodeCommands.h"
#include "processing/forms/TRejectNodeFrm.h"
#include "processing/forms/TReplaceNodeMapFrm.h"

// The node tools with their dialogs shown over the owner window.
class TNodeCommandForms {
public:
    // The dialogs are declared before m_commands, so they are already built when it receives
    // references to them.
    TNodeCommandForms(TDataSetHost& host, QWidget* owner)
        : m_replace(owner), m_box(owner), m_commands(host, {m_replace, m_box})
    {
    }

    TNodeCommands& Commands() { return m_commands; }

private:
    TFormDialog<TReplaceNodeMapFrm, TReplaceNodeValues> m_replace;
    TFormDialog<TRejectNodeFrm, TNodeBoxValues> m_box;
    TNodeCommands m_commands;
};
