#pragma once

#include "tests/support/sims/SimInstrument.h"

#include <atomic>

// How a simulated instrument's line behaves, and what goes wrong on it.
struct SimLinkOptions {
    // Paces both directions at this serial rate (10 bits a byte); 0 sends at once.
    int baud = 0;
    // Ends the connection once this many bytes have gone out.
    qint64 closeAfterBytes = -1;
    // Sends nothing more once this many bytes have gone out (the link stays up).
    qint64 stallAfterBytes = -1;
    // Sends the first half of this frame (0 the first) and ends the connection.
    int cutFrame = -1;
};

// Asked from another thread: end the session, or drop its connection.
struct SimSessionControl {
    std::atomic<bool> stop{false};
    std::atomic<bool> drop{false};
};

// Microseconds of the monotonic clock, the time scale of a live session.
qint64 SimNowUs();

// Runs sim over a pair of descriptors until the host closes its side, a
// fault ends the connection, or the control asks it to end. The descriptors
// stay open.
void RunSimSession(SimInstrument& sim, int inFd, int outFd, const SimLinkOptions& options,
                   SimSessionControl& control);
