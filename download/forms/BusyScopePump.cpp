/*
 * The rate-limited callback pumps the attached busy scope, or nothing while none is attached.
 */
#include "download/forms/BusyScopePump.h"

#include "platform/forms/BusyScope.h"

BusyScopePump::BusyScopePump(int intervalMs)
    : m_limited(
          [this] {
              if (m_scope)
                  m_scope->Pump();
          },
          intervalMs)
{
}
