#include "platform/TcpByteLink.h"
#include "tests/support/sims/LoopbackTcpServer.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Event = TcpByteLink::Event;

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

    EXPECT_FALSE(w.link.WaitForEvent(20));
    EXPECT_EQ(w.events.size(), 1u);

    const uint8_t poll = 0x40;
    EXPECT_EQ(w.link.Write(&poll, 1), 1);
    const qsizetype identified = 1 + 17 + 16;
    ASSERT_TRUE(w.WaitFor([&] { return w.link.ReceivedCount() >= identified; }));
    char answer[64] = {};
    EXPECT_EQ(w.link.Read(answer, sizeof answer), identified);
    EXPECT_EQ(answer[0], 0x40);

    server.Drop();
    ASSERT_TRUE(w.WaitFor([&] { return !w.link.IsConnected(); }));
    ASSERT_GE(w.events.size(), 2u);
    EXPECT_NE(std::find(w.events.begin(), w.events.end(), Event::Disconnected), w.events.end());
    EXPECT_EQ(w.link.Write(&poll, 1), -1);
}

TEST(TcpByteLinkTest, RefusedAndUnusableTargetsAreErrors)
{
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
    w.link.Close();
    EXPECT_FALSE(w.link.IsConnecting());
    EXPECT_FALSE(w.link.IsConnected());
    EXPECT_EQ(w.link.ReceivedCount(), 0);
    QElapsedTimer watch;
    watch.start();
    EXPECT_FALSE(w.link.WaitForEvent(30));
    EXPECT_GE(watch.elapsed(), 25);
}
