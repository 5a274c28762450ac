// The current-generation download against its wire time: the whole memory
// through the fake USB bridge on the virtual clock (record by record and as
// blocks), where the benchmark's own time is the processor time the routine
// costs; and a short record transfer from a loopback instrument paced at
// 115200 baud, in real time.
#include "tests/download/ZorvanDownloadRig.h"
#include "tests/support/TcpPortRig.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr int kFullMemory = 45000;

// The link time against the bare wire time, and against the wire time with
// the USB bridge's delay on each exchange (nothing on a loopback line).
void ReportAgainstWire(benchmark::State& state, double linkMs, double wireMs, double withBridgeMs, int records)
{
    state.counters["records"] = records;
    state.counters["link_ms"] = linkMs;
    state.counters["wire_ms"] = wireMs;
    state.counters["ratio_to_wire"] = linkMs / wireMs;
    state.counters["ratio_to_wire_and_bridge"] = linkMs / withBridgeMs;
}

// A whole download of count rows through the fake USB bridge.
void DownloadOverFakeUsb(benchmark::State& state, const QuintSim::Options& options, int count, qint64 exchanges,
                         double pausesMs)
{
    for (auto _ : state) {
        UsbQuintRig rig(options);
        const qint64 start = rig.clock.NowMs();
        if (!rig.Download(1, count).Complete() || rig.data.RecordCount() != count) {
            state.SkipWithError("the transfer did not complete");
            return;
        }
        const double linkMs = double(rig.clock.NowMs() - start);
        ReportAgainstWire(state, linkMs, QuintWireMs(rig.sim, UsbQuintRig::kBaud, exchanges, 0, pausesMs),
                          QuintWireMs(rig.sim, UsbQuintRig::kBaud, exchanges, kUsbBridgeTurnaroundMs, pausesMs),
                          count);
    }
}

void BM_ZorvanRecordsFakeUsb(benchmark::State& state)
{
    const int records = int(state.range(0));
    QuintSim::Options options;
    options.stores = QuintStores(records, 3);
    DownloadOverFakeUsb(state, options, records, records + 1, kRecordTransferPauseMs);
}
BENCHMARK(BM_ZorvanRecordsFakeUsb)->Arg(kFullMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ZorvanBlocksFakeUsb(benchmark::State& state)
{
    const int blocks = int(state.range(0));
    QuintSim::Options options;
    options.version = TKytralZorvan::kBlockDumpVersionIab;
    options.size = 0;
    options.dump = QuintEncoder::BlockDump(QuintEncoder::Samples(blocks));
    DownloadOverFakeUsb(state, options, blocks, blocks + 2, 0);
}
BENCHMARK(BM_ZorvanBlocksFakeUsb)->Arg(kFullMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ZorvanRecordsLoopbackPaced(benchmark::State& state)
{
    const int baud = 115200;
    const int records = int(state.range(0));
    QuintSim::Options options;
    options.stores = QuintStores(records, 3);
    for (auto _ : state) {
        QuintSim sim(options);
        LoopbackTcpServer server(sim, SimLinkOptions{baud, -1, -1, -1});
        TcpPortRig rig(SteadyLinkClock::Instance(), server.Port());
        if (rig.Open() != PortKindSkylet) {
            state.SkipWithError("no connection to the loopback instrument");
            return;
        }
        TKytralZorvan data;
        data.SetServices({&rig.ui, nullptr, nullptr});
        StatusLines status;
        QElapsedTimer watch;
        watch.start();
        if (!data.Download(*rig.port, 1, records, {}, nullptr, status.Status(), {}).Complete()) {
            state.SkipWithError("the transfer did not complete");
            return;
        }
        const double linkMs = double(watch.nsecsElapsed()) / 1e6;
        const double wireMs = QuintWireMs(sim, baud, records + 1, 0, kRecordTransferPauseMs);
        ReportAgainstWire(state, linkMs, wireMs, wireMs, records);
    }
}
BENCHMARK(BM_ZorvanRecordsLoopbackPaced)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
