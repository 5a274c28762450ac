/*
 * Tests the inversion export at two levels. PrepareInversionExport fills the dialog entries from
 * the kept rows, and Res2dinvOptionsOf and Res3dinvOptionsOf turn the chosen entries into writer
 * arguments. The whole command then runs through ExportTestHost with scripted dialogs and a
 * scripted save dialog, writing into a temporary folder. Each command test loads a grid survey,
 * runs Res2dinv1Click with tag 0 or 1, and checks what the dialog was offered, the saved bytes,
 * the status changes and that every scripted answer was used.
 */
#include "exports/InversionExport.h"

#include "common/TKytral.h"
#include "tests/exports/ExportTestHost.h"
#include "tests/support/ScriptedDialog.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// One survey row for Survey: its array code, whether it has true positions, the value stored in M,
// and whether the keep list keeps it.
struct Row {
    int code = 0;
    bool xyz = true;
    float m = 0;
    bool kept = true;
};

// Dipole-dipole style rows over a line at y = row: every electrode moves.
std::unique_ptr<TKytral> Survey(const std::vector<Row>& rows)
{
    // Every row shares x 0, 5, 10 and 15 and moves only in y, by 5 per row, so rows differ in line
    // position while the spacing stays 5; Rho is fixed at 100.
    auto data = std::make_unique<TKytral>();
    for (std::size_t k = 0; k < rows.size(); ++k) {
        TQuintMesure* r = data->AppendRecord();
        r->ElArray = int16_t(rows[k].code);
        r->HasXyz = rows[k].xyz ? 1 : 0;
        r->M = rows[k].m;
        r->xA = 0;
        r->xB = 5;
        r->xM = 10;
        r->xN = 15;
        r->yA = r->yB = r->yM = r->yN = float(5 * k);
        r->Rho = 100;
    }
    return data;
}

QStringList Names(const TInversionExportEntries& entries)
{
    QStringList names;
    for (const TInversionArrayItem& item : entries.arrays)
        names << item.name;
    return names;
}

}  // namespace

TEST(InversionExport, FillsTheDialogFromTheKeptRows)
{
    // Array lists follow the order of first use among kept rows. The all-arrays item, code 255, is
    // appended in each case whose first record has true positions; a raw first record clears
    // coordinates and leaves that item out. A nonzero M raises ip only in a kept row. Codes 20 and
    // 10 have no name and collapse into one mixed item carrying code 10.
    const struct {
        const char* name;
        std::vector<Row> rows;
        QStringList arrays;
        std::vector<int> codes;
        bool coordinates, ip;
    } cases[] = {
        {"arrays in order of first use", {{0}, {1, true, 2.5f}, {0}}, {"Dipole Dipole", "Pole Dipole", InversionText::AllArrays},
         {0, 1, 255}, true, true},
        {"raw first record", {{0, false}, {1}}, {"Dipole Dipole", "Pole Dipole"}, {0, 1}, false, false},
        {"unkept rows count for nothing", {{0}, {1, true, 3.0f, false}}, {"Dipole Dipole", InversionText::AllArrays},
         {0, 255}, true, false},
        // A code without a name is listed as the mixed arrays.
        {"code without a name", {{20}, {10}}, {"Mixed / non conventional", InversionText::AllArrays}, {10, 255}, true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<TKytral> data = Survey(c.rows);
        TRowKeepList rows;
        for (const Row& r : c.rows)
            rows.push_back({r.kept, {}});
        // The title is the file part of the path even with backslash separators, and the entries
        // start on the first array with the remote option off.
        const TInversionExportEntries entries =
            PrepareInversionExport(*data, rows, true, QStringLiteral("C:\\surveys\\line7.bin"));
        EXPECT_EQ(Names(entries), c.arrays);
        std::vector<int> codes;
        for (const TInversionArrayItem& item : entries.arrays)
            codes.push_back(item.code);
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(entries.coordinates, c.coordinates);
        EXPECT_EQ(entries.ip, c.ip);
        EXPECT_EQ(entries.includeIp, c.ip);
        EXPECT_EQ(entries.title, QStringLiteral("line7.bin"));
        EXPECT_EQ(entries.arrayIndex, 0);
        EXPECT_FALSE(entries.remote);
    }
}

TEST(InversionExport, TurnsTheChoicesIntoTheWritersArguments)
{
    TInversionExportEntries entries;
    entries.arrays = {{"Pole Dipole", 1}, {"Dipole Dipole", 0}, {InversionText::AllArrays, 255}};
    entries.includeIp = true;
    entries.xLocationMode = 1;
    entries.measurementType = 0;
    entries.includeGps = true;
    entries.topographyFromData = true;
    entries.topographyFromFile = true;
    entries.topographyFile = QStringLiteral("/t/topo.txt");
    entries.gridType = TGridType::Trapezoidal;
    entries.columns = 4;
    entries.lines = 3;
    entries.allowArbitrary = true;
    entries.remoteInGrid = true;

    const struct {
        int arrayIndex;
        int code2d, code3d;
    } arrays[] = {{0, 1, 1}, {1, 0, 0}, {2, 255, 1}};
    for (const auto& a : arrays) {
        entries.arrayIndex = a.arrayIndex;
        const TRes2dinvOptions two = Res2dinvOptionsOf(entries, "T");
        EXPECT_EQ(two.arrayCode, a.code2d);
        const TRes3dinvOptions three = Res3dinvOptionsOf(entries, "T");
        EXPECT_EQ(three.arrayCode, a.code3d);
    }
    const TRes2dinvOptions two = Res2dinvOptionsOf(entries, "T");
    EXPECT_EQ(two.title, "T");
    EXPECT_TRUE(two.includeIp);
    EXPECT_EQ(two.xLocationMode, 1);
    EXPECT_EQ(two.measurementType, 0);
    EXPECT_TRUE(two.includeGps);
    // With topography taken from both the data and a file, both writers get mode 3, and the 2-D
    // writer also gets the file path.
    EXPECT_EQ(two.topographyMode, 3);
    EXPECT_EQ(two.topographyFile, QStringLiteral("/t/topo.txt"));

    const TRes3dinvOptions three = Res3dinvOptionsOf(entries, "T");
    EXPECT_EQ(three.gridType, TGridType::Trapezoidal);
    EXPECT_EQ(three.columns, 4);
    EXPECT_EQ(three.lines, 3);
    EXPECT_EQ(three.topographyMode, 3);
    // remoteApart is the opposite of remoteInGrid, as the check after remoteInGrid is cleared
    // shows.
    EXPECT_FALSE(three.remoteApart);
    // The arbitrary box counts only with the rectangular grid.
    EXPECT_FALSE(three.allowArbitrary);
    entries.gridType = TGridType::Rectangular;
    entries.remoteInGrid = false;
    EXPECT_TRUE(Res3dinvOptionsOf(entries, "T").allowArbitrary);
    EXPECT_TRUE(Res3dinvOptionsOf(entries, "T").remoteApart);
    entries.gridType = TGridType::Random;
    EXPECT_FALSE(Res3dinvOptionsOf(entries, "T").allowArbitrary);
}

namespace {

class InversionCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // FileNameText returns this path, and its file part grid.bin is the title the dialog is
        // offered.
        host.fileText = QStringLiteral("/surveys/grid.bin");
    }

    // Electrodes on a 3 x 3 grid, 5 m apart; row k takes electrodes k to
    // k + 3 round the list.
    void LoadGrid()
    {
        auto data = std::make_unique<TKytral>();
        for (int k = 0; k < 9; ++k) {
            TQuintMesure* r = data->AppendRecord();
            r->HasXyz = 1;
            // The pointer table lets one loop set x and y of A, B, M and N in turn. Electrode e of
            // row k sits at grid point i = (k + e) % 9, at x = 5·(i % 3) and y = 5·(i / 3), so row
            // 8 uses points 8, 0, 1 and 2: (10,10), (0,0), (5,0) and (10,0).
            float* const xy[4][2] = {{&r->xA, &r->yA}, {&r->xB, &r->yB}, {&r->xM, &r->yM}, {&r->xN, &r->yN}};
            for (int e = 0; e < 4; ++e) {
                const int i = (k + e) % 9;
                *xy[e][0] = float(5 * (i % 3));
                *xy[e][1] = float(5 * (i / 3));
            }
            r->Rho = float(100 + k);
            r->M = 1.5f;
        }
        host.Load(std::move(data));
    }

    // Tag 0 offers the dialog for 2-D and tag 1 for 3-D, as the twoD checks show.
    void Run(int tag) { command.Res2dinv1Click(tag); }
    QByteArray Saved(const QString& path) const
    {
        QFile file(path);
        // A missing or unreadable file gives an empty array, so a file that was never written
        // compares as empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    ExportTestHost host;
    ScriptedDialog<TInversionExportEntries> dialog;
    ScriptedDialog<TRemoteElectrodeEntries> remote;
    ScriptedDialog<TWaterSurveyEntries> water;
    // The command reaches the window only through the host, the main dialog and the
    // remote-electrode and water-survey dialogs, all scripted here, so the tests run without
    // widgets.
    TInversionExportCommand command{host, dialog, {remote, water}};
};

}  // namespace

TEST_F(InversionCommand, WithoutADataSetNothingIsShown)
{
    // No data set is loaded, so the command returns before the dialog or the status is touched.
    Run(0);
    EXPECT_TRUE(dialog.shown.empty());
    EXPECT_TRUE(host.statusChanges.isEmpty());
}

TEST_F(InversionCommand, ThreeDimensionalGridThroughTheDialogIsSaved)
{
    LoadGrid();
    const QString target = dir.filePath(QStringLiteral("grid.dat"));
    dialog.answer = [](TInversionExportEntries& entries) {
        entries.button = TInversionExportEntries::TButton::Res3dinv;
        return true;
    };
    // ExpectSave scripts the save dialog's answer, and saved is cleared so the later check can
    // tell whether the export set it.
    host.ui.ExpectSave(target);
    host.saved = false;
    Run(1);
    const TInversionExportEntries& offered = dialog.Offered();
    EXPECT_FALSE(offered.twoD);
    EXPECT_EQ(offered.title, QStringLiteral("grid.bin"));
    EXPECT_TRUE(offered.ip);
    EXPECT_FALSE(offered.remote);
    // Each data line is 4, then the x and y of A, B, M and N in the grid walk of LoadGrid, then
    // 0.00 and the M value 1.50; the first line is the file part of the host's file name.
    EXPECT_EQ(Saved(target), QByteArray("grid.bin\r\n3\r\n3\r\n5.00\r\n5.00\r\n11\r\n3\r\n"
                                        "Type of measurement (0=app. resistivity,1=resistance)\r\n1\r\n9\r\n"
                                        "IP present\r\nChargeability\r\nmV/V\r\n0.00,0.0\r\n"
                                        "4 0.00  0.00 5.00  0.00 10.00  0.00 0.00  5.00 0.00  1.50\r\n"
                                        "4 5.00  0.00 10.00  0.00 0.00  5.00 5.00  5.00 0.00  1.50\r\n"
                                        "4 10.00  0.00 0.00  5.00 5.00  5.00 10.00  5.00 0.00  1.50\r\n"
                                        "4 0.00  5.00 5.00  5.00 10.00  5.00 0.00  10.00 0.00  1.50\r\n"
                                        "4 5.00  5.00 10.00  5.00 0.00  10.00 5.00  10.00 0.00  1.50\r\n"
                                        "4 10.00  5.00 0.00  10.00 5.00  10.00 10.00  10.00 0.00  1.50\r\n"
                                        "4 0.00  10.00 5.00  10.00 10.00  10.00 0.00  0.00 0.00  1.50\r\n"
                                        "4 5.00  10.00 10.00  10.00 0.00  0.00 5.00  0.00 0.00  1.50\r\n"
                                        "4 10.00  10.00 0.00  0.00 5.00  0.00 10.00  0.00 0.00  1.50\r\n"
                                        "0\r\n0\r\n0\r\n0\r\n"));
    // The status shows the in-progress text during the write, then returns to what panel 0 held
    // before the command.
    EXPECT_EQ(host.statusChanges, QStringList({ExportText::InProgress, QStringLiteral("Data : 3 / 3")}));
    // An export marks nothing saved.
    EXPECT_FALSE(host.saved);
    EXPECT_TRUE(host.ui.AllAnswered());
}

TEST_F(InversionCommand, EmptyTitleTakesTheLastSavedName)
{
    LoadGrid();
    // With the title cleared, the last save dialog's file name supplies it: the output dialog
    // opens at that name without its extension, and the written title keeps the full file part,
    // line1.bin.
    host.saveDialog.fileName = dir.filePath(QStringLiteral("line1.bin"));
    dialog.answer = [](TInversionExportEntries& entries) {
        entries.title.clear();
        entries.measurementType = 0;
        entries.button = TInversionExportEntries::TButton::Res2dinv;
        return true;
    };
    const QString target = dir.filePath(QStringLiteral("out.dat"));
    host.ui.ExpectSave(target);
    Run(0);
    ASSERT_FALSE(host.ui.FileDialogsShown().empty());
    EXPECT_EQ(host.ui.FileDialogsShown().back().fileName, dir.filePath(QStringLiteral("line1")));
    EXPECT_TRUE(Saved(target).startsWith("line1.bin\r\n")) << Saved(target).constData();
    EXPECT_TRUE(dialog.Offered().twoD);
}

TEST_F(InversionCommand, EndsWithoutSavingWhenNothingIsToBeWritten)
{
    // The topography check fires whenever topography from a file is ticked without a file, even on
    // cancel. No case opens the save dialog, and only the writer case changes the status.
    const struct {
        const char* name;
        TInversionExportEntries::TButton button;
        bool confirmed;
        bool fileTopography;
        const char* message;
        bool singleRow;
    } cases[] = {
        {"cancelled", TInversionExportEntries::TButton::Cancel, false, false, nullptr, false},
        {"2-D without the topography file", TInversionExportEntries::TButton::Res2dinv, true, true,
         "Please, enter a file containing the additional topography !", false},
        {"cancelled without the topography file", TInversionExportEntries::TButton::Cancel, false, true,
         "Please, enter a file containing the additional topography !", false},
        {"writer refuses", TInversionExportEntries::TButton::Res3dinv, true, false, "Both A and B detected as remote",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadGrid();
        // With every row but the first unkept, the remote detection reports both A and B as
        // remote.
        if (c.singleRow) {
            for (std::size_t row = 1; row < host.rows.size(); ++row)
                host.rows[row].Kept = false;
        }
        host.statusChanges.clear();
        dialog.answer = [&](TInversionExportEntries& entries) {
            entries.button = c.button;
            entries.topographyFromFile = c.fileTopography;
            return c.confirmed;
        };
        // The detection speaks when the dialog is filled and again in the writer.
        for (int shown = 0; c.message && shown < (c.singleRow ? 2 : 1); ++shown)
            host.ui.Expect(QString::fromUtf8(c.message));
        // The single-row case runs with tag 1, so the 3-D writer is reached; the other cases use
        // tag 0.
        Run(c.singleRow ? 1 : 0);
        EXPECT_TRUE(host.ui.FileDialogsShown().empty());
        // The status is touched only when the writer runs, so it stays unchanged in every case
        // that ends at the dialog.
        EXPECT_EQ(host.statusChanges.isEmpty(), !c.singleRow);
        EXPECT_TRUE(host.ui.AllAnswered());
    }
}
