// The small instruments' decoders from a byte buffer: 64000 channel records of
// the ten-channel dump (with the native image it rebuilds), 64000 stored
// records of each small meter, and 63998 Mx4 samples.
#include "download/TKytralTiko.h"
#include "download/TMx4.h"
#include "download/TTavik10.h"
#include "download/TTiko1_1.h"
#include "platform/MemoryStream.h"
#include "tests/download/InstrumentImages.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

// The head declares the maximum channel count and is followed by kMaxRecords channel records. G[0]
// repeats every 97 records, so record 100 gets 3, 13, 5 and Vp 100.
QByteArray Tavik10Dump()
{
    TTavik10DumpHead head;
    head.Reading.ChannelCount = TTavik10::kMaxChannels;
    QByteArray dump = BytesOf(head);
    TTavik10Channel channel;
    // A single channel object is reused, so fields not set here keep whatever its construction
    // gave them.
    for (int i = 0; i < TKytral::kMaxRecords; ++i) {
        channel.G[0] = float(i % 97);
        channel.G[1] = channel.G[0] + 10.0f;
        channel.G[2] = 5.0f;
        channel.Vp = float(i);
        dump += BytesOf(channel);
    }
    return dump;
}

void Tavik10DecodeDump64000(benchmark::State& state)
{
    const QByteArray bytes = Tavik10Dump();
    auto data = std::make_unique<TTavik10>();
    MemoryStream dump;
    for (auto _ : state) {
        // The buffer is assigned anew on every pass, so each decode is handed the whole dump.
        dump.Assign(bytes);
        data->DecodeDump(dump);
        benchmark::DoNotOptimize(data->Record(63999));
    }
    state.counters["records"] = data->RecordCount();
}

template <typename TData, typename TStored>
void MeterLoad64000(benchmark::State& state)
{
    auto data = std::make_unique<TData>();
    QByteArray image = MeterHead(data->FDeviceType);
    TStored stored;
    // Zeroing the whole struct, padding included, makes every appended record's bytes fixed.
    std::memset(&stored, 0, sizeof stored);
    for (int i = 0; i < TKytral::kMaxRecords; ++i) {
        stored.ArrayCode = uint8_t(i % 10);
        stored.P[0] = float(i);
        stored.Rho = 100.0f;
        image += BytesOf(stored);
    }
    const TDeviceType type = data->FDeviceType;
    for (auto _ : state) {
        // The device type is restored on each pass, so every load starts from the type the data
        // had before the loop.
        data->FDeviceType = type;
        data->FStream.Assign(image);
        data->LoadFromStream();
        benchmark::DoNotOptimize(data->Record(63999));
    }
    state.counters["records"] = data->RecordCount();
}

// After the meter head and a one-channel header come kMaxSamples pairs of a float and an int16_t.
// Record 63997 is the last of the 63998.
void Mx4Parse63998(benchmark::State& state)
{
    TMx4TransferHeader header;
    header.ChannelCount = 1;
    header.Scale1 = 0.5f;
    QByteArray transfer = MeterHead(DeviceType::Mx4) + BytesOf(header);
    for (int k = 0; k < TMx4::kMaxSamples; ++k)
        transfer += BytesOf(float(k)) + BytesOf(int16_t(k));
    auto data = std::make_unique<TMx4>();
    for (auto _ : state) {
        data->FDeviceType = DeviceType::Mx4;
        data->FStream.Assign(transfer);
        data->LoadFromStream();
        benchmark::DoNotOptimize(data->Record(63997));
    }
    state.counters["records"] = data->RecordCount();
}

}  // namespace

BENCHMARK(Tavik10DecodeDump64000)->Unit(benchmark::kMillisecond);
// Name replaces the template's spelled-out instantiation in the report.
BENCHMARK(MeterLoad64000<TKytralTiko, TTikoStoredRecord>)->Name("TikoLoad64000")->Unit(benchmark::kMillisecond);
BENCHMARK(MeterLoad64000<TTiko1_1, TTiko1_1StoredRecord>)->Name("Tiko1_1Load64000")->Unit(benchmark::kMillisecond);
BENCHMARK(Mx4Parse63998)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
