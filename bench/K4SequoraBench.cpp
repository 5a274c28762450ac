// The multi-electrode conversion of one full data file (1500 measurements,
// its sequence file read from disk) and a ".k3m" transfer of 64000
// measurements in full data files, every save dialog answered at once; the
// serial download of a full file against its wire time, on the fake USB
// bridge and over a paced loopback line, and the processor time of waiting
// for the meter to start.
#include "bench/ProcessCpu.h"
#include "download/TKytralK4SequoraII.h"
#include "platform/MemoryStream.h"

#include "tests/support/SequoraEncoder.h"
#include "tests/support/TcpPortRig.h"
#include "tests/support/UsbLinkRig.h"
#include "tests/support/sims/SequoraSims.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

namespace enc = SequoraEncoder;

constexpr int kFullFile = kK3mMaxEntries;
constexpr int kMeasurements = TKytral::kMaxRecords;

// A sequence folder holding the sequence file of the data file.
class SequenceFolder {
public:
    explicit SequenceFolder(const SequoraDataFile& file)
    {
        QDir(dir.path()).mkpath(QStringLiteral("Kytral"));
        QFile out(dir.filePath(QStringLiteral("Kytral/") + QString::fromLatin1(enc::SqxName(file))));
        if (out.open(QIODevice::WriteOnly))
            out.write(enc::Sqx(enc::SequenceFor(file)));
    }
    QString Path() const { return dir.path(); }

private:
    QTemporaryDir dir;
};

void ConvertFullDataFile(benchmark::State& state)
{
    const SequoraDataFile file = enc::SampleFile(kFullFile);
    const SequenceFolder folder(file);
    TKytralK4SequoraII data;
    MemoryStream raw;
    raw.Assign(enc::K3m({file}));
    data.LoadRawDump(raw, folder.Path());
    for (auto _ : state) {
        data.ConvertDataFile(data.FDataFile, folder.Path(), 1);
        benchmark::DoNotOptimize(data.FStream.Data());
    }
    state.counters["records"] = data.RecordCount();
}

void LoadK3m64000(benchmark::State& state)
{
    const SequoraDataFile full = enc::SampleFile(kFullFile);
    const SequenceFolder folder(full);
    std::vector<SequoraDataFile> files(kMeasurements / kFullFile, full);
    SequoraDataFile rest = full;
    rest.measures.resize(kMeasurements % kFullFile);
    files.push_back(rest);
    MemoryStream raw;
    raw.Assign(enc::K3m(files));
    TKytralK4SequoraII data;
    for (auto _ : state) {
        data.LoadRawDump(raw, folder.Path());
        benchmark::DoNotOptimize(data.FStream.Data());
    }
    state.counters["files"] = double(files.size());
    state.counters["bytes"] = double(raw.Size());
}

constexpr int kBaud = 9600;

// Answers the operator box with OK and every save dialog with Cancel.
class AnsweringInteraction final : public Interaction {
public:
    int Message(const MessageRequest&) override { return IdOk; }
    std::optional<QString> AskText(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<FileChoice> ChooseFiles(const FileDialog&) override { return std::nullopt; }
    std::optional<QString> ChooseFolder(const FolderDialog&) override { return std::nullopt; }
};

// One full file at 9600 baud through the fake bridge, on its virtual clock:
// the time from the meter's first byte to the end, against the bytes of both
// directions (and of the meter's alone) plus the 200 ms that end the transfer.
void SerialFullFileFake(benchmark::State& state)
{
    SequoraDataFile file = enc::SampleFile(kFullFile, 200);
    const SequenceFolder folder(file);
    const QByteArray stream = enc::K3m({file});
    double elapsedMs = 0, bothWaysMs = 0, meterWayMs = 0;
    for (auto _ : state) {
        SequoraSenderSim sim(stream, kBaud);
        UsbLinkRig usb(&sim, kBaud);
        AnsweringInteraction ui;
        if (!usb.OpenQuietly(kBaud)) {
            state.SkipWithError("the fake device did not open");
            return;
        }
        usb.device->SetLogging(false);
        TKytralK4SequoraII data;
        data.SetServices({&ui, nullptr, nullptr});
        data.Download(usb.port, folder.Path());
        elapsedMs += double(usb.clock.NowMs()) - double(sim.StartedAtUs()) / 1000.0;
        bothWaysMs += WireTime(kBaud).Bytes(sim.BytesReceived() + sim.BytesSent()).Pause(200).Ms();
        meterWayMs += WireTime(kBaud).Bytes(sim.BytesSent()).Pause(200).Ms();
        if (data.RecordCount() != kFullFile)
            state.SkipWithError("not every measurement came");
    }
    state.counters["ratio_to_wire_both_ways"] = elapsedMs / bothWaysMs;
    state.counters["ratio_to_wire_meter_way"] = elapsedMs / meterWayMs;
}

// A file of 200 entries from a loopback meter that sends at 9600 baud, in
// real time; the wireless link's 2.2 s of silence at the end is the
// protocol's own pause.
void SerialPacedLoopback(benchmark::State& state)
{
    const SequoraDataFile file = enc::SampleFile(int(state.range(0)), 60);
    const SequenceFolder folder(file);
    double elapsedMs = 0, wireMs = 0;
    for (auto _ : state) {
        SequoraSenderSim sim(enc::K3m({file}), kBaud, {}, 50000);
        RealTimeLoopbackPort meter(sim);
        if (!meter.opened) {
            state.SkipWithError("no connection to the loopback meter");
            return;
        }
        AnsweringInteraction ui;
        TKytralK4SequoraII data;
        data.SetServices({&ui, nullptr, nullptr});
        QElapsedTimer watch;
        watch.start();
        data.Download(meter.port, folder.Path());
        elapsedMs += double(watch.nsecsElapsed()) / 1e6 - 50.0;
        wireMs += WireTime(kBaud).Bytes(sim.BytesReceived() + sim.BytesSent()).Pause(2200).Ms();
    }
    state.counters["ratio_to_wire"] = elapsedMs / wireMs;
}

// Waiting 5 s for a meter that has not started yet (the user still choosing
// the serial link on it): processor time of the whole process over the wait.
void SerialWaitForStart(benchmark::State& state)
{
    double cpuMs = 0, wallMs = 0;
    for (auto _ : state) {
        SequoraSenderSim sim(QByteArray(), kBaud);
        QElapsedTimer watch;
        RealTimeLoopbackPort* closing = nullptr;
        RealTimeLoopbackPort meter(sim, {}, [&] {
            if (closing && watch.elapsed() >= 5000)
                closing->port.Close();
        });
        closing = &meter;
        AnsweringInteraction ui;
        TKytralK4SequoraII data;
        data.SetServices({&ui, nullptr, nullptr});
        const double before = ProcessCpuMs();
        watch.start();
        data.Download(meter.port, QString());
        wallMs += double(watch.elapsed());
        cpuMs += ProcessCpuMs() - before;
    }
    state.counters["cpu_percent"] = 100.0 * cpuMs / wallMs;
}

}  // namespace

BENCHMARK(ConvertFullDataFile)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadK3m64000)->Unit(benchmark::kMillisecond);
BENCHMARK(SerialFullFileFake)->Unit(benchmark::kMillisecond);
BENCHMARK(SerialPacedLoopback)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SerialWaitForStart)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
