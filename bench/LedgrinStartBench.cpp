// Ledgrin started with a 64000-line CSV file, as the main program starts it,
// until the column list is on the screen.
#include "bench/ConverterFiles.h"
#include "converter/forms/TMainFrm.h"
#include "tests/support/RecordingProcessLauncher.h"
#include "tests/support/ScriptedInteraction.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void StartWithCsvUntilTheListIsShown(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString input = folder.filePath(QStringLiteral("line 1.csv"));
    QFile file(input);
    // QFile::write returns -1 on failure, hence the test for a negative result.
    if (!file.open(QIODevice::WriteOnly) || file.write(converter_bench::CsvFile()) < 0) {
        state.SkipWithError("cannot write the input");
        return;
    }
    file.close();
    ScriptedInteraction ui;
    RecordingProcessLauncher launcher;
    for (auto _ : state) {
        // The setup is moved into the form, so it is rebuilt on every pass.
        ConverterFormSetup setup;
        setup.arguments = {input};
        setup.interaction = &ui;
        setup.launcher = &launcher;
        setup.mapFolder = folder.filePath(QStringLiteral("Map"));
        auto form = std::make_unique<TMainFrm>(std::move(setup));
        form->show();
        form->FormActivate();
        QApplication::processEvents();
        // A form whose mapping stays disabled did not read the CSV, so the timing is reported as
        // an error.
        if (!form->MappingEnabled())
            state.SkipWithError("the file was not read");
        // Destroying the form is kept out of the measured time.
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(StartWithCsvUntilTheListIsShown)->Unit(benchmark::kMillisecond);

}  // namespace
