#pragma once

#include "download/TcpConnector.h"

#include <QString>
#include <vector>

// Where a port would have connected: it records the box's address and TCP
// port, and either connects to a loopback instrument instead or (with no
// loopback port) opens no socket at all, so the attempt never succeeds.
class RecordingTcpConnector final : public TcpConnector {
public:
    struct Call {
        QString host;
        quint16 port;
    };

    explicit RecordingTcpConnector(quint16 loopbackPort = 0) : m_loopbackPort(loopbackPort) {}

    void Connect(TcpByteLink& link, const QString& host, quint16 port) override
    {
        m_calls.push_back({host, port});
        if (m_loopbackPort != 0)
            link.ConnectToHost(QStringLiteral("127.0.0.1"), m_loopbackPort);
    }
    const std::vector<Call>& Calls() const { return m_calls; }

private:
    quint16 m_loopbackPort;
    std::vector<Call> m_calls;
};
