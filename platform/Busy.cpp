#include "platform/Busy.h"

void BusyState::RequestCancel()
{
    if (IsBusy())
        m_cancel = true;
}

void BusyState::Enter()
{
    if (m_depth++ > 0)
        return;
    m_cancel = false;
    if (m_listener)
        m_listener(true);
}

void BusyState::Leave()
{
    if (m_depth == 0 || --m_depth > 0)
        return;
    m_cancel = false;
    if (m_listener)
        m_listener(false);
}
