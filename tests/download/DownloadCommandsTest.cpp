/*
 * Drives TDownloadCommands on a FakeDownloadWindow whose USB port reaches a simulated instrument
 * on a virtual clock, with a scripted ui that must see each expected message and save dialog in
 * order. Each receive test picks a command by its handler name and then checks the data set, grid,
 * status text, port and the file offered for saving. Other tests stop the command before any
 * transfer, cut the link midway, remove the USB device, map link kinds to pictures, run the dialog
 * commands, and time a full memory against its wire time.
 */
#include "download/DownloadCommands.h"
#include "download/TKytralTiko.h"
#include "download/TTiko1_1.h"
#include "tests/download/InstrumentImages.h"
#include "tests/download/FakeDownloadWindow.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One receive command and the image its simulated instrument sends; sizeFirst goes to XbtSenderSim
// as its framing flag, and records and deviceType are what the received data and saved file must
// show.
struct MeterCase {
    const char* handler;
    bool sizeFirst;
    QByteArray transfer;
    int records;
    uint8_t deviceType;
};

MeterCase Tiko(int records)
{
    return {"KytralTiko1Click", true, MeterTransfer<TTikoStoredRecord>(DeviceType::Tiko, records), records,
            DeviceType::Tiko};
}

// Differs from Tiko in handler, framing (sizeFirst false), record type and device type.
MeterCase TikoPentar(int records)
{
    return {"KytralTiko2Click", false, MeterTransfer<TTiko1_1StoredRecord>(DeviceType::Tiko1_1, records), records,
            DeviceType::Tiko1_1};
}

// The instrument prompt every receive command shows before asking for data; answered here without
// an explicit answer id.
const QString kPrompt = QStringLiteral("< Ok > button on PC");

}  // namespace

TEST(DownloadCommands, ReceivedMemoryBecomesKeptRowsAndIsOffered)
{
    // Both meters in turn, with 3 and 2 records, each on its own window and temporary folder.
    for (const MeterCase& c : {Tiko(3), TikoPentar(2)}) {
        SCOPED_TRACE(c.handler);
        QTemporaryDir dir;
        XbtSenderSim sim(c.transfer, c.sizeFirst);
        FakeDownloadWindow window(&sim, 2400);
        const QString file = dir.filePath(QStringLiteral("survey.bin"));
        // The script wants the prompt first and then a save dialog returning file; AllAnswered at
        // the end proves both were used.
        window.ui.Expect(kPrompt).ExpectSave(file);
        TDownloadCommands(window).Receive(Command(c.handler));

        ASSERT_NE(window.data, nullptr);
        EXPECT_EQ(window.data->RecordCount(), c.records);
        // Every received record must count as kept in the grid rows, so the status reads 3 of 3 or
        // 2 of 2.
        EXPECT_EQ(window.data->CountKept(window.rows), c.records);
        EXPECT_EQ(window.statusCounts, KeepStatusText(c.records, c.records));
        EXPECT_EQ(window.device->Baud(), 2400);
        EXPECT_FALSE(window.device->IsOpen()) << "the port is closed after the transfer";
        EXPECT_FALSE(window.panelShown);
        EXPECT_TRUE(window.gridShown);
        ASSERT_FALSE(window.longCancellable.empty());
        EXPECT_TRUE(window.longCancellable.front()) << "the panel's Cancel reaches the transfer";
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // The device type read back from the saved file shows which family wrote it.
        EXPECT_EQ(DeviceTypeOfFile(written.readAll()), c.deviceType);
        EXPECT_TRUE(window.ui.AllAnswered());
    }
}

TEST(DownloadCommands, EndingBeforeTheTransferChangesNothingMore)
{
    // The two cases stop at different points: refusing to drop unsaved data stops before the port
    // opens, while Cancel in the prompt stops after it opened.
    const struct {
        const char* what;
        bool unsavedData;
        int replaceAnswer;
        int promptAnswer;
        bool portOpened;
        bool dataKept;
    } cases[] = {
        {"unsaved data kept by answering No", true, IdNo, -1, false, true},
        {"Cancel in the prompt", false, -1, IdCancel, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        XbtSenderSim sim(Tiko(1).transfer, true);
        FakeDownloadWindow window(&sim, 2400);
        // An existing data set that the command must either keep or drop.
        window.data = std::make_unique<TKytralTiko>();
        QTemporaryDir dir;
        window.ui.ExpectSave(dir.filePath(QStringLiteral("line1.bin")));
        window.files.SaveFile(false, QString());
        // With saved false the command asks "Quit without saving ?" before replacing the data.
        window.saved = !c.unsavedData;
        if (c.replaceAnswer >= 0)
            window.ui.Expect(QStringLiteral("Quit without saving ?"), c.replaceAnswer);
        if (c.promptAnswer >= 0)
            window.ui.Expect(kPrompt, c.promptAnswer);
        TDownloadCommands(window).Receive(Command("KytralTiko1Click"));

        // Data survives only when the user refuses to replace it; after Cancel in the prompt it is
        // already dropped.
        EXPECT_EQ(window.data != nullptr, c.dataKept);
        // "Save" must not write what came, or nothing, over the old data's file.
        EXPECT_EQ(window.fileNameText.isEmpty(), !c.dataKept);
        EXPECT_EQ(window.files.SavePath().isEmpty(), !c.dataKept);
        EXPECT_EQ(window.ports.CurrentPort() != nullptr, c.portOpened);
        EXPECT_FALSE(window.device->IsOpen());
        EXPECT_TRUE(window.gridShown);
        // Neither case may send anything to the instrument.
        EXPECT_EQ(sim.BytesReceived(), 0) << "nothing was asked of the instrument";
        EXPECT_TRUE(window.ui.AllAnswered());
    }
}

// A transfer that ends midway keeps the records that came whole: they are
// shown, the link's failure is told, and they are offered like a whole memory.
TEST(DownloadCommands, LostLinkKeepsTheRecordsThatCameWhole)
{
    QTemporaryDir dir;
    const MeterCase c = TikoPentar(6);
    XbtSenderSim sim(c.transfer, false);
    FakeDownloadWindow window(&sim, 2400);
    const int recordBytes = int(sizeof(TTiko1_1StoredRecord));
    // Unplugged once the head and three and a half records arrived.
    window.pump.AfterBytes(5 + recordBytes * 7 / 2, [&] { window.device->Unplug(); });
    const QString file = dir.filePath(QStringLiteral("part.bin"));
    // After the prompt the link failure is shown, and the partial data is still offered for
    // saving.
    window.ui.Expect(kPrompt).Expect(QStringLiteral("Port err.")).ExpectSave(file);
    TDownloadCommands(window).Receive(Command("KytralTiko2Click"));

    ASSERT_NE(window.data, nullptr);
    // The bounds require the three whole records and fewer than all six, without fixing the exact
    // count.
    EXPECT_GE(window.data->RecordCount(), 3);
    EXPECT_LT(window.data->RecordCount(), 6);
    EXPECT_EQ(window.data->CountKept(window.rows), window.data->RecordCount());
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_FALSE(window.panelShown);
    EXPECT_TRUE(window.ui.AllAnswered());
}

TEST(DownloadCommands, NoDeviceGivesThePortError)
{
    XbtSenderSim sim(Tiko(1).transfer, true);
    FakeDownloadWindow window(&sim, 2400);
    window.device->SetDeviceCount(0);
    // With no device, "Connect USB link" is answered Cancel, and the port error that follows must
    // carry the Error icon, checked below.
    window.ui.Expect(QStringLiteral("Connect USB link"), IdCancel).Expect(DownloadText::PortError);
    TDownloadCommands(window).Receive(Command("KytralTiko1Click"));
    EXPECT_EQ(window.data, nullptr);
    EXPECT_TRUE(window.gridShown);
    ASSERT_FALSE(window.ui.Shown().empty());
    EXPECT_EQ(window.ui.Shown().back().icon, MessageIcon::Error);
    EXPECT_TRUE(window.ui.AllAnswered());
}

TEST(DownloadCommands, LinkPictureFollowsTheLinkAndTheDevices)
{
    // USB depends on the device count, while a Skylet link shows its own picture even with no
    // devices.
    EXPECT_EQ(PortPictureFor(PortKindUsb, 0), PortPicture::NoDevice);
    EXPECT_EQ(PortPictureFor(PortKindUsb, 2), PortPicture::UsbDevice);
    EXPECT_EQ(PortPictureFor(PortKindSkylet, 0), PortPicture::Skylet);
}

// The dialog commands' common start and end around a dialog that is only
// recorded: what stops them before the dialog changes nothing, a dialog the
// user gave up offers nothing, and an earlier block dump is never written
// beside the new data.
TEST(DownloadCommands, DialogCommandsStartAndEnd)
{
    // modemDevicePresent picks an existing or a missing path, and dialogReceives is what the
    // dialog callback returns; the last three fields are expected results.
    const struct {
        const char* what;
        bool unsavedData;
        int replaceAnswer;  // -1: not asked
        bool modemDevicePresent;
        bool dialogReceives;
        bool dialogRuns;
        bool offered;
    } cases[] = {
        {"unsaved data kept by answering No", true, IdNo, true, true, false, false},
        {"modem device missing", true, -1, false, true, false, false},
        {"phone book cancelled", false, -1, true, false, true, false},
        {"dialog received", true, IdYes, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        XbtSenderSim sim(Tiko(1).transfer, true);
        FakeDownloadWindow window(&sim, 2400);
        window.data = std::make_unique<TKytralTiko>();
        window.saved = !c.unsavedData;
        // A leftover dump version, so the test can see it reset to None and check that no .vmn
        // file is written beside the new file.
        window.dumpVersion = DumpVersion::Vmn;
        window.modemDevice = c.modemDevicePresent ? dir.path() : dir.filePath(QStringLiteral("absent"));
        if (!c.modemDevicePresent)
            window.ui.Expect(DownloadText::PortError);
        if (c.replaceAnswer >= 0)
            window.ui.Expect(QStringLiteral("Quit without saving ?"), c.replaceAnswer);
        const QString file = dir.filePath(QStringLiteral("quint.bin"));
        if (c.offered)
            window.ui.ExpectSave(file);
        bool dialogRan = false;
        bool gridHiddenMeanwhile = false;
        // The factory makes a TTiko1_1; the callback notes that it ran and whether the grid was
        // hidden, writes a two-meter image into the data's stream, and returns the case's answer.
        const TDialogDownload command{[] { return std::make_unique<TTiko1_1>(); }, 0, true,
                                      [&](TKytral& data) {
                                          dialogRan = true;
                                          gridHiddenMeanwhile = !window.gridShown;
                                          const QByteArray received = TikoPentar(2).transfer;
                                          data.FStream.Write(received.constData(), received.size());
                                          return c.dialogReceives;
                                      },
                                      0};
        TDownloadCommands(window).Through(command);

        EXPECT_EQ(dialogRan, c.dialogRuns);
        // The old TKytralTiko is replaced exactly when the dialog ran, even when the dialog gave
        // up and nothing is offered.
        EXPECT_EQ(dynamic_cast<TKytralTiko*>(window.data.get()) != nullptr, !c.dialogRuns) << "data replaced";
        if (c.dialogRuns) {
            EXPECT_TRUE(gridHiddenMeanwhile);
            EXPECT_EQ(window.dumpVersion, DumpVersion::None);
        }
        EXPECT_EQ(QFile::exists(ReplaceExtension(file, QStringLiteral(".vmn"))), false);
        EXPECT_EQ(QFile::exists(file), c.offered);
        // The port is released whichever way the command ended.
        EXPECT_EQ(window.ports.CurrentPort(), nullptr);
        EXPECT_TRUE(window.gridShown);
        EXPECT_TRUE(window.ui.AllAnswered());
    }
}

// A full memory of the switch meter, 70 KB at 2400 baud: the window is pumped
// often enough for its Cancel to answer at once, and the transfer keeps near
// the time its bytes take on the line.
TEST(DownloadCommands, FullSwitchMeterMemoryKeepsNearItsWireTime)
{
    // As many whole records as fit in 70 KB after the 5-byte head; with records of R bytes, (71680
    // - 5) / R rounded down.
    const int records = (70 * 1024 - 5) / int(sizeof(TTikoStoredRecord));
    const ReceiveTiming timing =
        TimeReceive(Command("KytralTiko1Click"), MeterTransfer<TTikoStoredRecord>(DeviceType::Tiko, records));
    EXPECT_EQ(timing.records, records);
    EXPECT_TRUE(timing.offered);
    // Virtual time may exceed the bytes' line time by at most 30 percent, counting opening and
    // closing the port.
    EXPECT_LE(timing.Ratio(), 1.3) << timing.virtualMs << " ms for " << timing.wireMs << " ms on the line";
    EXPECT_LE(timing.transferPumpGapMs, 50);
}
