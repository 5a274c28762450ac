#pragma once

#include <QByteArray>
#include <vector>

// What the stand-in libftdi of the ftdi backend's tests holds: the chip's
// receive buffer, what was sent to it, and what it was asked.
struct FakeFtdiState {
    int devices = 1;
    bool gone = false;
    QByteArray chip;
    QByteArray written;
    int readTransfers = 0;
    int rxFlushes = 0;
    std::vector<int> bauds;
    std::vector<int> latencies;
};

// Reset before each test.
FakeFtdiState& FakeFtdi();
