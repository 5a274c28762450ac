// "Formated" over 64000 records: the report of the data set, and the report
// window showing it as plain text.
#include "plots/forms/TReportFrm.h"

#include "common/TKytralVorlex.h"

#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SurveyBuilder.h"

#include <QCoreApplication>
#include <QTextDocument>
#include <QTextEdit>
#include <benchmark/benchmark.h>

namespace {

// 2000 electrodes on one line, 33 levels, cut to the data set's 64000 records.
std::unique_ptr<TKytral> Survey()
{
    auto data = std::make_unique<TKytralVorlex>();
    SurveyBuilder().Electrodes(2000, 1.0f).Levels(33).IpWindows(20, 40.0f).AppendTo(*data);
    return data;
}

QStringList Report(TKytral& data)
{
    const TRowKeepList rows(std::size_t(data.RecordCount()));
    QStringList lines;
    data.ReportRecords(lines, rows, {}, nullptr);
    return lines;
}

void ReportOf64000Rows(benchmark::State& state)
{
    const auto data = Survey();
    std::size_t lines = 0;
    for (auto _ : state) {
        lines = std::size_t(Report(*data).size());
        benchmark::DoNotOptimize(lines);
    }
    state.counters["records"] = double(data->RecordCount());
    state.counters["lines"] = double(lines);
}

void WindowShowsTheReport(benchmark::State& state)
{
    const auto data = Survey();
    const QStringList lines = Report(*data);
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

BENCHMARK(ReportOf64000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowShowsTheReport)->Unit(benchmark::kMillisecond)->Iterations(3);
