#pragma once

#include "positioning/TopographyCommand.h"
#include "positioning/forms/TTopographyFrm.h"

// "Insert topography..." with its editor shown over the owner window.
class TTopographyForms {
public:
    TTopographyForms(TProcessingHost& host, QWidget* owner)
        : m_editor(owner, host.UserInteraction()), m_command(host, m_editor)
    {
    }

    TTopographyCommand& Command() { return m_command; }

private:
    TTopographyDialog m_editor;
    TTopographyCommand m_command;
};
