// Opening the node dialogs on a full data set: 64000 dipole-dipole records on
// 98 parallel lines of 100 electrodes (9800 distinct electrodes), against the
// electrode list alone. Each case builds the dialog and fills it as the
// command does before showing it.
#include "bench/ElectrodeGridSurvey.h"
#include "processing/NodeBox.h"
#include "processing/NodeCommands.h"
#include "processing/forms/TRejectNodeFrm.h"
#include "processing/forms/TReplaceNodeMapFrm.h"

#include <QComboBox>
#include <benchmark/benchmark.h>

namespace {

struct Survey {
    std::unique_ptr<TKytral> data = ElectrodeGridSurvey();
    TRowKeepList rows = TRowKeepList(std::size_t(data->RecordCount()));
};

void ElectrodeList64000(benchmark::State& state)
{
    Survey s;
    for (auto _ : state)
        benchmark::DoNotOptimize(s.data->GetElectrodes(s.rows));
}

void ReplaceNodeDialogOpen64000(benchmark::State& state)
{
    Survey s;
    std::size_t items = 0;
    for (auto _ : state) {
        TReplaceNodeValues values;
        values.nodes = {s.data->GetElectrodes(s.rows), s.data->GetCurrentElectrodes(),
                        s.data->GetPotentialElectrodes()};
        TReplaceNodeMapFrm form(nullptr);
        form.Fill(values);
        items = std::size_t(form.m_XYCombobox->count());
    }
    state.counters["positions"] = double(items);
}

template <bool MidPoints>
void NodeBoxDialogOpen64000(benchmark::State& state)
{
    Survey s;
    qsizetype items = 0;
    for (auto _ : state) {
        const std::vector<TXYZPoint> positions =
            MidPoints ? s.data->GetMidPoints(s.rows) : s.data->GetElectrodes(s.rows);
        TRejectNodeFrm form(nullptr);
        form.Fill(NodeBoxValues(positions));
        items = form.XLblx->count() + form.YLblx->count();
    }
    state.counters["texts"] = double(items);
}

}  // namespace

BENCHMARK(ElectrodeList64000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReplaceNodeDialogOpen64000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(NodeBoxDialogOpen64000, false)->Name("RejectNodeDialogOpen64000")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(NodeBoxDialogOpen64000, true)->Name("WindowSelectionDialogOpen64000")->Unit(benchmark::kMillisecond);
