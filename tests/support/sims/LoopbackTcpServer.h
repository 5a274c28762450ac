#pragma once

#include "tests/support/sims/SimSession.h"

#include <atomic>
#include <thread>

// A simulated instrument behind a TCP listener on 127.0.0.1 (an ephemeral
// port unless one is named), served on its own thread. It takes one connection at a time, and the
// next one after the first has ended, all with the same sim.
class LoopbackTcpServer {
public:
    explicit LoopbackTcpServer(SimInstrument& sim, SimLinkOptions options = {}, quint16 port = 0);
    ~LoopbackTcpServer();
    LoopbackTcpServer(const LoopbackTcpServer&) = delete;
    LoopbackTcpServer& operator=(const LoopbackTcpServer&) = delete;

    quint16 Port() const { return m_port; }
    // Connections accepted so far.
    int Connections() const { return m_connections; }
    // Ends the current connection from the instrument's side.
    void Drop() { m_control.drop = true; }

    // A loopback port where nothing listens: a connection to it is refused.
    static quint16 RefusingPort();

private:
    void Serve();

    SimInstrument& m_sim;
    SimLinkOptions m_options;
    int m_listenFd = -1;
    quint16 m_port = 0;
    std::atomic<int> m_connections{0};
    std::atomic<int> m_connectionFd{-1};
    SimSessionControl m_control;
    std::thread m_thread;
};
