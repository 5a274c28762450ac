#pragma once

#include "platform/Interaction.h"
#include "platform/LinkClock.h"
#include "platform/LinkPump.h"

// What a link port is given instead of reaching for globals: the boxes it
// shows, the clock of its time-outs and pauses, and the pump it calls while it
// waits. Ports never touch the cursor; the command running them owns it.
struct LinkServices {
    Interaction* ui = &SilentInteraction::Instance();
    LinkClock* clock = &SteadyLinkClock::Instance();
    LinkPump* pump = &NullLinkPump::Instance();
};
