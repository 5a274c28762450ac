#pragma once

#include "download/DownloadCommands.h"
#include "tests/download/InstrumentImages.h"
#include "tests/mainwindow/FakeDataFileWindow.h"
#include "tests/support/UsbLinkRig.h"

#include <QTemporaryDir>
#include <stdexcept>

// The window as the download commands see it, with a USB link to a simulated
// instrument through the fake bridge on a virtual clock.
class FakeDownloadWindow : public FakeDataFileWindow, public TDownloadWindow {
public:
    explicit FakeDownloadWindow(SimInstrument* instrument, int baud)
        : pump(clock), device(std::make_shared<FakeD2xx>(clock, instrument, baud)), files(*this),
          ports([this](int) { return std::make_unique<TPortUSB>(LinkServices{&ui, &clock, &pump}, device); }, ui)
    {
        device->SetLogging(false);
    }

    QString FinishDownload(int leastSize) override { return files.FinishDownload(leastSize); }
    bool ConfirmReplaceData() override { return files.ConfirmReplaceData(); }
    void ForgetFileName() override { files.ForgetFileName(); }
    // The window's own parts, as the file commands see them.
    void SetData(std::unique_ptr<TKytral> replacement) override { FakeDataFileWindow::SetData(std::move(replacement)); }
    uint32_t& DumpVersionField() override { return FakeDataFileWindow::DumpVersionField(); }
    void ShowDownloadPanel(bool shown) override { FakeDataFileWindow::ShowDownloadPanel(shown); }
    void SetDownloadText(const QString& text) override { FakeDataFileWindow::SetDownloadText(text); }
    QString SequoraIIFolder() const override { return FakeDataFileWindow::SequoraIIFolder(); }
    LinkPortHolder& Ports() override { return ports; }
    int LinkKind() const override { return PortKindUsb; }
    QString SkyletAddress() const override { return {}; }
    void ClearGrid() override
    {
        rows.clear();
        statusCounts.clear();
    }
    void ShowGrid(bool shown) override { gridShown = shown; }
    void ShowKeptCounts() override
    {
        statusCounts = KeepStatusText(data ? data->CountKept(rows) : 0, int(rows.size()));
    }
    ProgressReporter& DownloadProgress() override { return NullProgress::Instance(); }
    void RunDialog(const std::function<void()>& work) override { work(); }
    // From the transfer's start to its end, the window's Cancel must answer.
    void RunTransfer(const std::function<void()>& work) override
    {
        transferStartMs = clock.NowMs();
        const qint64 gapBefore = pump.LargestGapMs();
        pump.Restart();
        FakeDataFileWindow::RunLong(work, true);
        transferPumpGapMs = pump.LargestGapMs();
        commandPumpGapMs = std::max(gapBefore, transferPumpGapMs);
    }
    QString ModemDevice() const override { return modemDevice; }

    VirtualClock clock;
    ScriptedPump pump;
    std::shared_ptr<FakeD2xx> device;
    TDataFileCommands files;
    LinkPortHolder ports;
    bool gridShown = true;
    QString statusCounts;
    QString modemDevice;
    qint64 transferStartMs = -1;
    // The longest link time the last transfer went without a pump, and
    // the same from the window's start to the transfer's end.
    qint64 transferPumpGapMs = -1;
    qint64 commandPumpGapMs = -1;
};

inline const TReceiveCommand& Command(const char* handler)
{
    for (const TReceiveCommand& command : ReceiveCommands()) {
        if (QByteArray(command.handler) == handler)
            return command;
    }
    throw std::logic_error("no such command");
}

// A whole receive command on the fake window, on its virtual clock: the link
// time it took (opening and closing the port included) against the time its
// bytes take on the line, and the longest the window went without a pump
// during the transfer, and from the command's start to its end (the port's
// opening and closing wait unpumped).
struct ReceiveTiming {
    int records = 0;
    bool offered = false;
    double virtualMs = 0;
    double wireMs = 0;
    qint64 transferPumpGapMs = 0;
    qint64 commandPumpGapMs = 0;
    double Ratio() const { return wireMs > 0 ? virtualMs / wireMs : 0; }
};

inline ReceiveTiming TimeReceive(const TReceiveCommand& command, const QByteArray& transfer)
{
    XbtSenderSim sim(transfer, command.framing == TReceiveCommand::Framing::B);
    FakeDownloadWindow window(&sim, command.baud);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("received.bin"));
    window.ui.Expect(QStringLiteral("< Ok > button on PC")).ExpectSave(file);
    TDownloadCommands(window).Receive(command);
    ReceiveTiming timing;
    timing.records = window.data ? window.data->RecordCount() : 0;
    timing.offered = QFile::exists(file);
    timing.virtualMs = double(window.clock.NowMs());
    timing.wireMs = WireTime(command.baud).Bytes(sim.BytesReceived() + sim.BytesSent()).Ms();
    timing.transferPumpGapMs = window.transferPumpGapMs;
    timing.commandPumpGapMs = std::max(window.commandPumpGapMs, window.pump.LargestGapMs());
    return timing;
}
