// Edits and the value filter over a full data set: 64000 dipole-dipole records
// on 98 parallel lines of 100 electrodes.
#include "common/TKytralVorlex.h"

#include "tests/support/SurveyBuilder.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Shared by FullSurvey and TopographyNodes, so each node line has as many nodes as a survey line
// has electrodes.
constexpr int kElectrodesPerLine = 100;
constexpr float kLineSpacing = 5.0f;

// Each record gets a channel, a latitude and a longitude from its row index; the per-row values
// repeat every 10 and every 640 rows.
std::unique_ptr<TKytral> FullSurvey()
{
    auto data = std::make_unique<TKytralVorlex>();
    SurveyBuilder()
        .Electrodes(kElectrodesPerLine, 1.0f)
        .Levels(7)
        .Lines(100, kLineSpacing)
        .Each([](int row, TQuintMesure& r) {
            r.Status.SetChannel(row % 10);
            // Latitude cycles through 640 values 0.001 apart: row 1281 gives 1281 % 640 = 1, so
            // 4530.001.
            r.Latitude = 4530.0f + float(row % 640) * 0.001f;
            r.Longitude = 730.0f;
        })
        .AppendTo(*data);
    return data;
}

TRowKeepList AllKept(const TKytral& data)
{
    return TRowKeepList(std::size_t(data.RecordCount()));
}

// The electrodes of the first ten lines: 1000 nodes.
std::vector<TKytral::TNodePosition> TopographyNodes()
{
    // Ten lines of 100 nodes: x is the electrode index, y is the line times kLineSpacing, and z
    // takes seven steps of 0.25, so electrode 9 gets 9 % 7 = 2 and z = 0.5.
    std::vector<TKytral::TNodePosition> nodes;
    for (int line = 0; line < 10; ++line) {
        for (int e = 0; e < kElectrodesPerLine; ++e)
            nodes.push_back({float(e), float(line) * kLineSpacing, float(e % 7) * 0.25f});
    }
    return nodes;
}

QString WriteNodeFile(benchmark::State& state, const QTemporaryDir& dir, const QByteArray& text)
{
    QFile file(dir.filePath(QStringLiteral("nodes.txt")));
    // If the file cannot be opened or is written short, the benchmark is skipped. The path is
    // still returned, and a skipped state runs no loop iterations.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        state.SkipWithError("cannot write the node file");
    return file.fileName();
}

void SetElectrodeElevations1000Nodes(benchmark::State& state)
{
    auto data = FullSurvey();
    const TRowKeepList rows = AllKept(*data);
    const std::vector<TKytral::TNodePosition> nodes = TopographyNodes();
    // The same data set is edited on every iteration, so each call after the first works on
    // elevations already set.
    for (auto _ : state)
        data->SetElectrodeElevations(nodes, rows);
    state.counters["records"] = data->RecordCount();
    state.counters["nodes"] = double(nodes.size());
}

// 500 nodes moved up by 0.5 m and back again (1000 lines of a node file); the
// file image is rebuilt once.
void ReplaceNodeSpacingFromFile1000Lines(benchmark::State& state)
{
    auto data = FullSurvey();
    const TRowKeepList rows = AllKept(*data);
    QTemporaryDir dir;
    QByteArray text = "#,X,Y,Z,X,Y,Z\r\n";
    const std::vector<TKytral::TNodePosition> nodes = TopographyNodes();
    for (float lift : {0.5f, -0.5f}) {
        for (std::size_t i = 0; i < nodes.size() / 2; ++i) {
            const auto& n = nodes[i];
            // Placeholders %2 and %3 appear twice, and each arg fills every occurrence of the
            // lowest one left. Node 3 at (3, 0) in the raising pass gives 3,3,0,0,3,0,0.5. The
            // nodes' own z is not written; lift only picks the direction.
            text += QStringLiteral("%1,%2,%3,%4,%2,%3,%5\r\n")
                        .arg(i)
                        .arg(double(n[0]))
                        .arg(double(n[1]))
                        .arg(lift > 0 ? 0.0 : 0.5)
                        .arg(lift > 0 ? 0.5 : 0.0)
                        .toLatin1();
        }
    }
    const QString file = WriteNodeFile(state, dir, text);
    // The data set is not restored between iterations, unlike the million-line case below.
    for (auto _ : state)
        benchmark::DoNotOptimize(data->ReplaceNodeSpacingFromFile(file, rows));
}

// A million lines: the 1000 nodes of the first ten lines moved up by 0.5 m
// and back, 500 times over.
void ReplaceNodeSpacingFromFile1000000Lines(benchmark::State& state)
{
    auto data = FullSurvey();
    const TRowKeepList rows = AllKept(*data);
    QTemporaryDir dir;
    QByteArray text = "#,X,Y,Z,X,Y,Z\r\n";
    const std::vector<TKytral::TNodePosition> nodes = TopographyNodes();
    for (int round = 0; round < 1000; ++round) {
        // Even rounds move every node from z 0 to 0.5 and odd rounds move it back, so 1000 rounds
        // make 500 up-and-back cycles.
        const QByteArray from = round % 2 == 0 ? "0" : "0.5";
        const QByteArray to = round % 2 == 0 ? "0.5" : "0";
        for (const auto& n : nodes) {
            // The node's x,y as QByteArray::number prints them: node (7, 5) gives 7,5, and in an
            // even round the line n,7,5,0,7,5,0.5.
            const QByteArray plan = QByteArray::number(double(n[0])) + ',' + QByteArray::number(double(n[1]));
            text += "n," + plan + ',' + from + ',' + plan + ',' + to + "\r\n";
        }
    }
    const QString file = WriteNodeFile(state, dir, text);
    for (auto _ : state) {
        // A fresh record-by-record copy of the survey is made outside the timed region, so each
        // timed replacement starts from the unedited data.
        state.PauseTiming();
        auto copy = std::make_unique<TKytralVorlex>();
        for (int row = 0; row < data->RecordCount(); ++row)
            copy->PutRecord(row, *data->Record(row));
        state.ResumeTiming();
        benchmark::DoNotOptimize(copy->ReplaceNodeSpacingFromFile(file, rows));
    }
    state.counters["lines"] = 1000.0 * double(nodes.size());
    state.counters["bytes"] = double(text.size());
}

void RecomputeRho64000(benchmark::State& state)
{
    auto data = FullSurvey();
    const TRowKeepList rows = AllKept(*data);
    for (auto _ : state)
        data->RecomputeRho(rows);
}

void LatLongToDistance64000(benchmark::State& state)
{
    auto data = FullSurvey();
    const TRowKeepList rows = AllKept(*data);
    for (auto _ : state)
        data->LatLongToDistance(50, rows);
}

void FilterRangesAndApplyFilter64000(benchmark::State& state)
{
    auto data = FullSurvey();
    for (auto _ : state) {
        // The limits and the IP flag are fresh on each iteration; GetFilterRanges fills them and
        // ApplyFilter uses them, and both calls are timed.
        TFilterLimits limits;
        bool noIp = false;
        data->GetFilterRanges(limits, noIp);
        data->ApplyFilter(limits, true, noIp, false);
    }
}

}  // namespace

BENCHMARK(SetElectrodeElevations1000Nodes)->Unit(benchmark::kMillisecond);
BENCHMARK(ReplaceNodeSpacingFromFile1000Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(ReplaceNodeSpacingFromFile1000000Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(RecomputeRho64000)->Unit(benchmark::kMillisecond);
BENCHMARK(LatLongToDistance64000)->Unit(benchmark::kMillisecond);
BENCHMARK(FilterRangesAndApplyFilter64000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
