// The windows that follow the grid on 64000 rows: a row selection with the IP
// window or the sounding window visible (the fill and the repaint), and the
// multi sounding command.
#include "common/TKytralVorlex.h"
#include "mainwindow/forms/MeasurementGrid.h"
#include "mainwindow/forms/MeasurementGridModel.h"
#include "mainwindow/forms/TMainFrm.h"
#include "platform/forms/Chart.h"
#include "plots/forms/TViewIpFrm.h"
#include "plots/forms/TViewSoundingFrm.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SurveyBuilder.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Holds a main form whose settings file and autosave folder live in a temporary directory; dir and
// ui are declared before form, so they are built before it and outlive it.
struct Window {
    QTemporaryDir dir;
    ScriptedInteraction ui;
    std::unique_ptr<QWidget> ip = CreateViewIpFrm();
    std::unique_ptr<QWidget> sounding = CreateViewSoundingFrm();
    std::unique_ptr<TMainFrm> form;

    Window()
    {
        TMainFrmSetup setup;
        setup.settingsFile = dir.filePath(QStringLiteral("Kytral.ini"));
        setup.autosaveFolder = dir.filePath(QStringLiteral("autosave"));
        setup.interaction = &ui;
        form = std::make_unique<TMainFrm>(setup);
        auto data = std::make_unique<TKytralVorlex>();
        SurveyBuilder().Electrodes(1000, 2.0f).Levels(66).IpWindows(20, 40.0f).AppendTo(*data);
        form->SetData(std::move(data));
        form->RefreshDisplay(false);
        form->EnableMenusAfterLoad();
        form->show();
        // Handles pending events so the shown form is laid out and painted before any benchmark
        // loop starts timing.
        QApplication::processEvents();
    }
    ~Window() { form.reset(); }

    void Trigger(const char* item) { form->Command(QString::fromLatin1(item))->trigger(); }
    // ClearAndSelect with Rows replaces the selection by the whole row and makes it current, the
    // change the IP and sounding windows follow.
    void Select(int row)
    {
        form->TabMesureCLstView->selectionModel()->setCurrentIndex(
            form->GridModel()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
};

void IpWindowRowSelection64000(benchmark::State& state)
{
    Window window;
    window.Trigger("ViewIPwindows1");
    int row = 0;
    for (auto _ : state) {
        window.Select(row);
        // repaint paints at once rather than queueing, so the drawing cost falls inside the timed
        // iteration.
        ViewIpFrm->IpGraph->Surface()->repaint();
        // 997 and 64000 share no factor, so rows 0, 997, 1994 ... wrap modulo 64000 and reach
        // every row once in 64000 steps, each selection differing from the last.
        row = (row + 997) % 64000;
    }
    state.counters["fills"] = ViewIpFrm->Fills();
}

void SoundingRowSelection64000(benchmark::State& state)
{
    Window window;
    window.Trigger("Viewsounding1");
    // A fixed size, so that every run paints the same area.
    ViewSoundingFrm->resize(947, 655);
    int row = 0;
    for (auto _ : state) {
        window.Select(row);
        ViewSoundingFrm->Chart1->Surface()->repaint();
        row = (row + 997) % 64000;
    }
    state.counters["points"] = ViewSoundingFrm->Chart1->PointCount(0);
}

void MultiSoundingCommand64000(benchmark::State& state)
{
    Window window;
    for (auto _ : state) {
        // Each iteration runs the command anew, so both building the sections and repainting them
        // are timed.
        window.Trigger("Soundingsection1");
        ViewSoundingFrm->Chart1->Surface()->repaint();
    }
    state.counters["points"] = ViewSoundingFrm->Chart1->PointCount(0);
}

}  // namespace

BENCHMARK(IpWindowRowSelection64000)->Unit(benchmark::kMillisecond);
BENCHMARK(SoundingRowSelection64000)->Unit(benchmark::kMillisecond);
BENCHMARK(MultiSoundingCommand64000)->Unit(benchmark::kMillisecond);
