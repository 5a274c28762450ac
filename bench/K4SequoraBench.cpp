// The multi-electrode conversion of one full data file (1500 measurements,
// its sequence file read from disk) and a ".k3m" transfer of 64000
// measurements in full data files, every save dialog answered at once.
#include "download/TKytralK4SequoraII.h"
#include "platform/MemoryStream.h"

#include "tests/support/SequoraEncoder.h"

#include <QDir>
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

}  // namespace

BENCHMARK(ConvertFullDataFile)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadK3m64000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
