// The TCP/IP link port against loopback instruments: byte-by-byte reading
// speed, a paced transfer against its wire time, and the processor time a
// long wait on a silent instrument costs.
#include "bench/ProcessCpu.h"
#include "tests/support/TcpPortRig.h"
#include "tests/support/sims/WireTime.h"
#include "tests/support/sims/XbtSims.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

// An opened port on a loopback instrument, pumping the event queue.
using OpenPort = RealTimeLoopbackPort;

void BM_GetCharTimeoutMegabyte(benchmark::State& state)
{
    const qint64 size = 1 << 20;
    BulkSim sim(size);
    OpenPort link(sim);
    if (!link.opened) {
        state.SkipWithError("no connection to the loopback instrument");
        return;
    }
    qint64 index = 0;
    for (auto _ : state) {
        link.port.PutChar(1);
        for (qint64 i = 0; i < size; ++i, ++index) {
            const int b = link.port.GetCharTimeout(5000);
            if (b != BulkSim::PatternByte(index)) {
                state.SkipWithError("wrong byte");
                return;
            }
        }
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_GetCharTimeoutMegabyte)->Unit(benchmark::kMillisecond)->UseRealTime();

// Request/answer exchanges as the C transfer makes them (2 bytes out, a
// 528-byte block back) on a line paced at 273000 baud with a 2 ms turnaround.
void BM_PacedTransfer(benchmark::State& state)
{
    const int baud = 273000;
    const int block = 528;
    const int exchanges = int(state.range(0));
    const double turnaroundMs = 2.0;
    BulkSim sim(block);
    sim.SetTurnaroundUs(qint64(turnaroundMs * 1000));
    OpenPort link(sim, SimLinkOptions{baud, -1, -1, -1});
    if (!link.opened) {
        state.SkipWithError("no connection to the loopback instrument");
        return;
    }
    // The sim answers every byte it hears, so one byte asks for one block.
    const double wireMs = WireTime(baud, turnaroundMs).Bytes(qint64(exchanges) * (1 + block)).Exchanges(exchanges).Ms();
    std::vector<uint8_t> buffer(block);
    QElapsedTimer watch;
    watch.start();
    for (auto _ : state) {
        for (int i = 0; i < exchanges; ++i) {
            link.port.PutChar(uint8_t(i));
            link.port.ReadBuffer(buffer.data(), block);
        }
    }
    state.counters["wire_ms"] = wireMs;
    state.counters["ratio_to_wire"] = double(watch.nsecsElapsed()) / 1e6 / (wireMs * double(state.iterations()));
}
BENCHMARK(BM_PacedTransfer)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// A wait of 5 s on an instrument that says nothing: processor time of the
// whole process (loopback instrument included) over the wall time.
void BM_SilentWait(benchmark::State& state)
{
    const int waitMs = int(state.range(0));
    BulkSim sim(1);
    sim.SetSilent(true);
    OpenPort link(sim);
    if (!link.opened) {
        state.SkipWithError("no connection to the loopback instrument");
        return;
    }
    double cpuMs = 0;
    for (auto _ : state) {
        const double before = ProcessCpuMs();
        benchmark::DoNotOptimize(link.port.GetCharTimeout(waitMs));
        cpuMs += ProcessCpuMs() - before;
    }
    state.counters["cpu_percent"] = 100.0 * cpuMs / (double(waitMs) * double(state.iterations()));
}
BENCHMARK(BM_SilentWait)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

QByteArray CountingDump(qint64 size)
{
    QByteArray dump(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        dump[i] = char(BulkSim::PatternByte(i));
    return dump;
}

// A whole C transfer from an unthrottled loopback instrument: 45000 blocks of
// 528 bytes (23.8 MB), each asked for and checked.
void BM_XbtCFullMemory(benchmark::State& state)
{
    const QByteArray dump = CountingDump(qint64(state.range(0)) * 528);
    for (auto _ : state) {
        XbtCSim sim(dump);
        OpenPort link(sim);
        if (!link.opened) {
            state.SkipWithError("no connection to the loopback instrument");
            return;
        }
        link.port.LoadXbtC(nullptr);
        if (link.port.FReceiveStream.Bytes() != dump)
            state.SkipWithError("wrong dump");
    }
    state.SetBytesProcessed(state.iterations() * dump.size());
}
BENCHMARK(BM_XbtCFullMemory)->Arg(45000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// 1 MB of A blocks (32 bytes a request) from an unthrottled loopback instrument.
void BM_XbtAMegabyte(benchmark::State& state)
{
    const QByteArray dump = CountingDump(1 << 20);
    for (auto _ : state) {
        XbtSenderSim sim(dump, false);
        OpenPort link(sim);
        if (!link.opened) {
            state.SkipWithError("no connection to the loopback instrument");
            return;
        }
        link.port.LoadXbtA(0, nullptr);
        if (link.port.FReceiveStream.Bytes() != dump)
            state.SkipWithError("wrong dump");
    }
    state.SetBytesProcessed(state.iterations() * dump.size());
}
BENCHMARK(BM_XbtAMegabyte)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A C transfer from a loopback instrument paced at 273000 baud with a 2 ms
// turnaround, against its wire time.
void BM_XbtCPaced(benchmark::State& state)
{
    const int baud = 273000;
    const int blocks = int(state.range(0));
    const double turnaroundMs = 2.0;
    const QByteArray dump = CountingDump(qint64(blocks) * 528);
    // Sync (1 out, 5 back), per block 2 out and 2 + 2 + 528 + 2 back, the end exchange 2 and 2.
    const double wireMs = WireTime(baud, turnaroundMs)
                              .Bytes(6 + qint64(blocks) * (2 + 534) + 4)
                              .Exchanges(blocks + 2)
                              .Ms();
    double elapsedMs = 0;
    for (auto _ : state) {
        XbtCSim sim(dump);
        sim.SetTurnaroundUs(qint64(turnaroundMs * 1000));
        OpenPort link(sim, SimLinkOptions{baud, -1, -1, -1});
        if (!link.opened) {
            state.SkipWithError("no connection to the loopback instrument");
            return;
        }
        QElapsedTimer watch;
        watch.start();
        link.port.LoadXbtC(nullptr);
        elapsedMs += double(watch.nsecsElapsed()) / 1e6;
    }
    state.counters["wire_ms"] = wireMs;
    state.counters["ratio_to_wire"] = elapsedMs / (wireMs * double(state.iterations()));
}
BENCHMARK(BM_XbtCPaced)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
