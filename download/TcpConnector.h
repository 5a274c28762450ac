#pragma once

#include "platform/TcpByteLink.h"

#include <QString>

// The wireless box the TCP/IP port talks to when no address is given, and
// the TCP port it listens on.
inline const QString kSkyletDefaultAddress = QStringLiteral("192.168.100.76");
inline constexpr quint16 kSkyletTcpPort = 29461;

// Where the TCP/IP port's connection really goes. The program connects to the
// box it was given; tests put an instrument on the loopback address instead.
class TcpConnector {
public:
    virtual ~TcpConnector() = default;
    // Starts connecting link to the box at host:port.
    virtual void Connect(TcpByteLink& link, const QString& host, quint16 port) = 0;
};

class DirectTcpConnector final : public TcpConnector {
public:
    void Connect(TcpByteLink& link, const QString& host, quint16 port) override { link.ConnectToHost(host, port); }
};
