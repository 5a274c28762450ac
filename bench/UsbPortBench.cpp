// The USB link port: byte-by-byte reading speed on the fake device, and the
// processor time a long wait on a silent instrument costs over a
// pseudo-terminal and over the libftdi backend (on stand-ins of libftdi's
// calls, linked into this program).
#include "bench/ProcessCpu.h"
#include "download/TPortUSB.h"
#include "platform/FtdiD2xx.h"
#include "tests/platform/FakeFtdi.h"
#include "tests/support/FakeD2xx.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/ScriptedPump.h"
#include "tests/support/UsbLinkRig.h"
#include "tests/support/sims/PtyLink.h"

#include <benchmark/benchmark.h>

namespace {

// Times GetCharTimeout(waitMs) on a silent line: processor time of the whole
// process over the wall time, as cpu_percent.
void WaitSilently(benchmark::State& state, TPortUSB& port, int waitMs)
{
    double cpuMs = 0;
    for (auto _ : state) {
        const double before = ProcessCpuMs();
        benchmark::DoNotOptimize(port.GetCharTimeout(waitMs));
        cpuMs += ProcessCpuMs() - before;
    }
    state.counters["cpu_percent"] = 100.0 * cpuMs / (double(waitMs) * double(state.iterations()));
}

// GetChar as the framings call it, on bytes that are all there at once.
void BM_UsbGetCharFake(benchmark::State& state)
{
    const int size = 1 << 20;
    VirtualClock clock;
    ScriptedInteraction ui;
    ScriptedPump pump(clock);
    auto device = std::make_shared<FakeD2xx>(clock);
    device->SetLogging(false);
    TPortUSB port(LinkServices{&ui, &clock, &pump}, device);
    if (port.Open(PortKindUsb, 273000, QString(), false, QString(), 0) != PortKindUsb) {
        state.SkipWithError("the fake device did not open");
        return;
    }
    QByteArray block(size, '\0');
    for (int i = 0; i < size; ++i)
        block[i] = char(BulkSim::PatternByte(i));
    for (auto _ : state) {
        state.PauseTiming();
        device->InjectReadable(block);
        state.ResumeTiming();
        for (int i = 0; i < size; ++i) {
            if (port.GetChar() != BulkSim::PatternByte(i)) {
                state.SkipWithError("wrong byte");
                return;
            }
        }
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_UsbGetCharFake)->Unit(benchmark::kMillisecond);

// A wait of 5 s on an instrument that says nothing, over the tty backend:
// processor time of the whole process (the instrument's thread included) over
// the wall time.
void BM_UsbSilentWaitTty(benchmark::State& state)
{
    const int waitMs = int(state.range(0));
    BulkSim sim(1);
    sim.SetSilent(true);
    PtyLink link(sim);
    ScriptedInteraction ui;
    ScriptedPump pump(SteadyLinkClock::Instance());
    TPortUSB port(LinkServices{&ui, &SteadyLinkClock::Instance(), &pump},
                  std::shared_ptr<D2xxDriver>(MakeD2xxDriver(QStringLiteral("tty:") + link.SlavePath())));
    if (port.Open(PortKindUsb, 273000, QString(), false, QString(), 0) != PortKindUsb) {
        state.SkipWithError("the pseudo-terminal did not open");
        return;
    }
    WaitSilently(state, port, waitMs);
}
BENCHMARK(BM_UsbSilentWaitTty)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same wait over the libftdi backend, on stand-ins of the library's calls
// whose chip never receives anything.
void BM_UsbSilentWaitFtdi(benchmark::State& state)
{
    const int waitMs = int(state.range(0));
    FakeFtdi() = FakeFtdiState();
    ScriptedInteraction ui;
    ScriptedPump pump(SteadyLinkClock::Instance());
    TPortUSB port(LinkServices{&ui, &SteadyLinkClock::Instance(), &pump}, std::make_shared<FtdiD2xx>());
    if (port.Open(PortKindUsb, 273000, QString(), false, QString(), 0) != PortKindUsb) {
        state.SkipWithError("the stand-in device did not open");
        return;
    }
    WaitSilently(state, port, waitMs);
    state.counters["usb_reads_per_s"] = double(FakeFtdi().readTransfers) * 1000.0 / (double(waitMs) * double(state.iterations()));
}
BENCHMARK(BM_UsbSilentWaitFtdi)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole memory through the fake device on its virtual clock: the link time
// the transfer takes against the time its bytes take on the line
// (ratio_to_wire), and the processor time it costs the host.
void BM_UsbFullMemoryOnTheVirtualClock(benchmark::State& state, XbtFraming framing, qint64 bytes, int baud)
{
    QByteArray dump(bytes, Qt::Uninitialized);
    for (qint64 i = 0; i < bytes; ++i)
        dump[i] = char(BulkSim::PatternByte(i));
    XbtUsbTiming timing;
    for (auto _ : state) {
        timing = TimeXbtOverUsb(framing, dump, baud);
        if (!timing.intact) {
            state.SkipWithError("the dump did not arrive whole");
            return;
        }
    }
    state.counters["link_ms"] = timing.virtualMs;
    state.counters["wire_ms"] = timing.wireMs;
    state.counters["ratio_to_wire"] = timing.Ratio();
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK_CAPTURE(BM_UsbFullMemoryOnTheVirtualClock, C45000BlocksAt273000, XbtFraming::C, 45000 * 528, 273000)
    ->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UsbFullMemoryOnTheVirtualClock, A64KBAt19200, XbtFraming::A, 64 * 1024, 19200)
    ->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UsbFullMemoryOnTheVirtualClock, B70KBAt2400, XbtFraming::B, 70 * 1024, 2400)
    ->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
