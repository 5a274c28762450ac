#pragma once

#include "exports/ExportCommands.h"
#include "exports/Res2dinvExport.h"
#include "exports/InversionExport.h"
#include "exports/forms/TExportSoundingFrm.h"
#include "exports/forms/TInC2P2Frm.h"
#include "exports/forms/TInputBoxFrm.h"
#include "exports/forms/TSelectExportArrayFrm.h"
#include "exports/forms/TWaterSurveysFrm.h"
#include "platform/forms/FormDialog.h"

class QWidget;

// The export commands with their option dialogs shown over the owner window.
class TExportCommandForms {
public:
    TExportCommandForms(TExportHost& host, QWidget* owner);

    TExportCommands& Commands() { return m_commands; }
    // The dialogs the inversion file writer asks through.
    TRes2dinvDialogs Res2dinvDialogs() { return {m_remote, m_water}; }
    // "Res2dinv" and "Res3dinv".
    TInversionExportCommand& Inversion() { return m_inversion; }

private:
    TFormDialog<TSelectExportArrayFrm, TExportArraySelection> m_arrays;
    // Before the commands, which ask through it.
    TFormDialog<TExportSoundingFrm, TSoundingEntries> m_sounding;
    TExportCommands m_commands;
    TFormDialog<TInC2P2Frm, TRemoteElectrodeEntries, TInC2P2Frm::THelp> m_remote;
    TWaterSurveyFormDialog m_water;
    TInputBoxDialog m_inputBox;
    TInversionExportCommand m_inversion;
};
