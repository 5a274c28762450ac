// The store-by-store download of the receivers and V9 meters: a full memory
// at 9600 baud over the fake USB bridge on its virtual clock (link time
// against the wire time, and the host's own processor time per run), and a
// short run over loopback against an instrument paced at 9600 baud.
#include "download/StoreDownload.h"
#include "download/TKytralV9.h"
#include "download/TPortIP.h"
#include "download/TPortUSB.h"
#include "download/TTavik6.h"

#include "tests/download/ReceiverStores.h"
#include "tests/support/FakeD2xx.h"
#include "tests/support/RecordingTcpConnector.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/ScriptedPump.h"
#include "tests/support/VirtualClock.h"
#include "tests/support/sims/LoopbackTcpServer.h"
#include "tests/support/sims/StoreSims.h"
#include "tests/support/sims/WireTime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

double StoreWireMs(int stores, int frameSize)
{
    // Each store counts as 1 + frameSize bytes on the line; for 10 stores of 99 bytes that is
    // 1,000 bytes. The qint64 cast keeps the product from overflowing int.
    return WireTime(StoreLink::kBaud).Bytes(qint64(stores) * (1 + frameSize)).Ms();
}

template <typename Family, typename Record>
void FullMemoryFake(benchmark::State& state)
{
    const int stores = int(state.range(0));
    // The frames are built once and shared by every iteration; each StoreSim is given this same
    // list.
    const QList<QByteArray> frames = NumberedStoreFrames<Record>(stores);
    double linkMs = 0;
    for (auto _ : state) {
        // Building the clock, simulator, fake device and port on each iteration is excluded from
        // the timing, so only DownloadStores counts as host time.
        state.PauseTiming();
        VirtualClock clock;
        ScriptedInteraction ui;
        ScriptedPump pump(clock);
        StoreSim sim(Family::kFrameSize, frames, stores);
        auto device = std::make_shared<FakeD2xx>(clock, &sim, StoreLink::kBaud);
        device->SetLogging(false);
        TPortUSB port(LinkServices{&ui, &clock, &pump}, device);
        Family data;
        // If the fake device does not open, the benchmark is skipped and the loop is left at once.
        if (port.Open(PortKindUsb, StoreLink::kBaud, QString(), false, QString(), 0) != PortKindUsb) {
            state.SkipWithError("the fake device did not open");
            return;
        }
        // startMs is read from the virtual clock, so linkMs adds up simulated link time and not
        // host time.
        const qint64 startMs = clock.NowMs();
        state.ResumeTiming();
        const StoreLoopResult result =
            DownloadStores(port, data, StoreFormat::Of<Family>(), {1, stores, 0x3FF}, nullptr);
        state.PauseTiming();
        linkMs += double(clock.NowMs() - startMs);
        // A run counts only when the loop is complete and every requested store was kept;
        // otherwise the benchmark is marked as an error.
        if (!result.Complete() || result.kept != stores)
            state.SkipWithError("not every store came");
        state.ResumeTiming();
    }
    const double wireMs = StoreWireMs(stores, Family::kFrameSize);
    state.counters["wire_ms"] = wireMs;
    // This is link time per iteration over wire time. With 2 iterations summing 5,000 ms against
    // 2,000 ms of wire time, the ratio is 5000 / 4000 = 1.25.
    state.counters["ratio_to_wire"] = linkMs / (wireMs * double(state.iterations()));
}

template <typename Family, typename Record>
void PacedLoopback(benchmark::State& state)
{
    const int stores = int(state.range(0));
    double elapsedMs = 0;
    for (auto _ : state) {
        // Here the simulator, server and port are all rebuilt inside the timed loop, and the
        // frames are generated again on each iteration.
        StoreSim sim(Family::kFrameSize, NumberedStoreFrames<Record>(stores), stores);
        LoopbackTcpServer server(sim, SimLinkOptions{StoreLink::kBaud, -1, -1, -1});
        ScriptedInteraction ui;
        RateLimitedPump pump([] { QCoreApplication::processEvents(); });
        TPortIP port(LinkServices{&ui, &SteadyLinkClock::Instance(), &pump},
                     std::make_unique<RecordingTcpConnector>(server.Port()));
        // The expected "Connect Skylet" prompt is answered with IdOk, and it must be queued before
        // Open asks for it.
        ui.Expect(QStringLiteral("Connect Skylet"), IdOk);
        if (port.Open(PortKindSkylet, StoreLink::kBaud, QString(), false, QString(), 0) != PortKindSkylet) {
            state.SkipWithError("no connection to the loopback instrument");
            return;
        }
        Family data;
        QElapsedTimer watch;
        watch.start();
        const StoreLoopResult result =
            DownloadStores(port, data, StoreFormat::Of<Family>(), {1, stores, 0x3FF}, nullptr);
        // nsecsElapsed divided by 1e6 gives milliseconds with fractions kept.
        elapsedMs += double(watch.nsecsElapsed()) / 1e6;
        // Only Complete is checked here; unlike the fake-device run, the kept count is not
        // compared.
        if (!result.Complete())
            state.SkipWithError("not every store came");
    }
    const double wireMs = StoreWireMs(stores, Family::kFrameSize);
    state.counters["wire_ms"] = wireMs;
    // The ratio uses wall-clock time measured over real loopback, against the same wire estimate.
    state.counters["ratio_to_wire"] = elapsedMs / (wireMs * double(state.iterations()));
}

}  // namespace

// Each family's store count is passed as the benchmark argument and read back through
// state.range(0).
BENCHMARK(FullMemoryFake<TTavik6, TTavik6Record>)->Name("FullMemoryFake/Tavik6")->Arg(2500)->Unit(benchmark::kMillisecond);
BENCHMARK(FullMemoryFake<TTavik6_20, TTavik6_20Record>)
    ->Name("FullMemoryFake/Tavik6_20")
    ->Arg(1890)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FullMemoryFake<TKytralV9, TKytralV9Record>)->Name("FullMemoryFake/KytralV9")->Arg(1022)->Unit(benchmark::kMillisecond);
// The instrument is paced at the real baud rate, so a single iteration in real time is measured.
BENCHMARK(PacedLoopback<TTavik6, TTavik6Record>)
    ->Name("PacedLoopback/Tavik6")
    ->Arg(40)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(PacedLoopback<TKytralV9, TKytralV9Record>)
    ->Name("PacedLoopback/KytralV9")
    ->Arg(60)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
