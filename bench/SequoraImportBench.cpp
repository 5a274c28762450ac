// The sequence-document import of the largest document the header can count:
// 255 electrodes and 32767 quadripoles with IP readings, read from disk into
// a new data set and its file image, the dialog answered at once.
#include "common/TKytralSequora.h"
#include "positioning/SequoraDocument.h"

#include "tests/support/SequoraDocumentBuilder.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

class AcceptingDialog final : public TCommandDialog<TSequoraValues> {
public:
    bool Execute(TSequoraValues&) override { return true; }
};

void ImportLargestDocument(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("survey.012"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(SequoraDocumentBuilder::Line(255, 2.0f, 0x7FFF).Build()) < 0) {
            state.SkipWithError("the document could not be written");
            return;
        }
    }
    AcceptingDialog dialog;
    int records = 0;
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the document could not be read");
            return;
        }
        TKytralSequora data;
        if (ImportSequoraDocument(data, file.readAll(), dialog) != TSequoraImportResult::Imported) {
            state.SkipWithError("the document was refused");
            return;
        }
        records = data.RecordCount();
        benchmark::DoNotOptimize(data.FStream.Data());
    }
    state.counters["records"] = records;
}

}  // namespace

BENCHMARK(ImportLargestDocument)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
