#pragma once

#include "download/TPortIP.h"
#include "tests/support/LoopbackVirtualClock.h"
#include "tests/support/RaisedPortError.h"
#include "tests/support/RecordingTcpConnector.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/ScriptedPump.h"
#include "tests/support/sims/LoopbackTcpServer.h"

#include <QCoreApplication>
#include <functional>
#include <memory>

// A TCP/IP port whose connection goes to a loopback instrument (or nowhere),
// with a scripted user and pump on the given clock.
struct TcpPortRig {
    static inline const QString kAsk = QStringLiteral("Connect Skylet on KYTRAL/TAVIK \nthen press < OK > button");

    TcpPortRig(LinkClock& clock, quint16 loopbackPort) : pump(clock)
    {
        auto recorder = std::make_unique<RecordingTcpConnector>(loopbackPort);
        connector = recorder.get();
        port = std::make_unique<TPortIP>(LinkServices{&ui, &clock, &pump}, std::move(recorder));
    }
    int Open(int kind = PortKindSkylet, const QString& address = QString())
    {
        ui.Expect(kAsk, IdOk);
        return port->Open(kind, 0, address, false, QString(), 0);
    }

    ScriptedInteraction ui;
    ScriptedPump pump;
    RecordingTcpConnector* connector = nullptr;
    std::unique_ptr<TPortIP> port;
};

// A loopback instrument and a TCP/IP port opened on it, in loopback virtual time.
struct LoopbackPortBench {
    explicit LoopbackPortBench(SimInstrument& sim, SimLinkOptions options = {})
        : server(sim, options), rig(clock, server.Port())
    {
        opened = rig.Open();
    }
    LoopbackVirtualClock clock;
    LoopbackTcpServer server;
    TcpPortRig rig;
    int opened = 0;
};

// A loopback instrument and a TCP/IP port opened on it in real time, whose
// pump runs the given action (by default the event queue) at most every few
// milliseconds, as the window's does.
struct RealTimeLoopbackPort {
    explicit RealTimeLoopbackPort(SimInstrument& sim, SimLinkOptions options = {},
                                  std::function<void()> pumpAction = [] { QCoreApplication::processEvents(); })
        : server(sim, options), pump(std::move(pumpAction)),
          port(LinkServices{&ui, &SteadyLinkClock::Instance(), &pump},
               std::make_unique<RecordingTcpConnector>(server.Port()))
    {
        ui.Expect(TcpPortRig::kAsk, IdOk);
        opened = port.Open(PortKindSkylet, 0, QString(), false, QString(), 0) == PortKindSkylet;
    }
    LoopbackTcpServer server;
    ScriptedInteraction ui;
    RateLimitedPump pump;
    TPortIP port;
    bool opened = false;
};
