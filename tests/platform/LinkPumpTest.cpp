/*
 * Checks that RateLimitedPump passes on only the first of 1000 quick calls, then exactly one more
 * once its 30 ms interval has passed.
 */
#include "platform/LinkPump.h"

#include <QThread>
#include <gtest/gtest.h>

TEST(RateLimitedPumpTest, PassesOnOnePumpPerInterval)
{
    int pumps = 0;
    RateLimitedPump pump([&] { ++pumps; }, 30);
    for (int i = 0; i < 1000; ++i)
        pump.Pump();
    EXPECT_EQ(pumps, 1);
    QThread::msleep(40);
    pump.Pump();
    pump.Pump();
    EXPECT_EQ(pumps, 2);
}
