#pragma once

#include "positioning/GpsImport.h"
#include "positioning/forms/TInsertGPSFrm.h"

// "Import GPS..." with its dialog shown over the owner window.
class TGpsImportForms {
public:
    TGpsImportForms(TProcessingHost& host, FileDialog& openDialog, QWidget* owner)
        : m_dialog(owner, host.UserInteraction()), m_command(host, openDialog, m_dialog)
    {
    }

    TGpsImport& Command() { return m_command; }

private:
    TInsertGpsDialog m_dialog;
    TGpsImport m_command;
};
