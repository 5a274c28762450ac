#include "platform/FtdiD2xx.h"
#include "tests/platform/FakeFtdi.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

class FtdiD2xxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // FakeFtdi() is one static object for the whole program, so without this assignment state
        // from an earlier test would leak in.
        FakeFtdi() = FakeFtdiState();
        ASSERT_EQ(driver.OpenFirst(handle), D2xxStatus::Ok);
    }
    QByteArray ReadNow(int count)
    {
        // Read reports how many bytes it delivered; left(read) drops the unfilled tail.
        QByteArray bytes(count, '\0');
        int read = 0;
        EXPECT_EQ(driver.Read(handle, reinterpret_cast<uint8_t*>(bytes.data()), count, read), D2xxStatus::Ok);
        return bytes.left(read);
    }
    int Queue()
    {
        int rx = -1;
        EXPECT_EQ(driver.GetQueueStatus(handle, rx), D2xxStatus::Ok);
        return rx;
    }

    FtdiD2xx driver;
    D2xxHandle handle = kNoD2xxHandle;
};

}  // namespace

TEST_F(FtdiD2xxTest, NoByteIsLostBetweenQueueQueryAndRead)
{
    FakeFtdi().chip = "0123456789";
    EXPECT_EQ(Queue(), 10);
    // Querying the queue cost one USB read, which moved all ten chip bytes into the host buffer.
    EXPECT_EQ(FakeFtdi().readTransfers, 1);
    FakeFtdi().chip += "abcde";
    // The host buffer still holds bytes: no USB transfer for the query.
    EXPECT_EQ(Queue(), 10);
    EXPECT_EQ(ReadNow(3), QByteArray("012"));
    // Three of the ten host bytes are read and seven remain; the five new chip bytes are not
    // counted while the host buffer is non-empty.
    EXPECT_EQ(Queue(), 7);
    EXPECT_EQ(FakeFtdi().readTransfers, 1);

    driver.SetTimeouts(handle, 100, 500);
    // The 12-byte read takes the 7 host bytes, then fetches the 5 still on the chip within the 100
    // ms read time-out.
    EXPECT_EQ(ReadNow(12), QByteArray("3456789abcde"));
    EXPECT_EQ(Queue(), 0);
}

TEST_F(FtdiD2xxTest, ReadsKeepTheirDeadline)
{
    const struct {
        int timeoutMs;
        QByteArray chip;
        int count;
        QByteArray expected;
    } cases[] = {{80, "", 4, ""}, {80, "ab", 4, "ab"}, {0, "", 1, ""}, {500, "wxyz", 4, "wxyz"}};
    for (const auto& c : cases) {
        FakeFtdi().chip = c.chip;
        driver.SetTimeouts(handle, c.timeoutMs, 500);
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(ReadNow(c.count), c.expected);
        const qint64 took = timer.elapsed();
        // A short read must wait out the whole time-out, and every read must end within 300 ms of
        // it; with a 0 ms time-out the lower bound is trivially met.
        if (c.expected.size() < c.count) {
            EXPECT_GE(took, c.timeoutMs);
        }
        EXPECT_LT(took, c.timeoutMs + 300);
    }
}

TEST_F(FtdiD2xxTest, PurgeClearsTheHostBufferToo)
{
    FakeFtdi().chip = "old";
    // Three bytes now sit in the host buffer while the chip is refilled with five.
    EXPECT_EQ(Queue(), 3);
    FakeFtdi().chip = "older";
    ASSERT_EQ(driver.Purge(handle, D2xx::PurgeRx), D2xxStatus::Ok);
    EXPECT_EQ(FakeFtdi().rxFlushes, 1);
    EXPECT_EQ(Queue(), 0);
    FakeFtdi().chip = "new";
    EXPECT_EQ(ReadNow(3), QByteArray("new"));
}

TEST_F(FtdiD2xxTest, SettingsPassThrough)
{
    for (const int baud : {273000, 9600})
        driver.SetBaudRate(handle, baud);
    EXPECT_EQ(FakeFtdi().bauds, std::vector<int>({273000, 9600}));
    for (const int ms : {0, 2, 255})
        driver.SetLatencyTimer(handle, uint8_t(ms));
    // Latency 0 reaches the library as 1, so the driver sends 1 rather than 0; 2 and 255 pass
    // unchanged.
    EXPECT_EQ(FakeFtdi().latencies, std::vector<int>({1, 2, 255}));

    uint32_t version = 0;
    ASSERT_EQ(driver.GetLibraryVersion(version), D2xxStatus::Ok);
    // Library 1.5.0 packs as (1 << 16) | (5 << 8) | 0 = 0x00010500; libusb 1.0.26 packs the same
    // way to 0x0001001a.
    EXPECT_EQ(version, 0x00010500u);
    ASSERT_EQ(driver.GetDriverVersion(handle, version), D2xxStatus::Ok);
    EXPECT_EQ(version, 0x0001001au);
    int rx = 0;
    int tx = -1;
    driver.GetStatus(handle, rx, tx);
    EXPECT_EQ(tx, 0);
    int written = 0;
    ASSERT_EQ(driver.Write(handle, reinterpret_cast<const uint8_t*>("@"), 1, written), D2xxStatus::Ok);
    EXPECT_EQ(FakeFtdi().written, QByteArray("@"));
}

TEST_F(FtdiD2xxTest, DeviceThatDisappearsCountsAsClosed)
{
    FakeFtdi().gone = true;
    int rx = 0;
    EXPECT_EQ(driver.GetQueueStatus(handle, rx), D2xxStatus::DeviceNotOpened);
    // The first failing call reports the device as not opened and closes the handle, so the same
    // handle is invalid after that.
    EXPECT_EQ(driver.GetQueueStatus(handle, rx), D2xxStatus::InvalidHandle);
    EXPECT_FALSE(driver.WaitForReceive(handle, 1, 10));

    FakeFtdi() = FakeFtdiState();
    FakeFtdi().devices = 0;
    int count = -1;
    ASSERT_EQ(driver.CountDevices(count), D2xxStatus::Ok);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(driver.OpenFirst(handle), D2xxStatus::DeviceNotFound);
    FakeFtdi().devices = 1;
    EXPECT_EQ(driver.OpenFirst(handle), D2xxStatus::Ok);
}
