#include "platform/TcpByteLink.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QTcpSocket>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The longest a write may wait for a peer that does not take its bytes.
constexpr int kWriteWaitMs = 5000;

std::optional<QHostAddress> Resolve(const QString& host)
{
    QHostAddress address;
    if (address.setAddress(host))
        return address;
    const QHostInfo info = QHostInfo::fromName(host);
    if (info.error() != QHostInfo::NoError || info.addresses().isEmpty())
        return std::nullopt;
    return info.addresses().first();
}

// The socket address of address:port; its length, 0 for an unusable address.
socklen_t SocketAddress(const QHostAddress& address, quint16 port, sockaddr_storage& out)
{
    out = {};
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        auto* in4 = reinterpret_cast<sockaddr_in*>(&out);
        in4->sin_family = AF_INET;
        in4->sin_port = htons(port);
        in4->sin_addr.s_addr = htonl(address.toIPv4Address());
        return sizeof(sockaddr_in);
    }
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&out);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(port);
        const Q_IPV6ADDR raw = address.toIPv6Address();
        std::memcpy(&in6->sin6_addr, raw.c, sizeof raw.c);
        return sizeof(sockaddr_in6);
    }
    return 0;
}

}  // namespace

// The connection is made on a descriptor of our own, because the socket
// class gives up a connection attempt whenever a bounded wait for it ends;
// once connected, the descriptor is handed to the socket class.
struct TcpByteLink::Impl {
    QTcpSocket socket;
    int pendingFd = -1;
    Listener listener;

    void Notify(Event event)
    {
        if (listener)
            listener(event);
    }

    void DropPending()
    {
        if (pendingFd >= 0)
            ::close(pendingFd);
        pendingFd = -1;
    }

    void Adopt(int fd)
    {
        if (!socket.setSocketDescriptor(fd, QAbstractSocket::ConnectedState, QIODevice::ReadWrite)) {
            ::close(fd);
            Notify(Event::Error);
            return;
        }
        socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // The socket class reads whatever arrives whenever events run;
        // unbounded, a peer that floods fills the memory.
        socket.setReadBufferSize(kMaxBufferedBytes);
        Notify(Event::Connected);
    }

    // Ends a pending attempt whose descriptor became writable.
    void FinishConnect()
    {
        int error = 0;
        socklen_t size = sizeof error;
        const int fd = pendingFd;
        pendingFd = -1;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
            ::close(fd);
            Notify(Event::Error);
            return;
        }
        Adopt(fd);
    }
};

TcpByteLink::TcpByteLink() : d(std::make_unique<Impl>())
{
    QObject::connect(&d->socket, &QTcpSocket::disconnected, [this] { d->Notify(Event::Disconnected); });
    QObject::connect(&d->socket, &QTcpSocket::errorOccurred, [this](QAbstractSocket::SocketError error) {
        // A bounded wait that ends without news is reported as an error by
        // the socket class; it is none.
        if (error != QAbstractSocket::SocketTimeoutError)
            d->Notify(Event::Error);
    });
}

TcpByteLink::~TcpByteLink()
{
    d->listener = nullptr;
    d->DropPending();
    d->socket.abort();
}

void TcpByteLink::SetListener(Listener listener)
{
    d->listener = std::move(listener);
}

void TcpByteLink::ConnectToHost(const QString& host, quint16 port)
{
    Close();
    const std::optional<QHostAddress> address = Resolve(host);
    sockaddr_storage target;
    const socklen_t length = address ? SocketAddress(*address, port, target) : 0;
    if (length == 0) {
        d->Notify(Event::Error);
        return;
    }
    const int fd = ::socket(target.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        d->Notify(Event::Error);
        return;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&target), length) == 0) {
        d->Adopt(fd);
    } else if (errno == EINPROGRESS) {
        d->pendingFd = fd;
    } else {
        ::close(fd);
        d->Notify(Event::Error);
    }
}

void TcpByteLink::Close()
{
    d->DropPending();
    if (d->socket.state() != QAbstractSocket::UnconnectedState)
        d->socket.abort();
}

bool TcpByteLink::IsConnected() const
{
    return d->socket.state() == QAbstractSocket::ConnectedState;
}

bool TcpByteLink::IsConnecting() const
{
    return d->pendingFd >= 0;
}

qint64 TcpByteLink::ReceivedCount()
{
    qint64 count = d->socket.bytesAvailable();
    if (count == 0 && IsConnected() && d->socket.waitForReadyRead(0))
        count = d->socket.bytesAvailable();
    return count;
}

qint64 TcpByteLink::Read(void* data, qint64 max)
{
    if (max <= 0)
        return 0;
    return qMax<qint64>(0, d->socket.read(static_cast<char*>(data), max));
}

qint64 TcpByteLink::Write(const void* data, qint64 len)
{
    if (!IsConnected())
        return -1;
    if (d->socket.write(static_cast<const char*>(data), len) != len)
        return -1;
    d->socket.flush();
    while (d->socket.bytesToWrite() > 0) {
        if (!IsConnected() || !d->socket.waitForBytesWritten(kWriteWaitMs))
            return -1;
    }
    return len;
}

bool TcpByteLink::WaitForEvent(int ms)
{
    if (d->pendingFd >= 0) {
        pollfd p{d->pendingFd, POLLOUT, 0};
        if (::poll(&p, 1, ms) <= 0)
            return false;
        d->FinishConnect();
        return true;
    }
    if (IsConnected())
        return d->socket.waitForReadyRead(ms) || !IsConnected();
    // Nothing to wait for: the time still passes, so a caller's loop does not spin.
    if (ms > 0)
        QThread::msleep(ulong(ms));
    return false;
}

QString TcpByteLink::PeerAddress() const
{
    return d->socket.peerAddress().toString();
}

quint16 TcpByteLink::PeerPort() const
{
    return d->socket.peerPort();
}
