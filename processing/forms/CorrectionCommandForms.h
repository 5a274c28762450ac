#pragma once

#include "platform/forms/FormDialog.h"
#include "processing/CorrectionCommands.h"
#include "processing/forms/TChangeArrayFrm.h"
#include "processing/forms/TIncrementSpacingFrm.h"
#include "processing/forms/TModifyCurrentFrm.h"

// The spacing, current, array and marine cable commands with their dialogs
// shown over the owner window.
class TCorrectionCommandForms {
public:
    TCorrectionCommandForms(TProcessingHost& host, QWidget* owner)
        : m_spacing(owner), m_current(owner), m_array(owner), m_commands(host, {m_spacing, m_current, m_array})
    {
    }

    TCorrectionCommands& Commands() { return m_commands; }

private:
    TFormDialog<TIncrementSpacingFrm, TSpacingValues> m_spacing;
    TFormDialog<TModifyCurrentFrm, TCurrentValues> m_current;
    TFormDialog<TChangeArrayFrm, TArrayValues> m_array;
    TCorrectionCommands m_commands;
};
