/*
 * Checks that TerminationRequests turns SIGTERM into a call of its callback from the Qt event
 * loop, not from inside the signal handler, and that it keeps doing so for later signals while it
 * exists.
 */
#include "platform/TerminationRequests.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <csignal>
#include <gtest/gtest.h>

TEST(TerminationRequests, ASigtermReachesTheEventLoopInsteadOfEndingTheProcess)
{
    int requests = 0;
    {
        TerminationRequests termination([&] { ++requests; });
        ASSERT_EQ(::raise(SIGTERM), 0);
        EXPECT_EQ(requests, 0) << "not inside the signal handler";
        QDeadlineTimer deadline(5000);
        while (requests == 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(requests, 1);
        ::raise(SIGTERM);
        ::raise(SIGTERM);
        deadline = QDeadlineTimer(5000);
        while (requests < 2 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_GE(requests, 2);
    }
    // Afterwards the signal is as it was: ignored here, so the test lives on.
    std::signal(SIGTERM, SIG_IGN);
    ::raise(SIGTERM);
    std::signal(SIGTERM, SIG_DFL);
}
