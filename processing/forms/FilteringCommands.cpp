#include "processing/forms/FilteringCommands.h"

#include "processing/ProcessingFrame.h"
#include "processing/ProcessingHost.h"
#include "processing/forms/TFilterFrm.h"

void TFilteringCommands::Filtering1Click()
{
    TFilterFrmDialog dialog(m_owner, m_host);
    RunValueFilter(TProcessingFrame(m_host), dialog);
}

std::span<const std::pair<const char*, TFilteringCommands::THandler>> TFilteringCommands::Handlers()
{
    using C = TFilteringCommands;
    static const std::pair<const char*, THandler> kHandlers[] = {
        {"Filtering1Click", &C::Filtering1Click},
    };
    return kHandlers;
}
