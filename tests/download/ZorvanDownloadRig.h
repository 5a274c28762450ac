#pragma once

#include "download/TKytralZorvan.h"
#include "tests/support/QuintEncoder.h"
#include "tests/support/UsbLinkRig.h"
#include "tests/support/sims/QuintSim.h"
#include "tests/support/sims/WireTime.h"

#include <QStringList>
#include <memory>

// Stores 1..count of an instrument version, with distinct readings.
inline QList<QuintStore> QuintStores(int count, int version, int firstNumber = 1)
{
    QList<QuintStore> stores;
    const std::vector<QuintReading> readings = QuintEncoder::Samples(count);
    for (int i = 0; i < count; ++i) {
        const QuintReading& r = readings[std::size_t(i)];
        stores.append({firstNumber + i, r.dateWord, QuintEncoder::Record(r, version)});
    }
    return stores;
}

// An unused store of the instrument: its name is eleven 0xFF and a zero byte.
inline QuintStore EmptyQuintStore(int number, int version)
{
    QuintReading reading;
    QByteArray record = QuintEncoder::Record(reading, version);
    record.replace(0, 12, QuintEncoder::EmptySlotName());
    return {number, 0, record};
}

// The Rho of every row, which tells the readings apart.
inline QList<float> Rhos(const TKytral& data)
{
    QList<float> rhos;
    for (int i = 0; i < data.RecordCount(); ++i)
        rhos.append(data.Record(i)->Rho);
    return rhos;
}

// The Rho of count sample readings from the index from.
inline QList<float> SampleRhos(int count, int from = 0)
{
    QList<float> rhos;
    const auto samples = QuintEncoder::Samples(from + count);
    for (int i = from; i < from + count; ++i)
        rhos.append(samples[std::size_t(i)].rho);
    return rhos;
}

// What the USB bridge adds to each request and answer: the host's byte
// reaches the instrument a moment after its wire time, and the answer's last
// bytes wait in the chip for its latency timer.
inline constexpr double kUsbBridgeTurnaroundMs = FakeD2xx::kDeliveryDelayMs + TPortUSB::kLatencyMs;

// The time a download's bytes (both ways, as the instrument counted them)
// take on the line, with a turnaround on each request and answer and the
// protocol's own pauses.
inline double QuintWireMs(const SimInstrument& sim, int baud, qint64 exchanges, double turnaroundMs,
                          double pausesMs = 0)
{
    return WireTime(baud, turnaroundMs)
        .Bytes(sim.BytesReceived() + sim.BytesSent())
        .Exchanges(exchanges)
        .Pause(pausesMs)
        .Ms();
}

// The pause before the first store of a record transfer.
inline constexpr double kRecordTransferPauseMs = 300;

// The status lines a download showed, in order.
struct StatusLines {
    ZorvanDownloadStatus Status()
    {
        return {[this](const QString& text) { lines.append(text); }, [this](bool shown) { shownSwitches.append(shown); }};
    }
    QStringList lines;
    QList<bool> shownSwitches;
};

// The instrument behind the fake USB bridge at 273000 baud, all on one
// virtual clock, with a USB port opened on it.
struct UsbQuintRig {
    static constexpr int kBaud = 273000;

    explicit UsbQuintRig(QuintSim::Options options) : sim(std::move(options)), link(&sim, kBaud)
    {
        device->SetLogging(false);
        data.SetServices({&ui, nullptr, nullptr});
        opened = link.OpenQuietly(kBaud) ? PortKindUsb : 0;
    }

    ZorvanDownloadResult Download(int first, int last, const QByteArray& selection = {},
                                  const QByteArray& linkText = {})
    {
        return data.Download(port, first, last, selection, nullptr, status.Status(), linkText);
    }

    QuintSim sim;
    UsbLinkRig link;
    VirtualClock& clock = link.clock;
    ScriptedInteraction& ui = link.ui;
    ScriptedPump& pump = link.pump;
    std::shared_ptr<FakeD2xx>& device = link.device;
    TPortUSB& port = link.port;
    TKytralZorvan data;
    StatusLines status;
    int opened = 0;
};
