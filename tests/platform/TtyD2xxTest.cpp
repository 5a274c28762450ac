/*
 * Tests TtyD2xx, which answers the D2xx driver calls with a terminal device, on a pseudo-terminal.
 * TtyRig opens the master side and builds the driver on the slave path, and the test reads and
 * writes the master as the instrument would. Line settings are checked through stty and
 * GetTtyBaudRate, and data through queue status, reads, purges and writes. MakeD2xxDriver must
 * pick this backend for a tty: setting with a path and not for the other settings tried.
 */
#include "platform/TtyD2xx.h"
#include "platform/TtyLineSpeed.h"
#include "tests/support/sims/PtyLink.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The backend opened on the slave side of a fresh pseudo-terminal; the test
// plays the instrument on the master side.
struct TtyRig {
    // The declaration order matters: slavePath comes before master, so OpenRawMaster fills it in
    // before driver is built on it.
    TtyRig() : master(PtyLink::OpenRawMaster(slavePath)), driver(slavePath) {}
    ~TtyRig()
    {
        if (master >= 0)
            ::close(master);
    }
    // On failure this ASSERT ends only this helper, not the test that called it.
    void FromInstrument(const QByteArray& bytes) { ASSERT_EQ(::write(master, bytes.constData(), bytes.size()), bytes.size()); }

    QString slavePath;
    int master;
    TtyD2xx driver;
    D2xxHandle handle = kNoD2xxHandle;
};

// Runs stty -a on the device, waits at most 5 s and returns its report.
QString SttyOf(const QString& path)
{
    QProcess stty;
    stty.start(QStringLiteral("stty"), {QStringLiteral("-a"), QStringLiteral("-F"), path});
    stty.waitForFinished(5000);
    return QString::fromLocal8Bit(stty.readAllStandardOutput());
}

}  // namespace

TEST(TtyD2xxTest, OpensTheDeviceRaw8N1)
{
    TtyRig rig;
    ASSERT_GE(rig.master, 0);
    int count = 0;
    ASSERT_EQ(rig.driver.CountDevices(count), D2xxStatus::Ok);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(rig.driver.OpenFirst(rig.handle), D2xxStatus::Ok);
    ASSERT_EQ(rig.driver.SetBaudRate(rig.handle, 9600), D2xxStatus::Ok);
    ASSERT_EQ(rig.driver.SetDataCharacteristics(rig.handle, D2xx::WordLength8, D2xx::StopBits1, D2xx::ParityNone),
              D2xxStatus::Ok);

    // Splitting on blanks and semicolons makes each flag a whole word, so "-echo" cannot be
    // matched inside a longer flag such as "-echoe".
    const QStringList words = SttyOf(rig.slavePath).split(QRegularExpression(QStringLiteral("[\\s;]+")));
    for (const char* word : {"cs8", "-parenb", "-cstopb", "-icanon", "-echo", "-opost", "-isig"})
        EXPECT_TRUE(words.contains(QString::fromLatin1(word))) << word;
    EXPECT_TRUE(SttyOf(rig.slavePath).contains(QStringLiteral("speed 9600 baud")));

    // Modem lines do not exist on a pseudo-terminal; that is no failure of the link.
    EXPECT_EQ(rig.driver.SetDtr(rig.handle, true), D2xxStatus::NotSupported);
    // While the device is held, a second OpenFirst must fail.
    EXPECT_EQ(rig.driver.OpenFirst(rig.handle), D2xxStatus::DeviceNotOpened) << "one user at a time";
}

TEST(TtyD2xxTest, AnyRateThroughTheKernelsOwnSetting)
{
    TtyRig rig;
    ASSERT_EQ(rig.driver.OpenFirst(rig.handle), D2xxStatus::Ok);
    // The first rate is not one of the classic fixed rates, so it must be set through the kernel's
    // own arbitrary-rate setting and read back exactly.
    for (const int baud : {273000, 19200, 115200}) {
        ASSERT_EQ(rig.driver.SetBaudRate(rig.handle, baud), D2xxStatus::Ok);
        int in = 0;
        int out = 0;
        ASSERT_TRUE(GetTtyBaudRate(rig.driver.Descriptor(), in, out));
        EXPECT_EQ(in, baud);
        EXPECT_EQ(out, baud);
    }
    EXPECT_EQ(rig.driver.SetBaudRate(rig.handle, 0), D2xxStatus::InvalidParameter);
}

TEST(TtyD2xxTest, QueueReadsAndPurge)
{
    TtyRig rig;
    ASSERT_EQ(rig.driver.OpenFirst(rig.handle), D2xxStatus::Ok);
    rig.FromInstrument("hello");
    // Waits up to 2 s until all five bytes are queued, so that the count is exact.
    ASSERT_TRUE(rig.driver.WaitForReceive(rig.handle, 5, 2000));
    int rx = 0;
    ASSERT_EQ(rig.driver.GetQueueStatus(rig.handle, rx), D2xxStatus::Ok);
    EXPECT_EQ(rx, 5);

    uint8_t buf[8] = {};
    int read = 0;
    rig.driver.SetTimeouts(rig.handle, 50, 500);
    // Asking for 2 bytes returns just "he", though five are queued.
    ASSERT_EQ(rig.driver.Read(rig.handle, buf, 2, read), D2xxStatus::Ok);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(buf), read), QByteArray("he"));

    ASSERT_EQ(rig.driver.Purge(rig.handle, D2xx::PurgeRx), D2xxStatus::Ok);
    rig.driver.GetQueueStatus(rig.handle, rx);
    EXPECT_EQ(rx, 0);
    // A read with nothing there ends at its time-out with nothing.
    ASSERT_EQ(rig.driver.Read(rig.handle, buf, 4, read), D2xxStatus::Ok);
    EXPECT_EQ(read, 0);

    int written = 0;
    ASSERT_EQ(rig.driver.Write(rig.handle, reinterpret_cast<const uint8_t*>("@"), 1, written), D2xxStatus::Ok);
    char echo = 0;
    // Polls the master up to 200 times, 5 ms apart, about 1 s in all, for the byte the driver
    // wrote.
    for (int i = 0; i < 200 && ::read(rig.master, &echo, 1) != 1; ++i)
        ::usleep(5000);
    EXPECT_EQ(echo, '@');

    ASSERT_EQ(rig.driver.Close(rig.handle), D2xxStatus::Ok);
    // After Close the handle is rejected.
    EXPECT_EQ(rig.driver.GetQueueStatus(rig.handle, rx), D2xxStatus::InvalidHandle);
}

TEST(TtyD2xxTest, MissingDeviceIsNotListed)
{
    // A path that does not exist counts as no device and still returns Ok; opening then fails and
    // leaves the handle unset.
    TtyD2xx driver(QStringLiteral("/nonexistent/ttyVORLEX0"));
    int count = -1;
    ASSERT_EQ(driver.CountDevices(count), D2xxStatus::Ok);
    EXPECT_EQ(count, 0);
    D2xxHandle handle = kNoD2xxHandle;
    EXPECT_EQ(driver.OpenFirst(handle), D2xxStatus::DeviceNotOpened);
    EXPECT_EQ(handle, kNoD2xxHandle);
}

TEST(D2xxDriverTest, SettingChoosesTheBackend)
{
    EXPECT_NE(dynamic_cast<TtyD2xx*>(MakeD2xxDriver(QStringLiteral("tty:/dev/ttyUSB0")).get()), nullptr);
    for (const char* setting : {"libftdi", "", "tty:", "serial"})
        EXPECT_EQ(dynamic_cast<TtyD2xx*>(MakeD2xxDriver(QString::fromLatin1(setting)).get()), nullptr) << setting;
}
