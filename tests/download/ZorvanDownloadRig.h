#pragma once

#include "download/TKytralZorvan.h"
#include "download/TPortUSB.h"
#include "tests/support/FakeD2xx.h"
#include "tests/support/QuintEncoder.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/ScriptedPump.h"
#include "tests/support/VirtualClock.h"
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

// The poll echo, the two identification lines, the version and size, the range.
inline qint64 QuintGreetingBytes(const QuintSim::Options& options)
{
    return 1 + options.where.size() + 2 + options.name.size() + 2 + 8 + 8;
}

// A record transfer on the line: per store the control byte and the frame
// (number, date word, record, check), the selection's zero byte, the end
// number, the pause before the first store.
inline double RecordTransferWireMs(const QuintSim::Options& options, int baud, int records, double turnaroundMs)
{
    constexpr qint64 kExchangeBytes = 1 + 4 + 4 + 272 + 4;
    return WireTime(baud, turnaroundMs)
        .Bytes(QuintGreetingBytes(options) + 1 + qint64(records) * kExchangeBytes + 1 + 4)
        .Exchanges(records + 1)
        .Pause(300)
        .Ms();
}

// A C transfer on the line: the sync and total, per block its number out
// and the echo, length word, 528 bytes and check back, and the end exchange.
inline double BlockTransferWireMs(const QuintSim::Options& options, int baud, int blocks, double turnaroundMs)
{
    constexpr qint64 kExchangeBytes = 2 + 2 + 2 + 528 + 2;
    return WireTime(baud, turnaroundMs)
        .Bytes(QuintGreetingBytes(options) + 1 + 5 + qint64(blocks) * kExchangeBytes + 4)
        .Exchanges(blocks + 2)
        .Ms();
}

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

    explicit UsbQuintRig(QuintSim::Options options)
        : sim(std::move(options)), pump(clock), device(std::make_shared<FakeD2xx>(clock, &sim, kBaud)),
          port(LinkServices{&ui, &clock, &pump}, device)
    {
        device->SetLogging(false);
        data.SetServices({&ui, nullptr, nullptr});
        opened = port.Open(PortKindUsb, kBaud, QString(), false, QString(), 0);
        pump.Restart();
    }

    ZorvanDownloadResult Download(int first, int last, const QByteArray& selection = {},
                                  const QByteArray& linkText = {})
    {
        return data.Download(port, first, last, selection, nullptr, status.Status(), linkText);
    }

    QuintSim sim;
    VirtualClock clock;
    ScriptedInteraction ui;
    ScriptedPump pump;
    std::shared_ptr<FakeD2xx> device;
    TPortUSB port;
    TKytralZorvan data;
    StatusLines status;
    int opened = 0;
};
