// A receiver's GPX track of 50000 lines, each point over three lines (its
// elevation on a line of its own): read into points, and listed for the
// point picker. Then a track of 250 MB, near the largest file read, for the
// speed and the peak memory of the reader (left out of the smoke run).
#include "bench/ProcessCpu.h"
#include "platform/NumberFormat.h"
#include "positioning/GpsFile.h"
#include "positioning/GpsPointList.h"
#include "tests/support/GpxTrackFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kLines = 50000;
constexpr int kPoints = kLines / 3;

class TrackFile {
public:
    TrackFile()
    {
        QByteArray gpx = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\">\r\n<trk>\r\n<trkseg>\r\n";
        for (int i = 0; i < kPoints; ++i) {
            gpx += "      <trkpt lat=\"" + QByteArray::number(45.0 + i * 1e-5, 'f', 6) + "\" lon=\"" +
                   QByteArray::number(-1.0 - i * 2e-5, 'f', 6) + "\">\r\n        <ele>" +
                   QByteArray::number(100.0 + (i % 700) * 0.25, 'f', 6) + "</ele>\r\n      </trkpt>\r\n";
        }
        gpx += "</trkseg>\r\n</trk>\r\n</gpx>\r\n";
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(gpx) != gpx.size())
            std::abort();
    }

    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("track.gpx"));
};

const TrackFile& Track()
{
    static const TrackFile track;
    return track;
}

void ReadTrack(benchmark::State& state)
{
    const QString& path = Track().path;
    for (auto _ : state) {
        const GpsFilePoints read = ReadGpsPoints(path);
        if (read.points.size() != std::size_t(kPoints))
            std::abort();
        benchmark::DoNotOptimize(read.points.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void ListTrack(benchmark::State& state)
{
    const QString& path = Track().path;
    const NumberSeparators regional = NumberSeparators::Regional();
    for (auto _ : state) {
        // The read with the picker's list, then every line made once.
        GpsPointList list;
        ReadGpsPoints(path, std::numeric_limits<qsizetype>::max(), NullProgress::Instance(), &list);
        for (qsizetype i = 0; i < list.Count(); ++i)
            benchmark::DoNotOptimize(list.Line(i, regional));
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void ReadGpxTrack(benchmark::State& state)
{
    const QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("large.gpx"));
    // Written in pieces: the process holds no copy of it before the read.
    const qint64 points = WriteGpxTrack(path, 250'000'000);
    const double residentBefore = ResidentMegabytes();
    for (auto _ : state) {
        const GpsFilePoints read = ReadGpsPoints(path);
        if (qint64(read.points.size()) != points || !read.problem.isEmpty())
            std::abort();
        benchmark::DoNotOptimize(read.points.data());
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
    state.counters["points"] = double(points);
    state.counters["peakMB"] = PeakResidentMegabytes() - residentBefore;
}

BENCHMARK(ReadTrack)->Unit(benchmark::kMillisecond);
BENCHMARK(ListTrack)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadGpxTrack)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
