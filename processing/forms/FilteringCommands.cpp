/*
 * Connects the Filtering and group-selection menu commands to their runners. Each handler builds
 * its dialog over the owner and a TProcessingFrame on the host. It hands both to RunValueFilter,
 * RunAveraging or RunGroupSelection, with a kind that tells the variants apart. Handlers exposes
 * the methods by name for the window's command table.
 */
#include "processing/forms/FilteringCommands.h"

#include "platform/forms/FormDialog.h"
#include "processing/Averaging.h"
#include "processing/GroupSelection.h"
#include "processing/ProcessingFrame.h"
#include "processing/ProcessingHost.h"
#include "processing/forms/TAverageFrm.h"
#include "processing/forms/TFilterFrm.h"
#include "processing/forms/TSelectLevelFrm.h"

void TFilteringCommands::Filtering1Click()
{
    TFilterFrmDialog dialog(m_owner, m_host);
    RunValueFilter(TProcessingFrame(m_host), dialog);
}

void TFilteringCommands::Average1Click()
{
    TFormDialog<TAverageFrm, TAveragingChoice, TProcessingHost&> dialog(m_owner, m_host);
    // Sliding and median averages share the TAverageFrm dialog and differ only in the averaging
    // kind; despike uses TDeSpikeFrm.
    RunAveraging(TProcessingFrame(m_host), TAveragingKind::Sliding, dialog);
}

void TFilteringCommands::Medianaverage1Click()
{
    TFormDialog<TAverageFrm, TAveragingChoice, TProcessingHost&> dialog(m_owner, m_host);
    RunAveraging(TProcessingFrame(m_host), TAveragingKind::Median, dialog);
}

void TFilteringCommands::Despike1Click()
{
    TFormDialog<TDeSpikeFrm, TAveragingChoice, TProcessingHost&> dialog(m_owner, m_host);
    RunAveraging(TProcessingFrame(m_host), TAveragingKind::Despike, dialog);
}

void TFilteringCommands::Rejectchannel1Click()
{
    TFormDialog<TSelectLevelFrm, TGroupChoice> dialog(m_owner);
    // The three group selections share TSelectLevelFrm and differ only in TGroupKind.
    RunGroupSelection(TProcessingFrame(m_host), TGroupKind::Channel, dialog);
}

void TFilteringCommands::RejectLevel1Click()
{
    TFormDialog<TSelectLevelFrm, TGroupChoice> dialog(m_owner);
    RunGroupSelection(TProcessingFrame(m_host), TGroupKind::Level, dialog);
}

void TFilteringCommands::SelectmidYlocation1Click()
{
    TFormDialog<TSelectLevelFrm, TGroupChoice> dialog(m_owner);
    RunGroupSelection(TProcessingFrame(m_host), TGroupKind::MidY, dialog);
}

std::span<const std::pair<const char*, TFilteringCommands::THandler>> TFilteringCommands::Handlers()
{
    using C = TFilteringCommands;
    // A static table, so the returned span stays valid for the whole run of the program; each name
    // matches its method's name.
    static const std::pair<const char*, THandler> kHandlers[] = {
        {"Filtering1Click", &C::Filtering1Click},
        {"Average1Click", &C::Average1Click},
        {"Medianaverage1Click", &C::Medianaverage1Click},
        {"Despike1Click", &C::Despike1Click},
        {"Rejectchannel1Click", &C::Rejectchannel1Click},
        {"RejectLevel1Click", &C::RejectLevel1Click},
        {"SelectmidYlocation1Click", &C::SelectmidYlocation1Click},
    };
    return kHandlers;
}
