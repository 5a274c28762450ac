#include "download/TPortIP.h"
#include "download/forms/BusyScopePump.h"
#include "platform/Busy.h"
#include "platform/forms/BusyScope.h"
#include "tests/support/RecordingTcpConnector.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/sims/LoopbackTcpServer.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

// The window's Cancel button reaches a port that waits for a byte: the wait
// pumps the running command's busy scope, the click closes the port, and the
// read ends with its error instead of waiting out its five minutes.
TEST(BusyScopePumpTest, CancelButtonEndsAWaitingRead)
{
    PollEchoSim sim;
    LoopbackTcpServer server(sim);
    ScriptedInteraction ui;
    BusyScopePump pump;
    TPortIP port(LinkServices{&ui, &SteadyLinkClock::Instance(), &pump},
                 std::make_unique<RecordingTcpConnector>(server.Port()));
    ui.Expect(QStringLiteral("Connect Skylet"), IdOk);
    ASSERT_EQ(port.Open(PortKindSkylet, 0, QString(), false, QString(), 0), PortKindSkylet);

    QPushButton cancel(QStringLiteral("Cancel"));
    QObject::connect(&cancel, &QPushButton::clicked, [&] { port.Close(); });
    BusyState state;
    BusyScope scope(state, nullptr, &cancel);
    pump.Attach(&scope);
    QTimer::singleShot(50, &cancel, [&] { cancel.click(); });

    QElapsedTimer watch;
    watch.start();
    QString text;
    try {
        port.GetChar();
    } catch (const PortError& e) {
        text = e.Text();
    }
    EXPECT_EQ(text, QStringLiteral("Port err. get IP"));
    EXPECT_LT(watch.elapsed(), 1000);
    EXPECT_TRUE(state.CancelRequested());
    pump.Detach(&scope);
}
