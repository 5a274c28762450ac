#include "download/TKytralK4SequoraII.h"
#include "download/TPortIP.h"

#include "tests/support/LoopbackVirtualClock.h"
#include "tests/support/RecordingTcpConnector.h"
#include "tests/support/SequoraEncoder.h"
#include "tests/support/UsbLinkRig.h"
#include "tests/support/sims/LoopbackTcpServer.h"
#include "tests/support/sims/SequoraSims.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

namespace enc = SequoraEncoder;

constexpr int kBaud = 9600;
const QByteArray kNoise = QByteArray("\x01\x7f\xa5\x02 noise", 10);

// Two files of a survey, each with its sequence file in the folder.
struct Survey {
    Survey()
    {
        QDir(dir.path()).mkpath(QStringLiteral("Kytral"));
        first.name = "LineA";
        second.name = "LineB";
        second.fileNumber = 2;
        WriteSequence(first);
        WriteSequence(second);
    }
    void WriteSequence(const SequoraDataFile& f) const
    {
        QFile out(dir.filePath(QStringLiteral("Kytral/") + QString::fromLatin1(enc::SqxName(f))));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(enc::Sqx(enc::SequenceFor(f)));
    }
    QByteArray Stream(const std::vector<SequoraDataFile>& files) const { return kNoise + enc::K3m(files); }

    QTemporaryDir dir;
    SequoraDataFile first = enc::SampleFile(6);
    SequoraDataFile second = enc::SampleFile(9);
};

// The bytes from the stream's start to the first measurement entry of its
// first file, after the noise.
qint64 FirstMeasureOffset(const SequoraDataFile& file)
{
    return kNoise.size() + 2 + 36 + qint64(file.quads.size()) * 8;
}

// The multi-electrode data set on a port, with the user's answers scripted.
struct SerialRig {
    SerialRig(TPortVirt& port, ScriptedInteraction& ui) : port(port), ui(ui)
    {
        data.SetServices({&ui, nullptr, nullptr});
    }
    void Run(const QString& folder)
    {
        data.Download(port, folder, [this](const QString& text) { status << text; });
    }
    int RowsAfterRefresh()
    {
        data.LoadFromStream();
        return data.RecordCount();
    }
    TPortVirt& port;
    ScriptedInteraction& ui;
    TKytralK4SequoraII data;
    QStringList status;
};

}  // namespace

// Noise and a lone 0xA5 before the start are skipped; two files come whole
// whatever the meter's overrun after 0x13, each converted and offered under
// its number; the data set keeps the second.
TEST(K4SequoraDownload, TwoFilesPacedByTheHost)
{
    for (int overrun : {0, 3}) {
        SCOPED_TRACE(overrun);
        Survey survey;
        SequoraSenderSim sim(survey.Stream({survey.first, survey.second}), kBaud, {overrun, {}, -1});
        UsbLinkRig usb(&sim, kBaud);
        ASSERT_TRUE(usb.OpenQuietly(kBaud));
        SerialRig rig(usb.port, usb.ui);
        usb.ui.Expect(K4SequoraText::SerialPrompt).ExpectSave(std::nullopt).ExpectSave(std::nullopt);
        rig.Run(survey.dir.path());

        ASSERT_EQ(usb.ui.FileDialogsShown().size(), 2u);
        EXPECT_EQ(usb.ui.FileDialogsShown()[0].fileName, QStringLiteral("LineA_1.bin"));
        EXPECT_EQ(usb.ui.FileDialogsShown()[1].fileName, QStringLiteral("LineB_2.bin"));
        EXPECT_EQ(rig.RowsAfterRefresh(), 9);
        EXPECT_FLOAT_EQ(rig.data.Record(8)->Vp, survey.second.measures[8].vp);
        EXPECT_TRUE(sim.Finished());
        // A stop after the header and after every entry of both files.
        const int parts = 2 + 2 * 6 + 2 * 9;
        EXPECT_GE(sim.ReceivedCount(SequoraSenderSim::kXoff), parts);
        EXPECT_EQ(rig.status.first(), K4SequoraText::Synchronisation);
        EXPECT_TRUE(rig.status.contains(QStringLiteral("DataFile # 2 -> LineB -> Quad. -> Meas.")));
        EXPECT_TRUE(usb.ui.AllAnswered());
    }
}

// A file without measurements takes exactly its quadrupole count of bytes,
// and is still converted; the next file stays in step.
TEST(K4SequoraDownload, FileWithoutMeasurementsStaysInStep)
{
    Survey survey;
    SequoraDataFile empty = survey.first;
    empty.measures.clear();
    empty.measureCount = 0;
    SequoraSenderSim sim(survey.Stream({empty, survey.second}), kBaud);
    UsbLinkRig usb(&sim, kBaud);
    ASSERT_TRUE(usb.OpenQuietly(kBaud));
    SerialRig rig(usb.port, usb.ui);
    usb.ui.Expect(K4SequoraText::SerialPrompt).ExpectSave(std::nullopt).ExpectSave(std::nullopt);
    rig.Run(survey.dir.path());
    EXPECT_EQ(usb.ui.FileDialogsShown().size(), 2u);
    EXPECT_EQ(rig.RowsAfterRefresh(), 9);
    EXPECT_FLOAT_EQ(rig.data.Record(0)->Vp, survey.second.measures[0].vp);
    EXPECT_TRUE(usb.ui.AllAnswered());
}

// The meter falls silent after 10 measurements: the file keeps those 10 and
// the user is told the transfer may be incomplete.
TEST(K4SequoraDownload, MeasurementListCutShort)
{
    Survey survey;
    survey.first = enc::SampleFile(14);
    survey.first.name = "LineA";
    survey.WriteSequence(survey.first);
    SequoraSenderSim sim(survey.Stream({survey.first}), kBaud, {0, {}, FirstMeasureOffset(survey.first) + 10 * 18});
    UsbLinkRig usb(&sim, kBaud);
    ASSERT_TRUE(usb.OpenQuietly(kBaud));
    SerialRig rig(usb.port, usb.ui);
    usb.ui.Expect(K4SequoraText::SerialPrompt).ExpectSave(std::nullopt).Expect(K4SequoraText::MaybeIncomplete);
    rig.Run(survey.dir.path());
    EXPECT_EQ(rig.RowsAfterRefresh(), 10);
    EXPECT_TRUE(usb.ui.AllAnswered());
}

// The port closed during the synchronisation, or during the second file's
// quadrupoles (as the download panel's Cancel does): "DOWNLOAD TIMEOUT", no
// hang; the first file stays saved and shown.
TEST(K4SequoraDownload, PortClosedMidway)
{
    struct Row {
        const char* what;
        bool duringSync;
    };
    for (const Row row : {Row{"during the synchronisation", true}, Row{"during the second file", false}}) {
        SCOPED_TRACE(row.what);
        Survey survey;
        const QByteArray stream = survey.Stream({survey.first, survey.second});
        SequoraSenderSim sim(row.duringSync ? kNoise : stream, kBaud);
        UsbLinkRig usb(&sim, kBaud);
        ASSERT_TRUE(usb.OpenQuietly(kBaud));
        SerialRig rig(usb.port, usb.ui);
        const QString saved = survey.dir.filePath(QStringLiteral("first.bin"));
        usb.ui.Expect(K4SequoraText::SerialPrompt);
        if (row.duringSync) {
            usb.pump.At(30000, [&] { usb.port.Close(); });
            usb.ui.Expect(K4SequoraText::DownloadTimeout);
        } else {
            // Within the second file's quadrupoles.
            const qint64 closeAfter = survey.Stream({survey.first}).size() - kNoise.size() + 2 + 36 + 3 * 8;
            usb.pump.AfterBytes(closeAfter, [&] { usb.port.Close(); });
            usb.ui.ExpectSave(saved).Expect(K4SequoraText::DownloadTimeout);
        }
        rig.Run(survey.dir.path());
        EXPECT_FALSE(usb.port.IsOpen());
        EXPECT_EQ(rig.RowsAfterRefresh(), row.duringSync ? 0 : 6);
        EXPECT_EQ(QFile::exists(saved), !row.duringSync);
        EXPECT_TRUE(usb.ui.AllAnswered());
    }
}

TEST(K4SequoraDownload, CancelAtThePromptClosesThePort)
{
    SequoraSenderSim sim(kNoise, kBaud);
    UsbLinkRig usb(&sim, kBaud);
    ASSERT_TRUE(usb.OpenQuietly(kBaud));
    SerialRig rig(usb.port, usb.ui);
    usb.ui.Expect(K4SequoraText::SerialPrompt, IdCancel);
    rig.Run(QString());
    EXPECT_FALSE(usb.port.IsOpen());
    EXPECT_EQ(rig.data.RecordCount(), 0);
    EXPECT_EQ(sim.BytesReceived(), 0);
}

// Between two files the link pauses for 1 s: the meter's 200 ms gap ends the
// transfer over USB, while over the wireless box the host waits for the next
// file; bytes that start no file after such a pause leave a warning.
TEST(K4SequoraDownload, PauseBetweenFiles)
{
    struct Row {
        const char* what;
        bool wireless;
        QByteArray between;  // sent after the pause, instead of the next file
        int files;
        bool warned;
    };
    const Row rows[] = {
        {"USB, pause", false, {}, 1, false},
        {"wireless, pause", true, {}, 2, false},
        {"wireless, pause then stray bytes", true, "zz", 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Survey survey;
        const QByteArray firstFile = survey.Stream({survey.first});
        const QByteArray stream = row.between.isEmpty() ? survey.Stream({survey.first, survey.second})
                                                        : firstFile + row.between;
        SequoraSimFaults faults;
        faults.pauseBefore[firstFile.size()] = 1000000;
        // Over loopback real time passes: the meter starts soon after the connection.
        SequoraSenderSim sim(stream, kBaud, faults, row.wireless ? 50000 : SequoraSenderSim::kStartDelayUs);
        ScriptedInteraction* ui = nullptr;
        std::unique_ptr<UsbLinkRig> usb;
        std::unique_ptr<LoopbackTcpServer> server;
        std::unique_ptr<ScriptedInteraction> tcpUi;
        std::unique_ptr<RateLimitedPump> tcpPump;
        std::unique_ptr<TPortIP> tcpPort;
        TPortVirt* port = nullptr;
        if (row.wireless) {
            server = std::make_unique<LoopbackTcpServer>(sim);
            tcpUi = std::make_unique<ScriptedInteraction>();
            tcpPump = std::make_unique<RateLimitedPump>([] {});
            tcpPort = std::make_unique<TPortIP>(LinkServices{tcpUi.get(), &SteadyLinkClock::Instance(), tcpPump.get()},
                                                std::make_unique<RecordingTcpConnector>(server->Port()));
            tcpUi->Expect(QStringLiteral("Connect Skylet"));
            ASSERT_EQ(tcpPort->Open(PortKindSkylet, kBaud, QString(), false, QString(), 0), PortKindSkylet);
            ui = tcpUi.get();
            port = tcpPort.get();
        } else {
            usb = std::make_unique<UsbLinkRig>(&sim, kBaud);
            ASSERT_TRUE(usb->OpenQuietly(kBaud));
            ui = &usb->ui;
            port = &usb->port;
        }
        SerialRig rig(*port, *ui);
        ui->Expect(K4SequoraText::SerialPrompt);
        for (int i = 0; i < row.files; ++i)
            ui->ExpectSave(std::nullopt);
        if (row.warned)
            ui->Expect(K4SequoraText::MaybeIncomplete);
        rig.Run(survey.dir.path());
        EXPECT_EQ(ui->FileDialogsShown().size(), std::size_t(row.files));
        EXPECT_EQ(rig.RowsAfterRefresh(), row.files == 2 ? 9 : 6);
        EXPECT_TRUE(ui->AllAnswered());
    }
}

// A full file (1500 quadrupoles, 1500 measurements) over the fake bridge at
// 9600 baud: the host's pacing adds little to the time the bytes take on the
// line, both ways, plus the 200 ms of silence that ends the transfer.
TEST(K4SequoraDownloadSpeed, FullFileNearWireTime)
{
    Survey survey;
    survey.first = enc::SampleFile(kK3mMaxEntries, 200);
    survey.first.name = "LineA";
    survey.WriteSequence(survey.first);
    SequoraSenderSim sim(enc::K3m({survey.first}), kBaud);
    UsbLinkRig usb(&sim, kBaud);
    ASSERT_TRUE(usb.OpenQuietly(kBaud));
    usb.device->SetLogging(false);
    SerialRig rig(usb.port, usb.ui);
    usb.ui.Expect(K4SequoraText::SerialPrompt).ExpectSave(std::nullopt);
    rig.Run(survey.dir.path());
    ASSERT_EQ(rig.RowsAfterRefresh(), kK3mMaxEntries);
    const double elapsedMs = double(usb.clock.NowMs()) - double(sim.StartedAtUs()) / 1000.0;
    const double wireMs = WireTime(kBaud).Bytes(sim.BytesReceived() + sim.BytesSent()).Pause(200).Ms();
    std::printf("%.0f ms for %.0f ms on the wire (%.3f)\n", elapsedMs, wireMs, elapsedMs / wireMs);
    EXPECT_LT(elapsedMs, 1.3 * wireMs);
}

// A file without measurements whose quadrupole count promises far more filler
// than the meter sends: the host stops waiting at the first byte that does not
// come, and the transfer ends within a second of the meter falling silent.
TEST(K4SequoraDownload, FillerCutShortEndsTheTransfer)
{
    Survey survey;
    SequoraDataFile empty = survey.first;
    empty.measures.clear();
    empty.measureCount = 0;
    empty.quadCount = 0xFFFF;
    survey.WriteSequence(empty);
    const qint64 header = kNoise.size() + 2 + 36;
    SequoraSenderSim sim(survey.Stream({empty}), kBaud, {0, {}, header + 10});
    UsbLinkRig usb(&sim, kBaud);
    ASSERT_TRUE(usb.OpenQuietly(kBaud));
    SerialRig rig(usb.port, usb.ui);
    usb.ui.Expect(K4SequoraText::SerialPrompt).Expect(K4SequoraText::BadDataFile).ExpectSave(std::nullopt);
    rig.Run(survey.dir.path());
    const double silentForMs = double(usb.clock.NowMs()) - double(sim.StartedAtUs()) / 1000.0 -
                               WireTime(kBaud).Bytes(header + 10).Ms();
    EXPECT_LT(silentForMs, 1000.0);
    EXPECT_TRUE(usb.ui.AllAnswered());
}

// A file claiming more quadrupoles and measurements than the tables hold: the
// extra entries are read and dropped, so the next file comes in step; the
// user is warned once.
TEST(K4SequoraDownload, CountsAboveTheTablesStayInStep)
{
    Survey survey;
    SequoraDataFile big = enc::SampleFile(kK3mMaxEntries + 100, 60);
    big.name = "Big";
    survey.WriteSequence(big);
    SequoraSenderSim sim(survey.Stream({big, survey.second}), kBaud);
    UsbLinkRig usb(&sim, kBaud);
    ASSERT_TRUE(usb.OpenQuietly(kBaud));
    usb.device->SetLogging(false);
    SerialRig rig(usb.port, usb.ui);
    usb.ui.Expect(K4SequoraText::SerialPrompt).Expect(K4SequoraText::EntryLimit());
    usb.ui.Expect(K4SequoraText::BadDataFile).ExpectSave(std::nullopt).ExpectSave(std::nullopt);
    rig.Run(survey.dir.path());
    EXPECT_EQ(rig.RowsAfterRefresh(), 9);
    EXPECT_FLOAT_EQ(rig.data.Record(8)->Vp, survey.second.measures[8].vp);
    EXPECT_TRUE(usb.ui.AllAnswered());
}
