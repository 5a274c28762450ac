/*
 * Tests TcpByteLink against local peers: a loopback server running an echo simulation, a refused
 * port, and a thread that floods the link. Watched records every event the link reports. It waits
 * the way a port does, calling WaitForEvent in 10 ms slices until a condition holds or 2 s pass.
 * The tests check which events are reported, that Close silences an attempt and a connection
 * alike, and that a peer sending nonstop is held back while nothing is read.
 */
#include "platform/TcpByteLink.h"
#include "tests/support/ResidentMemory.h"
#include "tests/support/sims/LoopbackTcpServer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Event = TcpByteLink::Event;

// Pairs a link with the events its listener has reported, in the order they came.
struct Watched {
    Watched()
    {
        link.SetListener([this](Event e) { events.push_back(e); });
    }
    // Waits in short slices, as a port does, until the predicate holds.
    bool WaitFor(const std::function<bool()>& done, int ms = 2000)
    {
        QElapsedTimer watch;
        watch.start();
        while (!done()) {
            if (watch.elapsed() > ms)
                return false;
            // Each slice lets the link take in data and report events; the predicate is checked
            // again after it.
            link.WaitForEvent(10);
        }
        return true;
    }
    TcpByteLink link;
    std::vector<Event> events;
};

}  // namespace

TEST(TcpByteLinkTest, NotifiesConnectionAndItsLossNeverTimeouts)
{
    PollEchoSim sim;
    LoopbackTcpServer server(sim);
    Watched w;
    w.link.ConnectToHost(QStringLiteral("127.0.0.1"), server.Port());
    ASSERT_TRUE(w.WaitFor([&] { return w.link.IsConnected(); }));
    EXPECT_EQ(w.events, std::vector<Event>{Event::Connected});
    EXPECT_EQ(w.link.PeerAddress(), "127.0.0.1");

    // An idle connection reports nothing: a 20 ms wait ends with no event, and Connected is still
    // the only one.
    EXPECT_FALSE(w.link.WaitForEvent(20));
    EXPECT_EQ(w.events.size(), 1u);

    const uint8_t poll = 0x40;
    EXPECT_EQ(w.link.Write(&poll, 1), 1);
    // The simulation answers one poll byte with 34 bytes in all, and the first of them is the poll
    // byte itself.
    const qsizetype identified = 1 + 17 + 16;
    ASSERT_TRUE(w.WaitFor([&] { return w.link.ReceivedCount() >= identified; }));
    char answer[64] = {};
    EXPECT_EQ(w.link.Read(answer, sizeof answer), identified);
    EXPECT_EQ(answer[0], 0x40);

    // The server ends the connection from its side; the link must report Disconnected, and after
    // that Write fails with -1.
    server.Drop();
    ASSERT_TRUE(w.WaitFor([&] { return !w.link.IsConnected(); }));
    ASSERT_GE(w.events.size(), 2u);
    EXPECT_NE(std::find(w.events.begin(), w.events.end(), Event::Disconnected), w.events.end());
    EXPECT_EQ(w.link.Write(&poll, 1), -1);
}

TEST(TcpByteLinkTest, RefusedAndUnusableTargetsAreErrors)
{
    // Both a refused loopback port and an empty host must end in exactly one Error event, with the
    // link left neither connected nor connecting.
    for (const QString& host : {QStringLiteral("127.0.0.1"), QString()}) {
        SCOPED_TRACE(host.toStdString());
        Watched w;
        w.link.ConnectToHost(host, LoopbackTcpServer::RefusingPort());
        EXPECT_TRUE(w.WaitFor([&] { return !w.events.empty(); }));
        EXPECT_EQ(w.events, std::vector<Event>{Event::Error});
        EXPECT_FALSE(w.link.IsConnected());
        EXPECT_FALSE(w.link.IsConnecting());
    }
}

TEST(TcpByteLinkTest, CloseDropsAnAttemptAndAConnection)
{
    PollEchoSim sim;
    LoopbackTcpServer server(sim);
    Watched w;
    w.link.ConnectToHost(QStringLiteral("127.0.0.1"), server.Port());
    // Close comes straight after ConnectToHost, before the attempt can finish.
    w.link.Close();
    EXPECT_FALSE(w.link.IsConnecting());
    EXPECT_FALSE(w.link.IsConnected());
    EXPECT_EQ(w.link.ReceivedCount(), 0);
    QElapsedTimer watch;
    watch.start();
    // With nothing pending, WaitForEvent must use up its whole 30 ms and report nothing; the check
    // for 25 ms allows for timer slack.
    EXPECT_FALSE(w.link.WaitForEvent(30));
    EXPECT_GE(watch.elapsed(), 25);
}

namespace {

// A peer on 127.0.0.1 that sends as fast as the link takes, until the link
// goes; it counts what the system took from it.
class FloodingPeer {
public:
    // The address is zeroed, so the port is 0 and the system picks a free loopback port, which
    // getsockname then reads back.
    FloodingPeer()
    {
        m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(::listen(m_listenFd, 1), 0);
        ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Flood(); });
    }
    // The listener is shut before join, so a Flood still waiting in accept can return.
    ~FloodingPeer()
    {
        ::shutdown(m_listenFd, SHUT_RDWR);
        m_thread.join();
        ::close(m_listenFd);
    }
    quint16 Port() const { return m_port; }
    qint64 Sent() const { return m_sent; }

private:
    // Accepts one connection and sends 64 KiB chunks until send fails. MSG_NOSIGNAL makes a closed
    // link an error return instead of a SIGPIPE that would end the test process.
    void Flood()
    {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return;
        const std::vector<char> chunk(64 * 1024, '\x55');
        for (;;) {
            const ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
            if (n <= 0)
                break;
            m_sent += n;
        }
        ::close(fd);
    }

    int m_listenFd = -1;
    quint16 m_port = 0;
    // Atomic because Flood adds to it on its own thread while the test reads Sent.
    std::atomic<qint64> m_sent{0};
    std::thread m_thread;
};

}  // namespace

// While a message box is open the caller reads nothing, but events run: what
// the peer floods stays in the peer.
TEST(TcpByteLinkTest, AFloodingPeerIsHeldBackWhileNothingIsRead)
{
    FloodingPeer peer;
    Watched w;
    w.link.ConnectToHost(QStringLiteral("127.0.0.1"), peer.Port());
    ASSERT_TRUE(w.WaitFor([&] { return w.link.IsConnected(); }));
    const qint64 before = ResidentBytes();

    // This local loop stands in for a modal message box: events run for 1.5 s and nobody reads.
    QEventLoop box;
    QTimer::singleShot(1500, &box, &QEventLoop::quit);
    box.exec();

    // Beyond the link's own bound, only what the system's socket buffers hold.
    constexpr qint64 kBound = 64 * 1024 * 1024;
    EXPECT_LE(w.link.ReceivedCount(), TcpByteLink::kMaxBufferedBytes);
    EXPECT_LT(peer.Sent(), kBound) << "the peer was not held back";
    EXPECT_LT(ResidentBytes() - before, kBound);

    // Reading takes the flood up again.
    std::vector<char> bytes(TcpByteLink::kMaxBufferedBytes);
    qint64 read = 0;
    ASSERT_TRUE(w.WaitFor([&] {
        read += w.link.Read(bytes.data(), qint64(bytes.size()));
        // Reading more than four buffers' worth shows that the peer is sending again after being
        // held back.
        return read > 4 * TcpByteLink::kMaxBufferedBytes;
    }));
    w.link.Close();
    EXPECT_FALSE(w.link.IsConnected());
}
