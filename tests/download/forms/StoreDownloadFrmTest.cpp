/*
 * Tests the store-download dialogs for three instruments as one parameterized suite. Each case
 * runs against a simulated instrument reached through a fake USB bridge on a virtual clock.
 * UsbDialogRig wires the simulator, port holder, busy state and link together, then builds the
 * dialog the way the download commands do. The tests check the controls and ranges, ranged
 * downloads, cancelling while stores arrive, the case with no port, and help. A separate test
 * checks which host a Skylet port opens. Each test queues the messages it expects on a scripted
 * interaction and finally checks that all were answered.
 */
#include "download/LinkPortHolder.h"
#include "download/TKytralV9.h"
#include "download/TPortIP.h"
#include "download/TPortUSB.h"
#include "download/TTavik6.h"
#include "download/forms/TKytralV9Frm.h"
#include "download/forms/TTavik6Frm.h"
#include "platform/Help.h"

#include "tests/download/ReceiverStores.h"
#include "tests/support/FakeD2xx.h"
#include "tests/support/LoopbackVirtualClock.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/RecordingProcessLauncher.h"
#include "tests/support/RecordingTcpConnector.h"
#include "tests/support/RenderReview.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/ScriptedPump.h"
#include "tests/support/VirtualClock.h"
#include "tests/support/sims/LoopbackTcpServer.h"
#include "tests/support/sims/StoreSims.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The enumerator order must match the rows of Kinds(), because AddressPassedToOpen indexes Kinds()
// by the enumerator's value.
enum class Dialog { Tavik6, Tavik6_20, KytralV9 };

// Per-variant expectations: the frame size the simulator sends per store, the message shown when a
// download is cut short, and the range and starting value of the Last spin box.
struct DialogKind {
    const char* name;
    Dialog dialog;
    int frameSize;
    QString failureText;
    int lastMaximum;
    int lastValue;
};

// KytralV9 is the one variant whose Last value (818) starts below its maximum (1022).
std::vector<DialogKind> Kinds()
{
    return {{"Tavik6", Dialog::Tavik6, TTavik6::kFrameSize, QStringLiteral("Port error"), 2500, 2500},
            {"Tavik6_20", Dialog::Tavik6_20, TTavik6_20::kFrameSize, QStringLiteral("Port error"), 1890, 1890},
            {"KytralV9", Dialog::KytralV9, TKytralV9::kFrameSize, QStringLiteral("Read error"), 1022, 818}};
}

// Stores 1..count of the dialog's instrument; each store's Vp is its number.
QList<QByteArray> Stores(Dialog dialog, int count)
{
    switch (dialog) {
    case Dialog::Tavik6:
        return NumberedStoreFrames<TTavik6Record>(count);
    case Dialog::Tavik6_20:
        return NumberedStoreFrames<TTavik6_20Record>(count);
    // KytralV9 is reached through the default branch.
    default:
        return NumberedStoreFrames<TKytralV9Record>(count);
    }
}

// The caller owns the returned family and must keep it alive while the dialog exists, because the
// dialog is given only a raw pointer.
std::unique_ptr<StoredRecordFamily> DataFor(Dialog dialog)
{
    switch (dialog) {
    case Dialog::Tavik6:
        return std::make_unique<TTavik6>();
    case Dialog::Tavik6_20:
        return std::make_unique<TTavik6_20>();
    default:
        return std::make_unique<TKytralV9>();
    }
}

// The dialog as the download commands make it; the V9 command makes the
// window's port before its dialog.
std::unique_ptr<TStoreDownloadFrm> MakeDialog(Dialog dialog, const TStoreDownloadLink& link, StoredRecordFamily* data)
{
    // For V9 the port is made through the holder before the dialog is constructed. The Tavik
    // dialog instead receives a flag for the 20 variant and whether the link is USB.
    if (dialog == Dialog::KytralV9) {
        link.ports->PortFor(link.portKind, StoreLink::kBaud, link.skyletAddress);
        return std::make_unique<TKytralV9Frm>(nullptr, link, data);
    }
    return std::make_unique<TTavik6Frm>(nullptr, dialog == Dialog::Tavik6_20, link.portKind == PortKindUsb, link,
                                        data);
}

// A dialog on the window's USB link, its instrument behind the fake bridge.
struct UsbDialogRig {
    // Members are initialized in declaration order, not in the order this list shows. The clock
    // comes before the pump and the simulator before the device, so reordering the fields would
    // hand an unconstructed object to pump or device. The holder's factory ignores its argument
    // and wraps the one shared device in a new USB port each time.
    UsbDialogRig(const DialogKind& k, int storesHeld, StoreSimFaults faults = {})
        : kind(k), pump(clock), sim(k.frameSize, Stores(k.dialog, storesHeld), 2 * storesHeld, faults),
          device(std::make_shared<FakeD2xx>(clock, &sim, 9600)),
          holder([this](int) { return std::make_unique<TPortUSB>(LinkServices{&ui, &clock, &pump}, device); }, ui),
          data(DataFor(k.dialog))
    {
        device->SetLogging(false);
        link.ui = &ui;
        link.ports = &holder;
        link.portKind = PortKindUsb;
        link.busy = &busy;
        // The link must be filled in first, because for V9 MakeDialog reads link.ports at once.
        dialog = MakeDialog(k.dialog, link, data.get());
    }

    DialogKind kind;
    VirtualClock clock;
    ScriptedInteraction ui;
    ScriptedPump pump;
    StoreSim sim;
    std::shared_ptr<FakeD2xx> device;
    LinkPortHolder holder;
    BusyState busy;
    TStoreDownloadLink link;
    std::unique_ptr<StoredRecordFamily> data;
    // Declared last so it is destroyed first, before the data, holder and busy state it was given.
    std::unique_ptr<TStoreDownloadFrm> dialog;
};

class StoreDownloadFrmTest : public ::testing::TestWithParam<DialogKind> {};

// Lets gtest print the parameter by its name in failure messages instead of as raw bytes.
void PrintTo(const DialogKind& kind, std::ostream* os)
{
    *os << kind.name;
}

}  // namespace

// First runs 1..1022 for every variant; only Last differs per variant.
TEST_P(StoreDownloadFrmTest, ControlsAndLimits)
{
    UsbDialogRig rig(GetParam(), 1);
    TStoreDownloadFrm& d = *rig.dialog;
    EXPECT_EQ(d.windowTitle(), GetParam().dialog == Dialog::KytralV9 ? QStringLiteral("Kytral  / Tavik T")
                                                                     : QStringLiteral("Tavik6"));
    EXPECT_EQ(d.CSfirststore->minimum(), 1);
    EXPECT_EQ(d.CSfirststore->maximum(), 1022);
    EXPECT_EQ(d.CSfirststore->value(), 1);
    EXPECT_EQ(d.CSlaststore->minimum(), 1);
    EXPECT_EQ(d.CSlaststore->maximum(), GetParam().lastMaximum);
    EXPECT_EQ(d.CSlaststore->value(), GetParam().lastValue);
    const QList<QCheckBox*> boxes = d.GBarray->findChildren<QCheckBox*>();
    // Guards that the group holds exactly the ten named boxes and no others; the loop below reads
    // the boxes by field, not from this list.
    ASSERT_EQ(boxes.size(), 10);
    QStringList captions;
    for (QCheckBox* box : {d.arrayboxdd, d.arrayboxpd, d.arrayboxpp, d.arrayboxgr, d.arrayboxsv, d.arrayboxsp,
                           d.arrayboxwv, d.arrayboxwp, d.arrayboxhs, d.arrayboxo}) {
        captions << box->text();
        EXPECT_TRUE(box->isChecked());
    }
    EXPECT_EQ(captions, QStringList({"Dipole Dipole", "Pole Dipole", "Pole Pole", "Grad. RCTGL", "Schlum. VES",
                                     "Schlum. PRF", "Wenner VES", "Wenner PRF", "Hole surf.", "Other"}));
    EXPECT_EQ(d.GBarray->toolTip(), QStringLiteral("Select all types of electrode arrays you want to store"));
    EXPECT_EQ(d.GBconfiguration->title(), QStringLiteral(" Configuration "));
    EXPECT_EQ(d.GBstorage->title(), QStringLiteral(" Storage "));
    // isVisible is false for a widget never shown, so the bar is checked only after show().
    d.show();
    EXPECT_FALSE(d.ProgressBarV9->isVisible());
    KeepForReview(d.grab().toImage(), QStringLiteral("store-dialog-") + GetParam().name);
}

// Enter in "Last #:" downloads and closes the dialog with OK, in the modal loop
// the commands run it in.
TEST_P(StoreDownloadFrmTest, EnterInLastDownloadsAndCloses)
{
    // Five stores are held, and the range 2..4 is chosen so stores at both ends are left out.
    UsbDialogRig rig(GetParam(), 5);
    rig.dialog->CSfirststore->setValue(2);
    rig.dialog->CSlaststore->setValue(4);
    rig.ui.Expect(kStoreOperatorText);
    // exec() blocks, so the key press is made from the callback that runs once the modal dialog is
    // up.
    WhenModalShown([](QWidget* modal) {
        auto* last = static_cast<TStoreDownloadFrm*>(modal)->CSlaststore;
        last->setFocus();
        QTest::keyClick(last, Qt::Key_Return);
    });
    EXPECT_EQ(rig.dialog->exec(), QDialog::Accepted);
    // The simulator counts four requests while only stores 2, 3 and 4 are kept.
    EXPECT_EQ(rig.sim.Requests(), 4);
    EXPECT_TRUE(rig.sim.Ended());
    EXPECT_EQ(KeptStoreNumbers(*rig.data), QList<int>({2, 3, 4}));
    EXPECT_FALSE(rig.dialog->GBconfiguration->isEnabled());
    EXPECT_FALSE(rig.holder.CurrentPort()->IsOpen());
    EXPECT_TRUE(rig.ui.AllAnswered());
}

// First 10, Last 4: Last becomes 10 before the download.
TEST_P(StoreDownloadFrmTest, LastRaisedToFirst)
{
    UsbDialogRig rig(GetParam(), 12);
    rig.dialog->CSfirststore->setValue(10);
    rig.dialog->CSlaststore->setValue(4);
    // Unchecking Dipole Dipole clears only the lowest of the ten mask bits: 0x3FF becomes 0x3FE.
    rig.dialog->arrayboxdd->setChecked(false);
    rig.ui.Expect(kStoreOperatorText);
    // A click without exec() still sets result(), which is checked next.
    rig.dialog->OkBtn->click();
    EXPECT_EQ(rig.dialog->result(), QDialog::Accepted);
    EXPECT_EQ(rig.dialog->CSlaststore->value(), 10);
    EXPECT_EQ(rig.sim.Requests(), 10);
    EXPECT_EQ(rig.dialog->FArrayMask, 0x3FE);
    EXPECT_EQ(KeptStoreNumbers(*rig.data), QList<int>({10}));
    EXPECT_TRUE(rig.ui.AllAnswered());
}

// While the stores come the window is busy, Download and Enter do nothing,
// and Cancel closes the port and the dialog; stores 1-6 stay.
TEST_P(StoreDownloadFrmTest, CancelWhileDownloading)
{
    // Ten stores are held, and the callbacks below fire at three and at six frames.
    UsbDialogRig rig(GetParam(), 10);
    TStoreDownloadFrm& d = *rig.dialog;
    const int frame = GetParam().frameSize;
    bool busyMeanwhile = false;
    bool barShown = false;
    // At three frames the dialog should be busy with its bar shown. The Download click and Enter
    // press made here must neither restart nor end the transfer.
    rig.pump.AfterBytes(3 * frame, [&] {
        busyMeanwhile = rig.busy.IsBusy() && d.Downloading();
        barShown = d.ProgressBarV9->isVisible();
        d.OkBtn->click();
        QTest::keyClick(d.CSlaststore, Qt::Key_Return);
        KeepForReview(d.grab().toImage(), QStringLiteral("store-dialog-downloading-") + GetParam().name);
    });
    // Cancel at six frames is what leaves exactly stores 1..6 kept.
    rig.pump.AfterBytes(6 * frame, [&] { d.BitBtn1->click(); });
    d.CSlaststore->setValue(10);
    // The operator prompt comes first, then the variant's failure text as the read is cut off.
    rig.ui.Expect(kStoreOperatorText).Expect(GetParam().failureText);
    WhenModalShown([](QWidget* modal) { static_cast<TStoreDownloadFrm*>(modal)->OkBtn->click(); });
    EXPECT_EQ(d.exec(), QDialog::Rejected);
    EXPECT_TRUE(busyMeanwhile);
    EXPECT_TRUE(barShown);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(rig.busy.IsBusy());
    EXPECT_FALSE(d.ProgressBarV9->isVisible());
    EXPECT_EQ(rig.sim.Requests(), 6);
    // reached is 7 while only stores 1 through 6 are kept.
    EXPECT_EQ(d.Result().reached, 7);
    EXPECT_EQ(KeptStoreNumbers(*rig.data), QList<int>({1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(rig.holder.CurrentPort()->IsOpen());
    EXPECT_TRUE(rig.ui.AllAnswered());
}

// With neither link chosen and no port made, nothing is downloaded.
TEST_P(StoreDownloadFrmTest, NoLinkChosen)
{
    ScriptedInteraction ui;
    // The factory returns no port, so every port request fails.
    LinkPortHolder holder([](int) -> std::unique_ptr<TPortVirt> { return nullptr; }, ui);
    std::unique_ptr<StoredRecordFamily> data = DataFor(GetParam().dialog);
    // No address, and null in the last two link fields.
    TStoreDownloadLink link{&ui, &holder, 1, QString(), nullptr, nullptr};
    std::unique_ptr<TStoreDownloadFrm> dialog = MakeDialog(GetParam().dialog, link, data.get());
    ui.Expect(QStringLiteral("Not supported"));
    dialog->OkBtn->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The stream is not empty after this failed download.
    EXPECT_EQ(data->FStream.Size(), 1029);
    EXPECT_TRUE(ui.AllAnswered());
}

TEST_P(StoreDownloadFrmTest, HelpOpensTheDownloadPage)
{
    UsbDialogRig rig(GetParam(), 1);
    RecordingProcessLauncher launcher;
    // The launcher records the call instead of starting a program.
    SetHelpService(&launcher, QStringLiteral(VORLEX_HELP_SOURCE_DIR));
    rig.dialog->BitBtn3->click();
    // Reset before the local launcher goes out of scope, so no later test reaches a destroyed
    // launcher.
    SetHelpService(nullptr, QString());
    ASSERT_EQ(launcher.Calls().size(), 1u);
    // Only the file name is compared, since the directory depends on the build's help source path.
    EXPECT_EQ(QFileInfo(launcher.Calls()[0].program).fileName(), QStringLiteral("receiver-download.html"));
}

// The name generator gives test names such as
// Dialogs/StoreDownloadFrmTest.ControlsAndLimits/Tavik6.
INSTANTIATE_TEST_SUITE_P(Dialogs, StoreDownloadFrmTest, ::testing::ValuesIn(Kinds()),
                         [](const ::testing::TestParamInfo<DialogKind>& info) { return info.param.name; });

// Over the wireless box with a client address, on a port made earlier: the
// receivers' dialog opens the box the user named, the V9 dialog the access point.
TEST(StoreDownloadFrmSkylet, AddressPassedToOpen)
{
    struct Row {
        Dialog dialog;
        QString expectedHost;
    };
    const Row rows[] = {{Dialog::Tavik6, QStringLiteral("10.0.0.9")},
                        {Dialog::Tavik6_20, QStringLiteral("10.0.0.9")},
                        {Dialog::KytralV9, kSkyletDefaultAddress}};
    for (const Row& row : rows) {
        // Relies on the Dialog enumerators matching the order of Kinds().
        const DialogKind kind = Kinds()[std::size_t(row.dialog)];
        SCOPED_TRACE(kind.name);
        StoreSim sim(kind.frameSize, Stores(row.dialog, 3), 6);
        LoopbackTcpServer server(sim);
        LoopbackVirtualClock clock;
        ScriptedInteraction ui;
        ScriptedPump pump(clock);
        RecordingTcpConnector* connector = nullptr;
        // The factory keeps a pointer to the connector it hands to the port, so its recorded calls
        // can be read after the port owns it.
        LinkPortHolder holder(
            [&](int) {
                auto recorder = std::make_unique<RecordingTcpConnector>(server.Port());
                connector = recorder.get();
                return std::make_unique<TPortIP>(LinkServices{&ui, &clock, &pump}, std::move(recorder));
            },
            ui);
        // Making the Skylet port ahead of time shows this baud prompt once.
        ui.Expect(QStringLiteral("check if the Skylet box is in access point to 9600 bauds"));
        holder.PortFor(PortKindSkylet, 9600, QStringLiteral("10.0.0.9"));
        std::unique_ptr<StoredRecordFamily> data = DataFor(row.dialog);
        const TStoreDownloadLink link{&ui, &holder, PortKindSkylet, QStringLiteral("10.0.0.9"), nullptr, nullptr};
        std::unique_ptr<TStoreDownloadFrm> dialog = MakeDialog(row.dialog, link, data.get());
        dialog->CSlaststore->setValue(3);
        // On Download, the Skylet connect prompt comes first, then the operator text.
        ui.Expect(QStringLiteral("Connect Skylet")).Expect(kStoreOperatorText);
        dialog->OkBtn->click();
        ASSERT_NE(connector, nullptr);
        ASSERT_EQ(connector->Calls().size(), 1u);
        // Tavik dialogs connect to the address in the link, while V9 ignores it and uses
        // kSkyletDefaultAddress.
        EXPECT_EQ(connector->Calls()[0].host, row.expectedHost);
        EXPECT_EQ(KeptStoreNumbers(*data), QList<int>({1, 2, 3}));
        EXPECT_TRUE(ui.AllAnswered());
    }
}
