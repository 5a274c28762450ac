#pragma once

#include "platform/LinkClock.h"

#include <QString>
#include <functional>
#include <memory>

// A TCP client connection carrying raw bytes to an instrument. Nothing in it
// blocks longer than the caller asks: the connection is made without waiting,
// reads take only what has arrived, and the waits are bounded, so a port can
// wait in short slices and keep its window alive between them.
//
// Small writes leave at once (no Nagle delay): the instrument protocols send
// single bytes and wait for the answer.
//
// What has arrived and was not read yet is held up to kMaxBufferedBytes; the
// rest waits in the peer (TCP holds it back), however long the caller does not
// read, for instance while a message box is open.
class TcpByteLink final : public LinkWaiter {
public:
    // Far above the largest frame any instrument sends at once (64 KiB).
    static constexpr qint64 kMaxBufferedBytes = 1024 * 1024;

    enum class Event { Connected, Disconnected, Error };
    using Listener = std::function<void(Event)>;

    TcpByteLink();
    ~TcpByteLink() override;
    TcpByteLink(const TcpByteLink&) = delete;
    TcpByteLink& operator=(const TcpByteLink&) = delete;

    // Notifications of connection, disconnection and errors; they come from
    // inside the link's calls and never as exceptions.
    void SetListener(Listener listener);

    // Starts a connection (dropping any earlier one). host is an address, or
    // a name that is looked up first. The outcome is notified by this call or
    // by a later WaitForEvent.
    void ConnectToHost(const QString& host, quint16 port);
    // Drops the connection or the attempt; Disconnected is notified when a
    // connection was up.
    void Close();

    bool IsConnected() const;
    bool IsConnecting() const;
    // Bytes that can be read now; picks up what the system has received.
    qint64 ReceivedCount();
    // Up to max bytes of what has arrived; never waits.
    qint64 Read(void* data, qint64 max);
    // Sends all len bytes before it returns; len, or -1 when not connected or
    // the bytes could not leave.
    qint64 Write(const void* data, qint64 len);

    // Waits up to ms for more received bytes than there are now (or for the
    // end of a connection or an attempt); true when something came.
    bool WaitForEvent(int ms) override;

    QString PeerAddress() const;
    quint16 PeerPort() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
