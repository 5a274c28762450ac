// A whole receive command on the virtual clock of the fake USB device: the
// link time against the wire time of its bytes (ratio_to_wire), and the
// longest link time the window went without a pump during the transfer
// (transfer_pump_gap_ms) and over the whole command, the port's opening and
// closing included (command_pump_gap_ms).
#include "download/TKytralTiko.h"
#include "tests/download/FakeDownloadWindow.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ReceiveCommandOnTheVirtualClock(benchmark::State& state, const char* handler, int bytes)
{
    const TReceiveCommand& command = Command(handler);
    const int records = (bytes - 5) / int(sizeof(TTikoStoredRecord));
    const QByteArray transfer = MeterTransfer<TTikoStoredRecord>(DeviceType::Tiko, records);
    ReceiveTiming timing;
    for (auto _ : state) {
        timing = TimeReceive(command, transfer);
        if (timing.records != records || !timing.offered) {
            state.SkipWithError("the memory did not arrive whole");
            return;
        }
    }
    state.counters["link_ms"] = timing.virtualMs;
    state.counters["wire_ms"] = timing.wireMs;
    state.counters["ratio_to_wire"] = timing.Ratio();
    state.counters["transfer_pump_gap_ms"] = double(timing.transferPumpGapMs);
    state.counters["command_pump_gap_ms"] = double(timing.commandPumpGapMs);
    state.SetBytesProcessed(state.iterations() * transfer.size());
}
BENCHMARK_CAPTURE(BM_ReceiveCommandOnTheVirtualClock, TikoSwitch70KBAt2400, "KytralTiko1Click", 70 * 1024)
    ->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
