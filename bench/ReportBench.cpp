// "Formated" over 64000 records: the report of the data set, and the report
// window showing it as plain text.
#include "plots/forms/TReportFrm.h"

#include "bench/ProcessCpu.h"
#include "common/TKytralVorlex.h"

#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SurveyBuilder.h"

#include <QCoreApplication>
#include <QTextDocument>
#include <QTextEdit>
#include <array>
#include <benchmark/benchmark.h>

namespace {

// 2000 electrodes on one line, 33 levels, cut to the data set's 64000 records.
std::unique_ptr<TKytral> Survey()
{
    auto data = std::make_unique<TKytralVorlex>();
    SurveyBuilder().Electrodes(2000, 1.0f).Levels(33).IpWindows(20, 40.0f).AppendTo(*data);
    return data;
}

// Every row kept and labelled as the grid labels it.
TRowKeepList AllKept(const TKytral& data)
{
    TRowKeepList rows;
    for (int row = 0; row < data.RecordCount(); ++row)
        rows.push_back({true, QByteArray::number(row + 1)});
    return rows;
}

QStringList Report(TKytral& data, const TRowKeepList& rows, const TKytral::ReportColumns& columns = {})
{
    QStringList lines;
    data.ReportRecords(lines, rows, columns, nullptr);
    return lines;
}

// With columns, the report shows every value it can (the array, the time,
// twelve coordinates and six values per row).
void ReportOf64000Rows(benchmark::State& state, bool columns)
{
    const auto data = Survey();
    const TRowKeepList rows = AllKept(*data);
    std::array<int, 20> visible{};
    if (columns)
        visible.fill(1);
    const auto caption = [](int column) { return QStringLiteral("Value %1").arg(column); };
    std::size_t lines = 0;
    const long faults = ProcessMinorFaults();
    for (auto _ : state) {
        lines = std::size_t(Report(*data, rows, {visible, caption}).size());
        benchmark::DoNotOptimize(lines);
    }
    state.counters["firstTouchMB"] = FirstTouchMegabytes(faults, ProcessMinorFaults(), state.iterations());
    state.counters["records"] = double(data->RecordCount());
    state.counters["lines"] = double(lines);
}

void WindowShowsTheReport(benchmark::State& state)
{
    const auto data = Survey();
    const QStringList lines = Report(*data, AllKept(*data));
    ScriptedInteraction ui;
    for (auto _ : state) {
        TReportFrm window(nullptr, &ui, lines);
        window.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.ReportMemo->document()->blockCount());
    }
    state.counters["lines"] = double(lines.size());
}

}  // namespace

BENCHMARK_CAPTURE(ReportOf64000Rows, noColumns, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReportOf64000Rows, allColumns, true)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowShowsTheReport)->Unit(benchmark::kMillisecond)->Iterations(3);
