// The measurement grid over a full data set of 64000 records: rebuilding the
// rows, formatting one screen of cells, keeping every selected row, and a data
// file from disk to the first paint of the grid.
#include "bench/PageCache.h"
#include "bench/ProcessCpu.h"
#include "common/TKytralVorlex.h"
#include "mainwindow/ColumnCaptions.h"
#include "mainwindow/GridCells.h"
#include "mainwindow/KeepFlags.h"
#include "mainwindow/MainSettings.h"
#include "mainwindow/forms/MeasurementGrid.h"
#include "mainwindow/forms/MeasurementGridModel.h"
#include "mainwindow/forms/TMainFrm.h"
#include "tests/support/SurveyBuilder.h"

#include <QPixmap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<TKytral> FullSurvey()
{
    auto data = std::make_unique<TKytralVorlex>();
    SurveyBuilder()
        .Electrodes(100, 1.0f)
        .Levels(7)
        .Lines(100, 5.0f)
        .IpWindows(20, 40.0f)
        .Each([](int row, TQuintMesure& r) {
            r.Status.SetChannel(row % 10);
            r.Latitude = 4530.0f + float(row % 640) * 0.001f;
            r.Longitude = 730.0f;
            r.Vab = 250.0f;
            r.DateTime = 45000.25 + row * 0.0001;
            r.Ignored = row % 9 == 0 ? 1 : 0;
        })
        .AppendTo(*data);
    data->FHasColeCole = 1;
    return data;
}

std::array<int, ColumnNumber::kFlagCount> AllColumns()
{
    std::array<int, ColumnNumber::kFlagCount> visible{};
    std::fill(visible.begin(), visible.begin() + ColumnNumber::kCount, 1);
    return visible;
}

void RefreshDisplay64000(benchmark::State& state)
{
    auto data = FullSurvey();
    TRowKeepList rows;
    for (auto _ : state) {
        const TDisplayFlags flags = RebuildRowKeep(data.get(), false, rows);
        benchmark::DoNotOptimize(flags.kept);
    }
    state.counters["rows"] = double(rows.size());
}

void RefreshDisplayParse64000(benchmark::State& state)
{
    auto data = FullSurvey();
    data->SaveToStream(2, false, 0, 0);
    TRowKeepList rows;
    for (auto _ : state) {
        const TDisplayFlags flags = RebuildRowKeep(data.get(), true, rows);
        benchmark::DoNotOptimize(flags.kept);
    }
    state.counters["rows"] = double(rows.size());
}

// The window's whole RefreshDisplay: rows, grid reset, commands, status.
void FormRefreshDisplay64000(benchmark::State& state)
{
    QTemporaryDir dir;
    TMainFrmSetup setup;
    setup.settingsFile = dir.filePath(QStringLiteral("Kytral.ini"));
    setup.autosaveFolder = dir.filePath(QStringLiteral("autosave"));
    TMainFrm form(setup);
    form.SetData(FullSurvey());
    for (auto _ : state)
        form.RefreshDisplay(false);
    state.counters["rows"] = double(form.FRowKeep.size());
}

// One screen: 40 rows of all 80 columns, in the order a view paints them.
void FormatScreen40x80(benchmark::State& state)
{
    auto data = FullSurvey();
    const TGridCellFormatter formatter(NumberSeparators::Regional());
    int first = 0;
    for (auto _ : state) {
        for (int row = first; row < first + 40; ++row) {
            for (int column = 0; column < ColumnNumber::kCount; ++column)
                benchmark::DoNotOptimize(formatter.Text(*data, row, column));
        }
        first = (first + 40) % 63960;
    }
    state.counters["cells"] = 40 * ColumnNumber::kCount;
}

// The same screen through the model, every role a view asks for per cell.
void ModelScreen40x80(benchmark::State& state)
{
    auto data = FullSurvey();
    TRowKeepList rows;
    const TColumnCaptionTables tables = TColumnCaptionTables::BuiltIn();
    TMeasurementGridModel model([&] { return data.get(); }, rows);
    model.SetupColumns(AllColumns(), tables, HeaderSet::Standard);
    model.BeginRebuild();
    RebuildRowKeep(data.get(), false, rows);
    model.EndRebuild();
    const int roles[] = {Qt::DisplayRole, Qt::CheckStateRole, Qt::TextAlignmentRole, Qt::BackgroundRole};
    int first = 0;
    for (auto _ : state) {
        for (int row = first; row < first + 40; ++row) {
            for (int column = 0; column < model.columnCount(); ++column) {
                const QModelIndex index = model.index(row, column);
                for (int role : roles)
                    benchmark::DoNotOptimize(model.data(index, role));
            }
        }
        first = (first + 40) % 63960;
    }
    state.counters["cells"] = 40 * model.columnCount();
}

// "Keep selected data" with every row selected: reading the selection from
// the view, flipping the flags into the records, the status text.
void KeepSelected64000(benchmark::State& state)
{
    auto data = FullSurvey();
    TRowKeepList rows;
    const TColumnCaptionTables tables = TColumnCaptionTables::BuiltIn();
    TMeasurementGridModel model([&] { return data.get(); }, rows);
    model.SetupColumns(TMainSettings::DefaultColumnVisible(), tables, HeaderSet::Standard);
    model.BeginRebuild();
    RebuildRowKeep(data.get(), false, rows);
    model.EndRebuild();
    TMeasurementGrid grid;
    grid.SetGridModel(&model);
    grid.selectAll();
    for (auto _ : state) {
        const std::vector<int> selected = grid.SelectedRows();
        SetRowsKept(data.get(), rows, selected, true);
        model.RepaintRows();
        benchmark::DoNotOptimize(KeepStatusText(data->CountKept(rows), int(rows.size())));
    }
    state.counters["rows"] = double(rows.size());
}

// A data file opened by the main window (read, parsed, spacing transform,
// grid rows) and the window painted once; with cold, the file's pages are
// dropped from the page cache first, so it comes from the disk.
void OpenToFirstPaint64000(benchmark::State& state, bool cold)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("survey.bin"));
    FullSurvey()->SaveToFile(path);
    TMainFrmSetup setup;
    setup.settingsFile = dir.filePath(QStringLiteral("Kytral.ini"));
    setup.autosaveFolder = dir.filePath(QStringLiteral("autosave"));
    TMainFrm form(setup);
    form.resize(1258, 700);
    FreshLargeBlocks();
    // The memory a first open takes and keeps: its image, records, rows and grid.
    const double residentBefore = ResidentMegabytes();
    form.SetSaved(true);
    form.LoadFile(path, true);
    state.counters["heldMB"] = ResidentMegabytes() - residentBefore;
    const long faults = ProcessMinorFaults();
    for (auto _ : state) {
        if (cold && !StartColdRead(state, path))
            break;
        // Nothing unsaved to ask about.
        form.SetSaved(true);
        form.LoadFile(path, true);
        const QPixmap painted = form.grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
    state.counters["pageFaults"] = FaultsPerIteration(faults, state.iterations());
    state.counters["rows"] = double(form.FRowKeep.size());
}

}  // namespace

BENCHMARK(RefreshDisplay64000)->Unit(benchmark::kMillisecond);
BENCHMARK(RefreshDisplayParse64000)->Unit(benchmark::kMillisecond);
BENCHMARK(FormRefreshDisplay64000)->Unit(benchmark::kMillisecond);
BENCHMARK(FormatScreen40x80)->Unit(benchmark::kMicrosecond);
BENCHMARK(ModelScreen40x80)->Unit(benchmark::kMicrosecond);
BENCHMARK(KeepSelected64000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenToFirstPaint64000, warm, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenToFirstPaint64000, cold, true)->Unit(benchmark::kMillisecond);
