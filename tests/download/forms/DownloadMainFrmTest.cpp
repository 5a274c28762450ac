#include "common/DataFileKinds.h"
#include "download/DownloadCommands.h"
#include "download/TKytralK4SequoraII.h"
#include "download/TKytralTiko.h"
#include "download/TKytralV9.h"
#include "download/TKytralZorvan.h"
#include "download/TMx4.h"
#include "download/TPortIP.h"
#include "download/TPortUSB.h"
#include "download/TTavik10.h"
#include "download/TTavik6.h"
#include "download/TTiko1_1.h"
#include "download/forms/TKytralZorvanFrm.h"
#include "download/forms/TNumeroFrm.h"
#include "download/forms/TStoreDownloadFrm.h"
#include "mainwindow/AutosaveFile.h"
#include "mainwindow/forms/MeasurementGrid.h"
#include "mainwindow/forms/TMainFrm.h"
#include "platform/SettingsStore.h"

#include "platform/forms/DeviceChangeWatch.h"

#include "tests/download/InstrumentImages.h"
#include "tests/download/ReceiverStores.h"
#include "tests/download/ZorvanDownloadRig.h"
#include "tests/mainwindow/forms/MainFrmSetup.h"
#include "tests/support/SequoraEncoder.h"
#include "tests/support/FakeD2xx.h"
#include "tests/support/LoopbackVirtualClock.h"
#include "tests/support/RecordingTcpConnector.h"
#include "tests/support/sims/LoopbackTcpServer.h"
#include "tests/support/RenderReview.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/sims/SequoraSims.h"
#include "tests/support/sims/StoreSims.h"
#include "tests/support/sims/XbtSims.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The window with its link to the fake bridge and the devices it lists.
class DownloadMainFrm : public ::testing::Test {
protected:
    std::unique_ptr<TMainFrm> MakeWindow(SimInstrument* instrument = nullptr, int instrumentBaud = 2400)
    {
        // A clock of its own for each window: the old bridge listened to the last one.
        device.reset();
        clock = std::make_unique<VirtualClock>();
        device = std::make_shared<FakeD2xx>(*clock, instrument, instrumentBaud);
        device->SetLogging(false);
        TMainFrmSetup setup = TestMainFrmSetup(dir, ui);
        setup.usbDeviceCount = [this] {
            ++busCounts;
            return devices;
        };
        if (deviceNotices)
            setup.deviceChanges = [this] {
                auto source = std::make_unique<DeviceChangeSource>();
                deviceChanges = source.get();
                return source;
            };
        setup.linkPorts = [this](int, LinkServices services) -> std::unique_ptr<TPortVirt> {
            services.clock = clock.get();
            return std::make_unique<TPortUSB>(services, device);
        };
        return Shown(setup);
    }
    // The window with its link to the wireless box, whose instrument listens
    // on the loopback port; connector tells where the port connected.
    std::unique_ptr<TMainFrm> MakeWirelessWindow(quint16 loopbackPort)
    {
        connector = nullptr;
        TMainFrmSetup setup = TestMainFrmSetup(dir, ui);
        setup.linkPorts = [this, loopbackPort](int, LinkServices services) -> std::unique_ptr<TPortVirt> {
            services.clock = &tcpClock;
            auto recorder = std::make_unique<RecordingTcpConnector>(loopbackPort);
            connector = recorder.get();
            return std::make_unique<TPortIP>(services, std::move(recorder));
        };
        return Shown(setup);
    }
    static std::unique_ptr<TMainFrm> Shown(const TMainFrmSetup& setup)
    {
        auto form = std::make_unique<TMainFrm>(setup);
        form->resize(1200, 500);
        form->show();
        return form;
    }

    QTemporaryDir dir;
    ScriptedInteraction ui;
    std::unique_ptr<VirtualClock> clock;
    std::shared_ptr<FakeD2xx> device;
    int devices = 0;
    int busCounts = 0;
    // Whether the window hears of devices through deviceChanges instead of
    // counting every few seconds.
    bool deviceNotices = false;
    DeviceChangeSource* deviceChanges = nullptr;
    LoopbackVirtualClock tcpClock;
    RecordingTcpConnector* connector = nullptr;
};

// Runs action on the dialog of that class once it is the modal one; a
// dialog that never comes fails the test's expectations instead.
template <typename Dialog>
void WhenDialogShown(std::function<void(Dialog*)> action, int triesLeft = 200)
{
    QTimer::singleShot(10, [action = std::move(action), triesLeft] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget()))
            action(dialog);
        else if (triesLeft > 0)
            WhenDialogShown<Dialog>(std::move(action), triesLeft - 1);
    });
}

// The store-by-store commands, each with three stores of its instrument.
struct StoreCommandCase {
    const char* command;
    int frameSize;
    QList<QByteArray> stores;
    TDeviceType type;
    QString operatorCaption;
};

std::vector<StoreCommandCase> StoreCommandCases()
{
    return {{"Tavik61", TTavik6::kFrameSize, NumberedStoreFrames<TTavik6Record>(3), DeviceType::Tavik6,
             QStringLiteral("On TAVIK 6")},
            {"Tavik620Ip1", TTavik6_20::kFrameSize, NumberedStoreFrames<TTavik6_20Record>(3), DeviceType::Tavik6_20,
             QStringLiteral("On TAVIK 6")},
            {"Standardmode1", TKytralV9::kFrameSize, NumberedStoreFrames<TKytralV9Record>(3), DeviceType::V9,
             QStringLiteral("On KYTRAL")}};
}

// A current-generation instrument holding stores 1..count.
QuintSim::Options QuintInstrument(int stores, bool linkMode = false)
{
    QuintSim::Options options;
    options.version = 3;
    options.stores = QuintStores(stores, 3);
    options.linkMode = linkMode;
    return options;
}

// The device type a written data file holds; -1 when it was not written.
int DeviceTypeWritten(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? DeviceTypeOfFile(file.readAll()) : -1;
}

}  // namespace

TEST_F(DownloadMainFrm, LinkChoiceAndPicture)
{
    auto form = MakeWindow();
    form->Command(QStringLiteral("Usb"))->trigger();
    EXPECT_EQ(form->FPortKind, PortKindUsb);
    EXPECT_EQ(form->PortPictureIndex(), PortPicture::NoDevice);

    ui.ExpectInput(QStringLiteral("Enter IP address for WIFI client"), QStringLiteral("10.0.0.7"));
    form->Command(QStringLiteral("Skylet"))->trigger();
    EXPECT_EQ(form->FPortKind, PortKindSkylet);
    EXPECT_EQ(form->FIPAddress, QStringLiteral("10.0.0.7"));
    EXPECT_TRUE(form->Command(QStringLiteral("Skylet"))->isChecked());
    EXPECT_EQ(form->PortPictureIndex(), PortPicture::Skylet);

    ui.ExpectInput(QStringLiteral("Enter IP address"), std::nullopt);
    form->Command(QStringLiteral("Skylet"))->trigger();
    EXPECT_EQ(form->FIPAddress, QStringLiteral("10.0.0.7")) << "Cancel keeps the address";

    devices = 1;
    form->Command(QStringLiteral("Usb"))->trigger();
    EXPECT_EQ(form->PortPictureIndex(), PortPicture::NoDevice) << "the bus is counted by the watch, not on a click";
    QTest::qWait(DeviceChangeWatch::kIntervalMs + 300);
    EXPECT_EQ(form->PortPictureIndex(), PortPicture::UsbDevice) << "plugging the cable changes the picture";
    KeepForReview(form->grab().toImage(), QStringLiteral("link-picture-usb"));

    form->Command(QStringLiteral("COM22"))->trigger();
    EXPECT_EQ(form->FModemComPort, 2);
    EXPECT_TRUE(ui.AllAnswered());
}

// With the device manager's notices: the cable plugged and pulled changes the
// picture once the notices settled; resizing asks the bus nothing.
TEST_F(DownloadMainFrm, DeviceNoticesChangeThePicture)
{
    deviceNotices = true;
    auto form = MakeWindow();
    form->Command(QStringLiteral("Usb"))->trigger();
    ASSERT_NE(deviceChanges, nullptr);
    for (const auto& [plugged, picture] : {std::pair{1, PortPicture::UsbDevice}, {0, PortPicture::NoDevice}}) {
        SCOPED_TRACE(plugged);
        devices = plugged;
        emit deviceChanges->deviceChanged();
        QTest::qWait(DeviceChangeWatch::kSettleMs * 2);
        EXPECT_EQ(form->PortPictureIndex(), picture);
    }
    const int counted = busCounts;
    form->resize(900, 400);
    form->resize(1200, 500);
    QTest::qWait(DeviceChangeWatch::kIntervalMs + 300);
    EXPECT_EQ(busCounts, counted) << "no notice, no count, whatever the window does";
    EXPECT_EQ(form->PortPictureIndex(), PortPicture::NoDevice);
}

// A whole download through the menu: the panel shows while the transfer
// runs, closing the window meanwhile is refused and cancels it, and the
// records that came are offered.
TEST_F(DownloadMainFrm, CloseRequestDuringATransferCancelsIt)
{
    QByteArray transfer = QByteArray::fromHex("0100000006");
    transfer += QByteArray(70 * 40, '\0');
    XbtSenderSim sim(transfer, true);
    auto form = MakeWindow(&sim);
    form->Command(QStringLiteral("Usb"))->trigger();
    bool panelSeen = false;
    bool closeRefused = false;
    // The pump of the port runs the window's events; a close request arrives
    // after some records came whole.
    int turns = 0;
    clock->OnAdvance([&](qint64) {
        if (++turns == 2000) {
            panelSeen = form->DownloadGB->isVisible();
            closeRefused = !form->close();
        }
    });
    ui.Expect(QStringLiteral("< Ok > button on PC")).Expect(QStringLiteral("Port err.")).ExpectSave(std::nullopt);
    form->Command(QStringLiteral("KytralTiko1"))->trigger();

    EXPECT_TRUE(panelSeen);
    EXPECT_TRUE(closeRefused);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->DownloadGB->isVisible());
    ASSERT_NE(dynamic_cast<TKytralTiko*>(form->FData.get()), nullptr);
    EXPECT_GT(form->FData->RecordCount(), 0);
    EXPECT_LT(form->FData->RecordCount(), 40);
    EXPECT_FALSE(device->IsOpen());
    EXPECT_TRUE(ui.AllAnswered());
}

// The receivers' and V9 meters' commands through their dialogs on the
// window's USB link: the stores the user asked for, shown and offered with
// the family's type; stores that hold nothing leave the header, which is not
// offered.
TEST_F(DownloadMainFrm, StoreDialogCommands)
{
    for (const StoreCommandCase& c : StoreCommandCases()) {
        for (bool empty : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.command).arg(empty ? "empty" : "3 stores").toStdString());
            StoreSim sim(c.frameSize, empty ? QList<QByteArray>() : c.stores, 3);
            auto form = MakeWindow(&sim, 9600);
            form->Command(QStringLiteral("Usb"))->trigger();
            bool busyMeanwhile = false;
            WhenDialogShown<TStoreDownloadFrm>([&](TStoreDownloadFrm* dialog) {
                busyMeanwhile = form->Busy().IsBusy() && !form->Command(QStringLiteral("Ouvrir1"))->isEnabled();
                dialog->CSlaststore->setValue(3);
                dialog->OkBtn->click();
            });
            const QString file = dir.filePath(QStringLiteral("%1-%2.bin").arg(c.command).arg(empty));
            ui.Expect(QStringLiteral("<Serial function (9600 Bds)"));
            if (!empty)
                ui.ExpectSave(file);
            form->Command(QString::fromLatin1(c.command))->trigger();

            EXPECT_TRUE(busyMeanwhile) << "the window takes no command while the dialog runs";
            EXPECT_FALSE(form->Busy().IsBusy());
            ASSERT_NE(form->FData, nullptr);
            EXPECT_EQ(form->FData->RecordCount(), empty ? 0 : 3);
            EXPECT_EQ(form->FRowKeep.size(), empty ? 0u : 3u);
            EXPECT_EQ(DeviceTypeWritten(file), empty ? -1 : c.type);
            EXPECT_EQ(device->Baud(), 9600);
            EXPECT_FALSE(device->IsOpen());
            EXPECT_TRUE(form->TabMesureCLstView->isVisible());
            ASSERT_FALSE(ui.Shown().empty());
            EXPECT_EQ(ui.Shown()[0].caption, c.operatorCaption);
            EXPECT_TRUE(ui.AllAnswered());
            ui = ScriptedInteraction();
        }
    }
}

// The current-generation commands: the dialog over the new data set on the
// USB link, the records shown and offered with type 8. Through the modem
// command the phone book comes first; the dial number means nothing on USB,
// and the chosen modem port is the kind the port is opened with.
TEST_F(DownloadMainFrm, CurrentGenerationCommands)
{
    for (const char* command : {"KytralZorvan1", "Kytral2ch1", "Quintmodem1"}) {
        SCOPED_TRACE(command);
        const bool modem = QByteArray(command) == "Quintmodem1";
        QuintSim sim(QuintInstrument(4));
        auto form = MakeWindow(&sim, 273000);
        form->Command(QStringLiteral("Usb"))->trigger();
        form->Command(QStringLiteral("COM22"))->trigger();
        {
            SettingsStore settings(dir.filePath(QStringLiteral("Kytral.ini")));
            settings.WriteString(QStringLiteral("Platform"), QStringLiteral("ModemPort2"), dir.path());
            ASSERT_TRUE(settings.Flush().isEmpty());
        }
        form->FDumpVersion = DumpVersion::Vmn;
        int openKind = 0;
        clock->OnAdvance([&](qint64) {
            if (TPortVirt* port = form->Ports().CurrentPort(); port && port->IsOpen())
                openKind = port->GetPortNumber();
        });
        if (modem) {
            WhenDialogShown<TNumeroFrm>([](TNumeroFrm* book) {
                book->DialCB->setEditText(QStringLiteral("Station 0033,,4567"));
                book->OkBtn->click();
            });
        }
        WhenDialogShown<TKytralZorvanFrm>([&](TKytralZorvanFrm* dialog) {
            dialog->OkBtn->click();
        });
        const QString file = dir.filePath(QStringLiteral("%1.bin").arg(command));
        ui.Expect(ZorvanFrmText::SelectDownload).ExpectSave(file);
        form->Command(QString::fromLatin1(command))->trigger();

        ASSERT_NE(dynamic_cast<TKytralZorvan*>(form->FData.get()), nullptr);
        EXPECT_EQ(Rhos(*form->FData), SampleRhos(4));
        EXPECT_EQ(form->FRowKeep.size(), 4u);
        EXPECT_EQ(DeviceTypeWritten(file), DeviceType::Zorvan);
        EXPECT_FALSE(QFile::exists(ReplaceExtension(file, QStringLiteral(".vmn"))))
            << "an earlier download's dump version is not written beside this one";
        EXPECT_EQ(openKind, modem ? 2 : PortKindUsb);
        EXPECT_FALSE(device->IsOpen());
        EXPECT_TRUE(ui.AllAnswered());
        ui = ScriptedInteraction();
    }
}

// The modem port items name serial devices through the settings; a device
// that is not there is told before anything changes, and Cancel in the phone
// book ends the command without a transfer.
TEST_F(DownloadMainFrm, ModemPortDevices)
{
    {
        SettingsStore settings(dir.filePath(QStringLiteral("Kytral.ini")));
        settings.WriteString(QStringLiteral("Platform"), QStringLiteral("ModemPort4"), dir.filePath("absent"));
        ASSERT_TRUE(settings.Flush().isEmpty());
    }
    auto form = MakeWindow();
    EXPECT_EQ(form->Command(QStringLiteral("COM12"))->toolTip(), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(form->Command(QStringLiteral("COM42"))->toolTip(), dir.filePath("absent"));

    form->FData = std::make_unique<TKytralTiko>();
    form->Command(QStringLiteral("COM42"))->trigger();
    ui.Expect(QStringLiteral("Port error"));
    form->Command(QStringLiteral("Quintmodem1"))->trigger();
    EXPECT_NE(dynamic_cast<TKytralTiko*>(form->FData.get()), nullptr) << "nothing changed";
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].icon, MessageIcon::Error);

    {
        SettingsStore settings(dir.filePath(QStringLiteral("Kytral.ini")));
        settings.WriteString(QStringLiteral("Platform"), QStringLiteral("ModemPort4"), dir.path());
        ASSERT_TRUE(settings.Flush().isEmpty());
    }
    form->SetSaved(true);
    WhenDialogShown<TNumeroFrm>([](TNumeroFrm* book) { book->CancelBtn->click(); });
    form->Command(QStringLiteral("Quintmodem1"))->trigger();
    EXPECT_EQ(form->Ports().CurrentPort(), nullptr) << "no port made";
    EXPECT_TRUE(form->TabMesureCLstView->isVisible());
    EXPECT_TRUE(ui.AllAnswered());
}

namespace {

// Two data files of the multi-electrode meter (6 and 9 measurements), their
// sequences written to the folder's "Kytral" folder.
std::vector<SequoraDataFile> TwoSequoraFiles(const QString& folder, const char* firstName, const char* secondName)
{
    namespace enc = SequoraEncoder;
    std::vector<SequoraDataFile> files = {enc::SampleFile(6), enc::SampleFile(9)};
    files[0].name = firstName;
    files[1].name = secondName;
    files[1].fileNumber = 2;
    QDir(folder).mkpath(QStringLiteral("Kytral"));
    for (const SequoraDataFile& f : files) {
        QFile out(QDir(folder).filePath(QStringLiteral("Kytral/") + QString::fromLatin1(enc::SqxName(f))));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(enc::Sqx(enc::SequenceFor(f)));
    }
    return files;
}

}  // namespace

// "Multi Electrodes mode": each data file is offered as it comes, the last
// one stays shown, and nothing more is offered; the data count as saved only
// when the last file was written.
TEST_F(DownloadMainFrm, MultiElectrodesMode)
{
    namespace enc = SequoraEncoder;
    const std::vector<SequoraDataFile> files = TwoSequoraFiles(dir.path(), "LineA", "LineB");
    for (bool lastWritten : {true, false}) {
        SCOPED_TRACE(lastWritten);
        SequoraSenderSim sim(enc::K3m(files), 9600);
        auto form = MakeWindow(&sim, 9600);
        form->Command(QStringLiteral("Usb"))->trigger();
        form->FSequoraIIFolder = dir.path();
        bool panelSeen = false;
        clock->OnAdvance([&](qint64) {
            if (!panelSeen && form->DownloadGB->isVisible() && !form->ProgressBarLbl->text().isEmpty()) {
                panelSeen = true;
                // The panel's layout follows the new line as the window's pump would.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                KeepForReview(form->grab().toImage(), QStringLiteral("download-panel-multi-electrodes"));
            }
        });
        const QString firstFile = dir.filePath(QStringLiteral("LineA_1.bin"));
        const QString secondFile = dir.filePath(QStringLiteral("LineB_2.bin"));
        QFile::remove(firstFile);
        QFile::remove(secondFile);
        ui.Expect(K4SequoraText::SerialPrompt)
            .ExpectSave(firstFile)
            .ExpectSave(lastWritten ? std::optional<QString>(secondFile) : std::nullopt);
        form->Command(QStringLiteral("MultiElectrodesmode1"))->trigger();

        ASSERT_NE(dynamic_cast<TKytralK4SequoraII*>(form->FData.get()), nullptr);
        EXPECT_EQ(form->FData->RecordCount(), 9);
        EXPECT_EQ(form->FRowKeep.size(), 9u);
        EXPECT_EQ(DeviceTypeWritten(firstFile), DeviceType::K4SequoraII);
        EXPECT_EQ(QFile::exists(secondFile), lastWritten);
        EXPECT_EQ(form->IsSaved(), lastWritten);
        EXPECT_TRUE(panelSeen) << "the panel shows the transfer's progress lines";
        EXPECT_FALSE(form->DownloadGB->isVisible());
        EXPECT_FALSE(device->IsOpen());
        EXPECT_EQ(ui.FileDialogsShown().size(), 2u) << "no save offered after the last file";
        EXPECT_TRUE(ui.AllAnswered());
        ui = ScriptedInteraction();
    }
}

// Over the wireless box the store dialogs reach the instrument at the address
// the user typed (the V9 meters' dialog at the box's own, as its reminder
// says), after the reminder of the box's setup at 9600 baud.
TEST_F(DownloadMainFrm, StoreDialogsOverTheWirelessBox)
{
    const std::pair<std::size_t, QString> rows[] = {{0, QStringLiteral("10.0.0.9")}, {2, kSkyletDefaultAddress}};
    for (const auto& [index, host] : rows) {
        const StoreCommandCase c = StoreCommandCases()[index];
        SCOPED_TRACE(c.command);
        StoreSim sim(c.frameSize, c.stores, 3);
        LoopbackTcpServer server(sim);
        auto form = MakeWirelessWindow(server.Port());
        ui.ExpectInput(QStringLiteral("Enter IP address"), QStringLiteral("10.0.0.9"));
        form->Command(QStringLiteral("Skylet"))->trigger();
        WhenDialogShown<TStoreDownloadFrm>([](TStoreDownloadFrm* dialog) {
            dialog->CSlaststore->setValue(3);
            dialog->OkBtn->click();
        });
        const QString file = dir.filePath(QStringLiteral("wireless-%1.bin").arg(c.command));
        ui.Expect(QStringLiteral("check if the Skylet box is in access point to 9600 bauds"))
            .Expect(QStringLiteral("Connect Skylet"))
            .Expect(QStringLiteral("<Serial function (9600 Bds)"))
            .ExpectSave(file);
        form->Command(QString::fromLatin1(c.command))->trigger();

        ASSERT_NE(connector, nullptr);
        ASSERT_EQ(connector->Calls().size(), 1u);
        EXPECT_EQ(connector->Calls()[0].host, host);
        ASSERT_NE(form->FData, nullptr);
        EXPECT_EQ(form->FData->RecordCount(), 3);
        EXPECT_TRUE(QFile::exists(file));
        EXPECT_FALSE(form->Ports().CurrentPort()->IsOpen());
        EXPECT_TRUE(ui.AllAnswered());
        ui = ScriptedInteraction();
    }
}

// The current-generation commands over the wireless box: the dialog reaches
// the address typed after choosing "Skylet" (the box as a Wifi client, which
// runs the link mode), or the box's own address when none was typed (the
// operator is then asked to start the transfer).
TEST_F(DownloadMainFrm, CurrentGenerationOverTheWirelessBox)
{
    const struct {
        const char* command;
        QString typed;
        bool linkMode;
        QString host;
    } rows[] = {
        {"KytralZorvan1", QStringLiteral("10.0.0.9"), true, QStringLiteral("10.0.0.9")},
        {"Kytral2ch1", QString(), false, ZorvanFrmText::AccessPointAddress},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.command);
        QuintSim sim(QuintInstrument(4, row.linkMode));
        LoopbackTcpServer server(sim);
        auto form = MakeWirelessWindow(server.Port());
        ui.ExpectInput(QStringLiteral("Enter IP address"), row.typed);
        form->Command(QStringLiteral("Skylet"))->trigger();
        WhenDialogShown<TKytralZorvanFrm>([](TKytralZorvanFrm* dialog) { dialog->OkBtn->click(); });
        const QString file = dir.filePath(QStringLiteral("wireless-%1.bin").arg(row.command));
        ui.Expect(QStringLiteral("Connect Skylet"));
        if (!row.linkMode)
            ui.Expect(ZorvanFrmText::SelectDownload);
        ui.ExpectSave(file);
        form->Command(QString::fromLatin1(row.command))->trigger();

        ASSERT_NE(connector, nullptr);
        ASSERT_EQ(connector->Calls().size(), 1u);
        EXPECT_EQ(connector->Calls()[0].host, row.host);
        EXPECT_EQ(sim.Commands(), row.linkMode ? QByteArray("\x26\x1B") : QByteArray());
        ASSERT_NE(dynamic_cast<TKytralZorvan*>(form->FData.get()), nullptr);
        EXPECT_EQ(Rhos(*form->FData), SampleRhos(4));
        EXPECT_EQ(DeviceTypeWritten(file), DeviceType::Zorvan);
        EXPECT_FALSE(form->Ports().CurrentPort()->IsOpen());
        EXPECT_TRUE(ui.AllAnswered());
        ui = ScriptedInteraction();
    }
}

namespace {

// A dialog command on the USB link, with what its dialog needs answered.
struct DialogCommandRow {
    const char* command;
    std::function<std::unique_ptr<SimInstrument>()> sim;
    int baud;
    int records;
    // The instrument has sent this much once the first record came whole.
    qint64 midTransferBytes;
    // Drives the dialog once shown; gives its Cancel button.
    std::function<void()> driveDialog;
    std::function<QAbstractButton*()> cancelButton;
    QString operatorPrompt;
    // What the dialog tells after its transfer was cut.
    QStringList cutMessages;
};

template <typename Dialog>
QAbstractButton* ModalCancelButton()
{
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    return dialog ? dialog->BitBtn1 : nullptr;
}

std::vector<DialogCommandRow> DialogCommandRows()
{
    const StoreCommandCase tavik6 = StoreCommandCases()[0];
    return {
        {"Tavik61",
         [tavik6] { return std::make_unique<StoreSim>(tavik6.frameSize, tavik6.stores, 3); }, 9600, 3,
         qint64(tavik6.frameSize) * 3 / 2,
         [] {
             WhenDialogShown<TStoreDownloadFrm>([](TStoreDownloadFrm* dialog) {
                 dialog->CSlaststore->setValue(3);
                 dialog->OkBtn->click();
             });
         },
         ModalCancelButton<TStoreDownloadFrm>, QStringLiteral("<Serial function (9600 Bds)"),
         {DownloadText::PortError}},
        {"KytralZorvan1",
         [] { return std::make_unique<QuintSim>(QuintInstrument(6)); },
         273000, 6, 1 + 17 + 15 + 6 + 8 + 2 * (4 + 4 + 272 + 4) + 30,
         [] { WhenDialogShown<TKytralZorvanFrm>([](TKytralZorvanFrm* dialog) { dialog->OkBtn->click(); }); },
         ModalCancelButton<TKytralZorvanFrm>, ZorvanFrmText::SelectDownload,
         {ZorvanDownloadText::ErrorOnData}},
    };
}

// What happens to the window once the dialog's transfer is under way.
enum class MidTransfer { CancelInTheDialog, CloseRequest, MenuCommand, AutosaveTick };

}  // namespace

// During a dialog command's transfer only the dialog's Cancel reaches it: a
// close request is refused and cancels the transfer as Cancel does, another
// download command is not run, the autosave tick writes nothing. A cut
// transfer keeps the records that came whole.
TEST_F(DownloadMainFrm, DialogCommandsDuringTheirTransfer)
{
    const struct {
        const char* what;
        MidTransfer event;
        bool cuts;
    } events[] = {
        {"Cancel in the dialog", MidTransfer::CancelInTheDialog, true},
        {"close request", MidTransfer::CloseRequest, true},
        {"another download command", MidTransfer::MenuCommand, false},
        {"autosave tick", MidTransfer::AutosaveTick, false},
    };
    for (const DialogCommandRow& row : DialogCommandRows()) {
        for (const auto& e : events) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(row.command, e.what).toStdString());
            const std::unique_ptr<SimInstrument> sim = row.sim();
            auto form = MakeWindow(sim.get(), row.baud);
            form->Command(QStringLiteral("Usb"))->trigger();
            bool happened = false;
            bool refused = false;
            bool autosaveWritten = false;
            clock->OnAdvance([&](qint64) {
                if (happened || sim->BytesSent() < row.midTransferBytes)
                    return;
                happened = true;
                switch (e.event) {
                case MidTransfer::CancelInTheDialog:
                    if (QAbstractButton* cancel = row.cancelButton())
                        cancel->click();
                    break;
                case MidTransfer::CloseRequest:
                    refused = !form->close();
                    break;
                case MidTransfer::MenuCommand:
                    form->Command(QStringLiteral("KytralTiko1"))->trigger();
                    break;
                case MidTransfer::AutosaveTick:
                    form->SetSaved(false);
                    form->Timer1Timer();
                    autosaveWritten = QFile::exists(
                        QDir(dir.filePath(QStringLiteral("autosave"))).filePath(TAutosaveFile::kFileName));
                    break;
                }
            });
            row.driveDialog();
            const QString file = dir.filePath(QStringLiteral("%1-%2.bin").arg(row.command).arg(int(e.event)));
            ui.Expect(row.operatorPrompt);
            if (e.cuts) {
                for (const QString& text : row.cutMessages)
                    ui.Expect(text);
            }
            ui.ExpectSave(file);
            form->Command(QString::fromLatin1(row.command))->trigger();

            EXPECT_TRUE(happened);
            EXPECT_EQ(refused, e.event == MidTransfer::CloseRequest);
            EXPECT_FALSE(autosaveWritten);
            EXPECT_TRUE(form->isVisible());
            ASSERT_NE(form->FData, nullptr);
            if (e.cuts) {
                EXPECT_GE(form->FData->RecordCount(), 1);
                EXPECT_LT(form->FData->RecordCount(), row.records);
            } else {
                EXPECT_EQ(form->FData->RecordCount(), row.records);
            }
            EXPECT_TRUE(QFile::exists(file));
            EXPECT_FALSE(device->IsOpen());
            EXPECT_FALSE(form->Busy().IsBusy());
            EXPECT_TRUE(form->TabMesureCLstView->isVisible());
            EXPECT_TRUE(ui.AllAnswered());
            ui = ScriptedInteraction();
        }
    }
}

namespace {

// A meter's memory of samples on one channel.
QByteArray Mx4Transfer(int samples)
{
    TMx4TransferHeader header;
    header.ChannelCount = 1;
    QByteArray transfer = MeterHead(DeviceType::Mx4) + BytesOf(header);
    for (int k = 0; k < samples; ++k)
        transfer += BytesOf(float(k)) + BytesOf(int16_t(k));
    return transfer;
}

// A receiver's dump of readings on one channel.
QByteArray Tavik10Dump(int readings)
{
    TTavik10DumpHead head;
    head.Reading.ChannelCount = 1;
    QByteArray dump = BytesOf(head);
    for (int k = 0; k < readings; ++k) {
        TTavik10Channel channel;
        channel.Vp = float(k + 1);
        dump += BytesOf(channel);
    }
    return dump;
}

// The multi-electrode meter sending two data files, whose sequences are in
// the folder, falls silent inside the second.
std::unique_ptr<SimInstrument> SequoraStalledInTheSecondFile(const QString& folder)
{
    namespace enc = SequoraEncoder;
    const std::vector<SequoraDataFile> files = TwoSequoraFiles(folder, "StallA", "StallB");
    const QByteArray stream = enc::K3m(files);
    const qint64 secondFileMiddle = (enc::K3m({files[0]}).size() + stream.size()) / 2;
    return std::make_unique<SequoraSenderSim>(stream, 9600, SequoraSimFaults{.silentFrom = secondFileMiddle});
}

// A receive command whose instrument falls silent midway.
struct StalledReceiveRow {
    const char* command;
    std::function<std::unique_ptr<SimInstrument>(const QString& folder)> sim;
    int baud;
    // Bytes sent before it falls silent (0: the instrument's own switch).
    qint64 silentAfterBytes;
    QString prompt;
    // The records of the whole memory; fewer came whole before the silence.
    int records;
    QStringList messages;
};

std::vector<StalledReceiveRow> StalledReceiveRows()
{
    const QString okOnPc = QStringLiteral("< Ok > button on PC");
    const QString portError = QStringLiteral("Port err.");
    const qint64 tiko = sizeof(TTikoStoredRecord);
    const qint64 pentar = sizeof(TTiko1_1StoredRecord);
    const qint64 head = 5;
    return {
        {"KytralTiko1",
         [](const QString&) {
             return std::make_unique<XbtSenderSim>(MeterTransfer<TTikoStoredRecord>(DeviceType::Tiko, 40), true);
         },
         2400, head + tiko * 7 + tiko / 2, okOnPc, 40, {portError}},
        {"KytralTiko2",
         [](const QString&) {
             return std::make_unique<XbtSenderSim>(MeterTransfer<TTiko1_1StoredRecord>(DeviceType::Tiko1_1, 40),
                                                   false);
         },
         2400, head + pentar * 5 + pentar / 2, okOnPc, 40, {portError}},
        {"Mx41", [](const QString&) { return std::make_unique<XbtSenderSim>(Mx4Transfer(200), false); }, 2400,
         head + 84 + 6 * 60 + 3, okOnPc, 200, {portError}},
        {"Tavik101", [](const QString&) { return std::make_unique<XbtSenderSim>(Tavik10Dump(30), false); }, 19200,
         qint64(sizeof(TTavik10DumpHead) + sizeof(TTavik10Channel) * 9 + 10), okOnPc, 30, {portError}},
        {"MultiElectrodesmode1",
         SequoraStalledInTheSecondFile, 9600, 0, K4SequoraText::SerialPrompt, 9, {K4SequoraText::DownloadTimeout}},
    };
}

}  // namespace

// A meter that falls silent midway: the port's wait keeps the window alive,
// the panel's Cancel ends the command at once, the records that came whole
// are kept and offered, and the port is closed.
TEST_F(DownloadMainFrm, ReceiveCommandsStalledThenCancelled)
{
    for (const StalledReceiveRow& row : StalledReceiveRows()) {
        SCOPED_TRACE(row.command);
        const bool multi = QByteArray(row.command) == "MultiElectrodesmode1";
        const std::unique_ptr<SimInstrument> sim = row.sim(dir.path());
        auto form = MakeWindow(sim.get(), row.baud);
        form->Command(QStringLiteral("Usb"))->trigger();
        form->FSequoraIIFolder = dir.path();
        // Without a pump the wait would never end: fail in link time instead.
        device->SetWatchdogMs(10 * 60 * 1000);
        bool silent = false;
        qint64 silentAtMs = -1;
        qint64 cancelPostedAtMs = -1;
        qint64 pressedAtMs = -1;
        qint64 cancelledAtMs = -1;
        QObject::connect(form->StopDownload, &QAbstractButton::pressed, form.get(), [&] { pressedAtMs = clock->NowMs(); });
        QObject::connect(form->StopDownload, &QAbstractButton::clicked, form.get(), [&] { cancelledAtMs = clock->NowMs(); });
        clock->OnAdvance([&](qint64 now) {
            const bool due = row.silentAfterBytes > 0 ? sim->BytesSent() >= row.silentAfterBytes
                                                      : !ui.FileDialogsShown().empty();
            if (!silent && due) {
                sim->SetSilent(true);
                silent = true;
                silentAtMs = now;
            }
            // The user waits a while, then presses Cancel: the click reaches
            // the window only through the port's pump, which runs on real
            // time, so link time goes at the pace of real time from here.
            if (silent && cancelPostedAtMs < 0 && now - silentAtMs >= 5000) {
                cancelPostedAtMs = now;
                QTimer::singleShot(0, form.get(), [&] { QTest::mouseClick(form->StopDownload, Qt::LeftButton); });
            }
            if (cancelPostedAtMs >= 0 && pressedAtMs < 0 && now - cancelPostedAtMs < 2000)
                QThread::msleep(1);
        });
        const QString file = dir.filePath(QStringLiteral("stalled-%1.bin").arg(row.command));
        QFile::remove(file);
        ui.Expect(row.prompt);
        if (multi)
            ui.ExpectSave(file);
        for (const QString& text : row.messages)
            ui.Expect(text);
        if (!multi)
            ui.ExpectSave(file);
        form->Command(QString::fromLatin1(row.command))->trigger();

        ASSERT_GE(cancelledAtMs, 0) << "the window took the Cancel while the port waited";
        EXPECT_LE(pressedAtMs - cancelPostedAtMs, 100) << "the window's events ran during the wait";
        EXPECT_LE(clock->NowMs() - cancelledAtMs, 100) << "the command ended at once";
        ASSERT_NE(form->FData, nullptr);
        EXPECT_GT(form->FData->RecordCount(), 0);
        EXPECT_LT(form->FData->RecordCount(), row.records);
        EXPECT_EQ(form->FRowKeep.size(), std::size_t(form->FData->RecordCount()));
        EXPECT_TRUE(QFile::exists(file)) << "what came whole was offered";
        EXPECT_FALSE(device->IsOpen());
        EXPECT_FALSE(form->Busy().IsBusy());
        EXPECT_FALSE(form->DownloadGB->isVisible());
        EXPECT_TRUE(ui.AllAnswered());
        ui = ScriptedInteraction();
    }
}

// A download that brought no record tells why and offers nothing: no save
// dialog, no command enabled, nothing left unsaved.
TEST_F(DownloadMainFrm, DownloadsWithoutARecordOfferNothing)
{
    enum class End { RefusedVersion, LinkCut, CancelBeforeTheFirstBlock };
    const QByteArray tikoWithWholeHead =
        DataFileHead(DeviceType::Tiko, "Line 4") + MeterTransfer<TTikoStoredRecord>(DeviceType::Tiko, 3).mid(5);
    const struct {
        const char* what;
        End end;
        qint64 cutAfterBytes;
    } rows[] = {
        {"refused version", End::RefusedVersion, -1},
        {"link cut at 0 bytes", End::LinkCut, 0},
        {"link cut at 500 bytes", End::LinkCut, 500},
        {"link cut at 1028 bytes", End::LinkCut, 1028},
        {"Cancel before the first block", End::CancelBeforeTheFirstBlock, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::unique_ptr<SimInstrument> sim;
        QString command;
        if (row.end == End::LinkCut) {
            sim = std::make_unique<XbtSenderSim>(tikoWithWholeHead, true);
            command = QStringLiteral("KytralTiko1");
        } else {
            QuintSim::Options options;
            options.version = row.end == End::RefusedVersion ? 1 : TKytralZorvan::kBlockDumpVersionVmn;
            options.size = row.end == End::RefusedVersion ? 260 : 0;
            options.stores = QuintStores(3, 1);
            options.dump = QuintEncoder::BlockDump(QuintEncoder::Samples(3));
            options.blockFaults.silentAfterBlocks = 0;
            sim = std::make_unique<QuintSim>(options);
            command = QStringLiteral("KytralZorvan1");
        }
        auto form = MakeWindow(sim.get(), row.end == End::LinkCut ? 2400 : 273000);
        form->Command(QStringLiteral("Usb"))->trigger();
        bool acted = false;
        clock->OnAdvance([&](qint64) {
            if (acted || sim->BytesReceived() == 0)
                return;
            if (row.end == End::LinkCut && sim->BytesSent() >= 4 + row.cutAfterBytes * 34 / 32) {
                acted = true;
                device->Unplug();
            } else if (row.end == End::CancelBeforeTheFirstBlock && clock->NowMs() > 20000) {
                acted = true;
                if (QAbstractButton* cancel = ModalCancelButton<TKytralZorvanFrm>())
                    cancel->click();
            }
        });
        if (row.end == End::LinkCut) {
            ui.Expect(QStringLiteral("< Ok > button on PC")).Expect(QStringLiteral("Port err."));
        } else {
            WhenDialogShown<TKytralZorvanFrm>([](TKytralZorvanFrm* dialog) { dialog->OkBtn->click(); });
            ui.Expect(ZorvanFrmText::SelectDownload)
                .Expect(row.end == End::RefusedVersion ? ZorvanDownloadText::BadVersion : ZorvanDownloadText::ErrorOnData);
        }
        form->Command(command)->trigger();

        EXPECT_TRUE(ui.FileDialogsShown().empty()) << "no save offered";
        ASSERT_NE(form->FData, nullptr);
        EXPECT_EQ(form->FData->RecordCount(), 0);
        EXPECT_TRUE(form->FRowKeep.empty());
        EXPECT_TRUE(form->IsSaved()) << "nothing left unsaved";
        EXPECT_FALSE(form->Command(QStringLiteral("Save1"))->isEnabled());
        EXPECT_FALSE(device->IsOpen());
        EXPECT_TRUE(ui.AllAnswered());
        ui = ScriptedInteraction();
    }
}

// The same over the wireless box: the meter stops answering, the port's wait
// keeps the window alive, and Cancel ends it at once instead of after the
// port's 300 s.
TEST_F(DownloadMainFrm, ReceiveOverTheWirelessBoxStalledThenCancelled)
{
    XbtSenderSim sim(MeterTransfer<TTikoStoredRecord>(DeviceType::Tiko, 40), true);
    const qint64 tiko = sizeof(TTikoStoredRecord);
    LoopbackTcpServer server(sim, {.stallAfterBytes = 4 + (5 + tiko * 6) * 34 / 32});
    auto form = MakeWirelessWindow(server.Port());
    ui.ExpectInput(QStringLiteral("Enter IP address"), QString());
    form->Command(QStringLiteral("Skylet"))->trigger();
    qint64 pressedAtMs = -1;
    QObject::connect(form->StopDownload, &QAbstractButton::pressed, form.get(), [&] { pressedAtMs = tcpClock.NowMs(); });
    // The user presses Cancel a moment into the transfer; the click reaches
    // the window only through the port's pump.
    QTimer user;
    int ticksWhileShown = 0;
    QObject::connect(&user, &QTimer::timeout, form.get(), [&] {
        if (form->DownloadGB->isVisible() && ++ticksWhileShown == 30)
            QTest::mouseClick(form->StopDownload, Qt::LeftButton);
    });
    user.start(10);
    const QString file = dir.filePath(QStringLiteral("wireless-stalled.bin"));
    ui.Expect(QStringLiteral("check if the Skylet box is in access point to 2400 bauds"))
        .Expect(QStringLiteral("Connect Skylet"))
        .Expect(QStringLiteral("< Ok > button on PC"))
        .Expect(QStringLiteral("Port err. get IP"))
        .ExpectSave(file);
    form->Command(QStringLiteral("KytralTiko1"))->trigger();

    ASSERT_GE(pressedAtMs, 0) << "the window took the Cancel while the port waited";
    EXPECT_LE(tcpClock.NowMs() - pressedAtMs, 100) << "the command ended at once";
    EXPECT_LT(tcpClock.NowMs(), TPortIP::kGetCharWaitMs);
    ASSERT_NE(form->FData, nullptr);
    EXPECT_GT(form->FData->RecordCount(), 0);
    EXPECT_LT(form->FData->RecordCount(), 40);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_FALSE(form->Ports().CurrentPort()->IsOpen());
    EXPECT_TRUE(ui.AllAnswered());
}
