// The column graph on 64000 rows over 66 levels: from the header click to the
// shown window, and the interactive updates after a level was shown or hidden
// or the curve widths changed.
#include "plots/ColumnGraph.h"
#include "plots/forms/TViewGraphFrm.h"

#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SurveyBuilder.h"

#include <QApplication>
#include <QListWidget>
#include <benchmark/benchmark.h>

namespace {

// One line of 1000 electrodes at 2.0 spacing over 66 levels. rows is sized from data in the
// initialiser list, so data must stay declared first.
struct Survey {
    Survey() : data(SurveyBuilder().Electrodes(1000, 2.0f).Levels(66).Build()), rows(std::size_t(data->RecordCount())) {}
    std::unique_ptr<TKytral> data;
    TRowKeepList rows;
};

const Survey& Survey64000()
{
    // Function-local static, so the data set is built once and shared by all three benchmarks.
    static const Survey survey;
    return survey;
}

std::unique_ptr<TViewGraphFrm> ShownGraph(Interaction& ui)
{
    const Survey& survey = Survey64000();
    auto graph = std::make_unique<TViewGraphFrm>(nullptr, &ui);
    graph->resize(1031, 736);
    graph->Fill(BuildColumnGraph(*survey.data, survey.rows, 6, false), QStringLiteral("Rho (Ohm.m)"));
    graph->show();
    QApplication::processEvents();
    return graph;
}

void HeaderClickToShownGraph64000(benchmark::State& state)
{
    ScriptedInteraction ui;
    // Each iteration builds, fills and shows a new window, which is destroyed when the returned
    // pointer is dropped.
    for (auto _ : state)
        benchmark::DoNotOptimize(ShownGraph(ui));
    state.counters["rows"] = Survey64000().data->RecordCount();
}

void ToggleLevel64000(benchmark::State& state)
{
    ScriptedInteraction ui;
    auto graph = ShownGraph(ui);
    // Item 10 of the level list is flipped between checked and unchecked on each iteration.
    QListWidgetItem* item = graph->CheckListBox1->item(10);
    for (auto _ : state) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        graph->Chart1->Surface()->repaint();
    }
}

void LegendWidths64000(benchmark::State& state)
{
    ScriptedInteraction ui;
    auto graph = ShownGraph(ui);
    for (auto _ : state) {
        // Each call runs the legend click handler, and the repaint then puts the result on screen.
        graph->Chart1ClickLegend();
        graph->Chart1->Surface()->repaint();
    }
}

}  // namespace

BENCHMARK(HeaderClickToShownGraph64000)->Unit(benchmark::kMillisecond);
BENCHMARK(ToggleLevel64000)->Unit(benchmark::kMillisecond);
BENCHMARK(LegendWidths64000)->Unit(benchmark::kMillisecond);
