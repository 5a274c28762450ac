#pragma once

#include "download/TPortUSB.h"
#include "tests/support/FakeD2xx.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/ScriptedPump.h"
#include "tests/support/VirtualClock.h"
#include "tests/support/sims/WireTime.h"
#include "tests/support/sims/XbtSims.h"

#include <memory>

// A USB port over the fake device, with a scripted user and pump, all on one
// virtual clock.
struct UsbLinkRig {
    explicit UsbLinkRig(SimInstrument* instrument = nullptr, int instrumentBaud = 9600)
        : pump(clock), device(std::make_shared<FakeD2xx>(clock, instrument, instrumentBaud)),
          port(LinkServices{&ui, &clock, &pump}, device)
    {
    }
    int Open(int baud = 9600) { return port.Open(PortKindUsb, baud, QString(), false, QString(), 0); }
    // Opens and starts the call log and the pump's times afresh.
    bool OpenQuietly(int baud = 9600)
    {
        const bool opened = Open(baud) == PortKindUsb;
        device->ClearCalls();
        pump.Restart();
        return opened;
    }

    VirtualClock clock;
    ScriptedInteraction ui;
    ScriptedPump pump;
    std::shared_ptr<FakeD2xx> device;
    TPortUSB port;
};

enum class XbtFraming { A, B, C };

// A whole block transfer of the dump through the fake USB device at one rate,
// timed on the virtual clock against the time its bytes take on the line.
struct XbtUsbTiming {
    bool intact = false;  // the dump arrived whole and unchanged
    double virtualMs = 0;
    double wireMs = 0;
    double Ratio() const { return wireMs > 0 ? virtualMs / wireMs : 0; }
};

inline XbtUsbTiming TimeXbtOverUsb(XbtFraming framing, const QByteArray& dump, int baud)
{
    std::unique_ptr<SimInstrument> sim;
    if (framing == XbtFraming::C)
        sim = std::make_unique<XbtCSim>(dump);
    else
        sim = std::make_unique<XbtSenderSim>(dump, framing == XbtFraming::B);
    UsbLinkRig rig(sim.get(), baud);
    XbtUsbTiming timing;
    if (!rig.OpenQuietly(baud))
        return timing;
    rig.device->SetLogging(false);
    const qint64 start = rig.clock.NowMs();
    switch (framing) {
    case XbtFraming::A:
        rig.port.LoadXbtA(int(dump.size()), nullptr);
        break;
    case XbtFraming::B:
        rig.port.LoadXbtB(nullptr);
        break;
    case XbtFraming::C:
        rig.port.LoadXbtC(nullptr);
        break;
    }
    timing.virtualMs = double(rig.clock.NowMs() - start);
    timing.wireMs = WireTime(baud).Bytes(sim->BytesReceived() + sim->BytesSent()).Ms();
    timing.intact = rig.port.FReceiveStream.Bytes() == dump;
    return timing;
}
