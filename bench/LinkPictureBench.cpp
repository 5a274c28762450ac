// The link picture in the status area, redrawn on every resize of the main
// window: it must not ask the bus, whose count the device-change watch keeps.
#include "common/TKytralVorlex.h"
#include "download/DownloadCommands.h"
#include "mainwindow/forms/TMainFrm.h"
#include "tests/mainwindow/forms/MainFrmSetup.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SurveyBuilder.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The main window with 64000 records shown and a bus that counts how often
// it is asked.
struct Window {
    QTemporaryDir dir;
    ScriptedInteraction ui;
    int busCounts = 0;
    std::unique_ptr<TMainFrm> form;

    Window()
    {
        TMainFrmSetup setup = TestMainFrmSetup(dir, ui);
        setup.usbDeviceCount = [this] {
            ++busCounts;
            return 1;
        };
        form = std::make_unique<TMainFrm>(setup);
        auto data = std::make_unique<TKytralVorlex>();
        SurveyBuilder().Electrodes(1000, 2.0f).Levels(66).AppendTo(*data);
        form->SetData(std::move(data));
        form->RefreshDisplay(false);
        form->resize(1200, 700);
        form->show();
        QApplication::processEvents();
    }
};

void ReportBusCounts(benchmark::State& state, const Window& window, int before)
{
    state.counters["bus_counts"] = window.busCounts - before;
    if (window.busCounts != before)
        state.SkipWithError("the bus was counted while redrawing the link picture");
}

// What a resize runs: the same link, the same picture.
void BM_ShowPortImageOnResize(benchmark::State& state)
{
    Window window;
    window.form->FPortKind = PortKindUsb;
    const int before = window.busCounts;
    for (auto _ : state)
        window.form->ShowPortImage();
    ReportBusCounts(state, window, before);
}
BENCHMARK(BM_ShowPortImageOnResize)->Unit(benchmark::kMicrosecond);

// The worst case: the link changed since the last redraw, so the picture is
// painted again.
void BM_ShowPortImageRepainted(benchmark::State& state)
{
    Window window;
    const int before = window.busCounts;
    bool wireless = false;
    for (auto _ : state) {
        wireless = !wireless;
        window.form->FPortKind = wireless ? PortKindSkylet : PortKindUsb;
        window.form->ShowPortImage();
    }
    ReportBusCounts(state, window, before);
}
BENCHMARK(BM_ShowPortImageRepainted)->Unit(benchmark::kMicrosecond);

}  // namespace
