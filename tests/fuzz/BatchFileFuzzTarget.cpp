// A batch file run on a small survey, its saved and exported files kept in
// memory.
#include "tests/fuzz/FuzzTargets.h"

#include "common/GeometryOptions.h"
#include "common/TKytralVorlex.h"
#include "mainwindow/ColumnCaptions.h"
#include "mainwindow/KeepFlags.h"
#include "platform/AppError.h"
#include "platform/IniFile.h"
#include "platform/MemoryStream.h"
#include "platform/Progress.h"
#include "plots/PseudoSection.h"
#include "processing/BatchProcessor.h"
#include "tests/fuzz/FuzzDoubles.h"
#include "tests/fuzz/FuzzImages.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// The blocks' work grows with the rows, the reading of the batch file does not:
// two lines of six readings hold every kind of row the blocks tell apart.
constexpr int kReadings = 6;
constexpr int kRows = 2 * kReadings;

// The main window without widgets, for one data set reused by every input.
class BatchRig final : public TProcessingHost, public TBatchHost {
public:
    BatchRig()
    {
        // A few columns: the writer has targets of its own.
        std::fill_n(m_visible.begin(), 4, 1);
        // Two lines of five levels and a repeat of the first (a mid point two
        // rows share); every seventh row raw, every fifth overloaded,
        // channels 1 to 4.
        for (int i = 0; i < kRows; ++i) {
            TQuintMesure* r = m_data.AppendRecord();
            const int line = i / kReadings;
            const int level = 1 + i % kReadings % 5;
            r->HasXyz = i % 7 == 0 ? 0 : 1;
            r->xA = float(line) * 2.0f;
            r->xB = r->xA + 2.0f;
            r->xM = r->xB + 2.0f * float(level);
            r->xN = r->xM + 2.0f;
            r->yA = r->yB = r->yM = r->yN = float(line) * 10.0f;
            r->Vp = 100.0f + float(i);
            r->In = 50.0f;
            r->Rho = 100.0f + float(i);
            r->Dev = 1.0f;
            r->M = float(i % 3);
            r->Status.SetChannel(i % 4);
            r->Status.SetOverload(i % 5 == 0);
        }
        m_data.SaveToStream(2, false, 0, 0);
        KeepCopy(m_image, m_data.FStream.Bytes());
        m_data.SetServices({&m_ui, &NullProgress::Instance(), &m_geometry});
    }

    void Restore()
    {
        m_data.Clear();
        LoadImage(m_data, m_image);
        RebuildRowKeep(&m_data, true, m_rows);
        m_written = 0;
    }
    int RecordCount() const { return m_data.RecordCount(); }
    int Written() const { return m_written; }

    Interaction& UserInteraction() override { return m_ui; }
    TKytral* Data() override { return &m_data; }
    TRowKeepList& RowKeep() override { return m_rows; }
    void RefreshDisplay(bool parse) override { RebuildRowKeep(&m_data, parse, m_rows); }
    void SetSaved(bool) override {}
    bool IsSaved() const override { return true; }
    void RunLong(const std::function<void()>& work, bool) override { work(); }
    void ResetProgress() override {}
    bool LongSpacing() const override { return m_geometry.longSpacing; }
    void SetLongSpacing(bool checked) override { m_geometry.longSpacing = checked; }
    void ShowBusyPanel(const QString&, const QString&) override {}
    void HideBusyPanel() override {}
    // No "Filter.ini" there: its defaults hold.
    QString ProgramFolder() const override { return QStringLiteral("/nonexistent/vorlex"); }
    void ShowHelp(int) override {}
    TPlotFields& PlotFields() override { return m_plotFields; }

    QString CurrentFileName() const override { return QStringLiteral("/nonexistent/line1.bin"); }
    bool LoadWithoutAsking(const QString&) override { return false; }
    bool ConfirmReplaceData() override { return true; }
    char SpreadsheetSeparator() const override { return ';'; }
    TColumnModel ExportColumnModel(bool) const override { return ColumnCaptions().Model(m_visible, 0); }
    void SetFileNameText(const QString&) override {}
    QString& LastFile() override { return m_lastFile; }
    QString& BatchFile() override { return m_batchFile; }
    void WriteOutput(const QString& path, const MemoryStream& bytes) override
    {
        if (!path.startsWith(QStringLiteral("/nonexistent/line1")) || bytes.Size() == 0)
            std::abort();
        ++m_written;
    }

private:
    AgreeingInteraction m_ui;
    GeometryOptions m_geometry;
    TKytralVorlex m_data;
    TRowKeepList m_rows;
    QByteArray m_image;
    TPlotFields m_plotFields;
    std::array<int, 128> m_visible{};
    QString m_lastFile;
    QString m_batchFile;
    int m_written = 0;
};

}  // namespace

int FuzzBatchFile(const uint8_t* data, std::size_t size)
{
    static BatchRig rig;
    rig.Restore();
    try {
        TBatchProcessor(rig, rig).RunBlocks(IniFile::FromBytes(InputBytes(data, size)));
    } catch (const AppError&) {
        // A refused AddName or a bound the filter lacks: the command guard
        // shows these.
    }
    if (rig.RecordCount() > kRows || rig.Written() > 2)
        std::abort();
    return 0;
}
