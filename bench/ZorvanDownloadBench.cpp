// The current-generation download against its wire time: the whole memory
// through the fake USB bridge on the virtual clock (record by record and as
// blocks), where the benchmark's own time is the processor time the routine
// costs; and a short record transfer from a loopback instrument paced at
// 115200 baud, in real time.
#include "tests/download/ZorvanDownloadRig.h"
#include "tests/support/TcpPortRig.h"
#include "tests/support/sims/WireTime.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr int kFullMemory = 45000;

// The ratio to the bare wire time, and to the wire time with the USB
// bridge's delay on each exchange (nothing on a loopback line).
void ReportAgainstWire(benchmark::State& state, double linkMs, double wireMs, double withBridgeMs, int records)
{
    state.counters["records"] = records;
    state.counters["link_ms"] = linkMs;
    state.counters["wire_ms"] = wireMs;
    state.counters["ratio_to_wire"] = linkMs / wireMs;
    state.counters["ratio_to_wire_and_bridge"] = linkMs / withBridgeMs;
}

void BM_ZorvanRecordsFakeUsb(benchmark::State& state)
{
    const int records = int(state.range(0));
    QuintSim::Options options;
    options.stores = QuintStores(records, 3);
    double linkMs = 0;
    for (auto _ : state) {
        UsbQuintRig rig(options);
        const qint64 start = rig.clock.NowMs();
        if (!rig.Download(1, records).Complete() || rig.data.RecordCount() != records) {
            state.SkipWithError("the transfer did not complete");
            return;
        }
        linkMs = double(rig.clock.NowMs() - start);
    }
    ReportAgainstWire(state, linkMs, RecordTransferWireMs(options, UsbQuintRig::kBaud, records, 0),
                      RecordTransferWireMs(options, UsbQuintRig::kBaud, records, kUsbBridgeTurnaroundMs), records);
}
BENCHMARK(BM_ZorvanRecordsFakeUsb)->Arg(kFullMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ZorvanBlocksFakeUsb(benchmark::State& state)
{
    const int blocks = int(state.range(0));
    QuintSim::Options options;
    options.version = TKytralZorvan::kBlockDumpVersionIab;
    options.size = 0;
    options.dump = QuintEncoder::BlockDump(QuintEncoder::Samples(blocks));
    double linkMs = 0;
    for (auto _ : state) {
        UsbQuintRig rig(options);
        const qint64 start = rig.clock.NowMs();
        if (!rig.Download(1, blocks).Complete() || rig.data.RecordCount() != blocks) {
            state.SkipWithError("the transfer did not complete");
            return;
        }
        linkMs = double(rig.clock.NowMs() - start);
    }
    ReportAgainstWire(state, linkMs, BlockTransferWireMs(options, UsbQuintRig::kBaud, blocks, 0),
                      BlockTransferWireMs(options, UsbQuintRig::kBaud, blocks, kUsbBridgeTurnaroundMs), blocks);
}
BENCHMARK(BM_ZorvanBlocksFakeUsb)->Arg(kFullMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ZorvanRecordsLoopbackPaced(benchmark::State& state)
{
    const int baud = 115200;
    const int records = int(state.range(0));
    QuintSim::Options options;
    options.stores = QuintStores(records, 3);
    double linkMs = 0;
    for (auto _ : state) {
        QuintSim sim(options);
        LoopbackTcpServer server(sim, SimLinkOptions{baud, -1, -1, -1});
        ScriptedInteraction ui;
        TcpPortRig rig(SteadyLinkClock::Instance(), server.Port());
        if (rig.Open() != PortKindSkylet) {
            state.SkipWithError("no connection to the loopback instrument");
            return;
        }
        TKytralZorvan data;
        data.SetServices({&ui, nullptr, nullptr});
        StatusLines status;
        QElapsedTimer watch;
        watch.start();
        if (!data.Download(*rig.port, 1, records, {}, nullptr, status.Status(), {}).Complete()) {
            state.SkipWithError("the transfer did not complete");
            return;
        }
        linkMs = double(watch.nsecsElapsed()) / 1e6;
    }
    const double wireMs = RecordTransferWireMs(options, baud, records, 0);
    ReportAgainstWire(state, linkMs, wireMs, wireMs, records);
}
BENCHMARK(BM_ZorvanRecordsLoopbackPaced)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
