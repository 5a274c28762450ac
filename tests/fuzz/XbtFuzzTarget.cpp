/*
 * Loads the input after its first byte into a scripted port and runs the block-transfer loader
 * that byte picks. A port error counts as a normal end, and what was received may not exceed the
 * input.
 */
#include "tests/fuzz/XbtFuzzTarget.h"

#include "tests/fuzz/ScriptedBytesPort.h"

#include <cstdlib>

int FuzzXbtTransfer(const uint8_t* data, std::size_t size)
{
    static InstantClock clock;
    static ScriptedBytesPort port(clock);
    static NullProgress bar;
    if (size < 1)
        return 0;
    port.Load(data + 1, size - 1);
    try {
        switch (data[0] % 3) {
        case 0:
            port.LoadXbtA(0, &bar);
            break;
        case 1:
            port.LoadXbtB(&bar);
            break;
        default:
            port.LoadXbtC(&bar, [](bool) {});
            break;
        }
    } catch (const PortError&) {
    }
    // Whatever was kept must have come from the input.
    if (port.FReceiveStream.Size() > qint64(size))
        std::abort();
    return 0;
}
