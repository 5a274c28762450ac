// The pseudo-section window on 64000 records: from the command to the first
// paint of the window (build, grid, raster, histogram, replot), and a click
// on another section or on the one already drawn.
#include "plots/forms/TPEGraphFrm.h"

#include "tests/support/HeadlessHost.h"
#include "tests/support/SurveyBuilder.h"

#include <QApplication>
#include <QListWidget>
#include <benchmark/benchmark.h>

namespace {

// One line of 1000 electrodes with 66 levels: about 64000 records in one XZ section.
SurveyBuilder LongLine()
{
    return SurveyBuilder().Electrodes(1000, 2.0f).Levels(66).Each(
        [](int row, TQuintMesure& r) { r.Rho = 20.0f + float(row % 997) * 0.5f; });
}

// Twenty parallel lines: twenty XZ sections of about 3200 records each.
SurveyBuilder TwentyLines()
{
    return SurveyBuilder().Electrodes(120, 2.0f).Levels(30).Lines(20, 10.0f).Each(
        [](int row, TQuintMesure& r) { r.Rho = 20.0f + float(row % 997) * 0.5f; });
}

struct Window {
    explicit Window(const SurveyBuilder& survey)
    {
        host.Load(survey.Build());
        frm.resize(1265, 642);
    }
    void Command()
    {
        frm.ShowQuantity(host, pqRho);
        frm.PESGraph1->Surface()->repaint();
    }
    void Click(int section)
    {
        frm.SectionGroup->setCurrentRow(section);
        frm.SectionGroupClick();
        frm.PESGraph1->Surface()->repaint();
    }
    HeadlessHost host;
    TPEGraphFrm frm{nullptr, &host.ui};
};

void CommandToFirstPaint64000(benchmark::State& state)
{
    Window window(LongLine());
    for (auto _ : state)
        window.Command();
    state.counters["rows"] = double(window.host.rows.size());
}

void ClickAnotherSection(benchmark::State& state)
{
    Window window(TwentyLines());
    window.Command();
    int section = 0;
    for (auto _ : state) {
        section = (section + 1) % window.frm.SectionGroup->count();
        window.Click(section);
    }
    state.counters["rows"] = double(window.host.rows.size());
}

void ClickTheDrawnSection(benchmark::State& state)
{
    Window window(TwentyLines());
    window.Command();
    const int drawings = window.frm.CellDrawings();
    for (auto _ : state)
        window.Click(0);
    if (window.frm.CellDrawings() != drawings)
        state.SkipWithError("the drawn section was drawn again");
}

}  // namespace

BENCHMARK(CommandToFirstPaint64000)->Unit(benchmark::kMillisecond);
BENCHMARK(ClickAnotherSection)->Unit(benchmark::kMillisecond);
BENCHMARK(ClickTheDrawnSection)->Unit(benchmark::kMillisecond);
