/*
 * Depth counter for nested busy scopes: only entering from 0 and leaving to 0 clear the cancel
 * flag and notify; an unmatched Leave is ignored.
 */
#include "platform/Busy.h"

void BusyState::RequestCancel()
{
    if (!IsBusy())
        return;
    m_cancel = true;
    if (m_cancelListener)
        m_cancelListener();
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
