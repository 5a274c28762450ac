// The position map on a full data set: 64000 kept rows of four electrodes
// each among 20000 distinct positions (200 lines of 100 electrodes), filled in
// mode 1, the 3D view's model, the highlight of one grid row while the map is
// shown, and a rebuild of the 3D view drawn (on a display with OpenGL:
// QT_QPA_PLATFORM=xcb under xvfb-run).
#include "common/TKytralVorlex.h"
#include "positioning/PositionMap.h"
#include "positioning/Scatter3DModel.h"
#include "platform/forms/Chart3D.h"
#include "positioning/forms/TViewLatLongFrm.h"

#include <QRadioButton>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kLines = 200;
constexpr int kElectrodes = 100;

class NodeSurvey final : public PositionMapHost {
public:
    NodeSurvey()
    {
        for (int row = 0; row < TKytral::kMaxRecords; ++row) {
            TQuintMesure& r = *data->AppendRecord();
            const float line = float(row % kLines) * 5.0f;
            const int first = (row / kLines) % (kElectrodes - 3);
            r.HasXyz = 1;
            r.xA = float(first), r.xB = float(first + 1), r.xM = float(first + 2), r.xN = float(first + 3);
            r.yA = r.yB = r.yM = r.yN = line;
            rows.push_back({true, {}});
        }
    }

    TKytral* MapData() override { return data.get(); }
    const TRowKeepList& MapRowKeep() override { return rows; }
    void ReplaceNodeSpacing(double, double, double, bool, bool) override {}
    bool EditElectrodes(const ElectrodeEdit&) override { return false; }

    std::unique_ptr<TKytral> data = std::make_unique<TKytralVorlex>();
    TRowKeepList rows;
};

const NodeSurvey& Survey()
{
    static const NodeSurvey survey;
    return survey;
}

void FillNodes(benchmark::State& state)
{
    const NodeSurvey& survey = Survey();
    for (auto _ : state) {
        const PositionMapContent content =
            FillPositionMap(*survey.data, survey.rows, PositionMapMode::Nodes, std::nullopt);
        if (content.series1.size() + content.series3.size() != std::size_t(kLines * kElectrodes))
            std::abort();
        benchmark::DoNotOptimize(content.series1.data());
    }
    state.SetItemsProcessed(state.iterations() * TKytral::kMaxRecords * 4);
}

// The 3D view's model of the same data set: 20000 distinct electrodes.
void Scatter3DNodes(benchmark::State& state)
{
    const NodeSurvey& survey = Survey();
    for (auto _ : state) {
        const Scatter3DModel model = BuildScatter3DModel(*survey.data, survey.rows, {}, {}, std::nullopt);
        if (model.subsets[Scatter3DModel::Current].size() + model.subsets[Scatter3DModel::Potential].size() !=
            std::size_t(kLines * kElectrodes))
            std::abort();
        benchmark::DoNotOptimize(model.subsets.data());
    }
}

// The map shown in mode 1 over the survey.
void ShowNodes(TViewLatLongFrm& map, NodeSurvey& survey)
{
    map.SetHost(&survey);
    map.resize(1000, 800);
    map.SetViewMode(1);
    map.show();
}

void HighlightRow(benchmark::State& state)
{
    NodeSurvey survey;
    TViewLatLongFrm map;
    ShowNodes(map, survey);
    map.FormResize();
    int row = 0;
    for (auto _ : state) {
        map.ShowSelectedRow(row);
        row = (row + 997) % TKytral::kMaxRecords;
    }
}

// What the end of a command adds while the map is shown: nothing when the
// data did not change, the 2D chart refilled and fitted when they did.
void FollowData(benchmark::State& state)
{
    NodeSurvey survey;
    TViewLatLongFrm map;
    ShowNodes(map, survey);
    map.FormResize();
    const bool changed = state.range(0) != 0;
    for (auto _ : state) {
        if (changed)
            map.DataChanged();
        map.FollowData();
    }
}

// What a pick or a merge costs: the view rebuilt and its next frame drawn.
void Rebuild3DView(benchmark::State& state)
{
    if (!Chart3D::OpenGLAvailable()) {
        state.SkipWithError("no OpenGL windows on this platform");
        return;
    }
    NodeSurvey survey;
    TViewLatLongFrm map;
    ShowNodes(map, survey);
    map.RadioGroup1Item3D->click();
    for (auto _ : state) {
        map.Build3DView();
        const QImage image = map.Pe3do1->Render(QSize(1000, 700));
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(FillNodes)->Unit(benchmark::kMillisecond);
BENCHMARK(Scatter3DNodes)->Unit(benchmark::kMillisecond);
BENCHMARK(HighlightRow)->Unit(benchmark::kMillisecond);
BENCHMARK(FollowData)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Rebuild3DView)->Unit(benchmark::kMillisecond);

}  // namespace
