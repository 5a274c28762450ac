/*
 * Tests export commands through the main window. A survey is built, loaded and usually left
 * unsaved with an autosave copy on disk. Scripted interaction answers the save dialog and expected
 * messages in order, and WhenModalShown or a zero timer drives option dialogs. The tests check the
 * written files and that exports leave save state, autosave, status text, cursor, progress bar and
 * command enablement as they were. AllAnswered confirms every queued answer was used.
 */
#include "mainwindow/forms/TMainFrm.h"

#include "exports/ExportFrame.h"
#include "exports/forms/TInputBoxFrm.h"
#include "exports/forms/TSelectExportArrayFrm.h"
#include "mainwindow/KeepFlags.h"
#include "mainwindow/MainCommands.h"
#include "platform/Cp1252.h"
#include "tests/mainwindow/forms/MainFrmSetup.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/RecordingProcessLauncher.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SurveyBuilder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

class MainFrmExport : public ::testing::Test {
protected:
    // A window with a generated file open and work not saved since: the
    // autosave copy is there.
    std::unique_ptr<TMainFrm> WithUnsavedData()
    {
        const QString file = dir.filePath(QStringLiteral("line.bin"));
        // The survey has 8 electrodes 5 m apart and 2 levels, which the sounding and Geosoft
        // checks below rely on.
        SurveyBuilder().Electrodes(8, 5.0f).Levels(2).Build()->SaveToFile(file);
        auto form = std::make_unique<TMainFrm>(TestMainFrmSetup(dir, ui));
        form->LoadFile(file, true);
        // Marking the work unsaved lets each test check that an export does not count as saving.
        form->SetSaved(false);
        // The autosave folder is created first, because the copy is written by hand here rather
        // than by the window.
        QDir().mkpath(QFileInfo(form->Session().Autosave().Path()).path());
        QFile copy(form->Session().Autosave().Path());
        EXPECT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write("copy");
        return form;
    }

    QTemporaryDir dir;
    ScriptedInteraction ui;
};

// Status panel 0 with every row kept: what the window shows once an export is over.
QString AllKept(const TMainFrm& form)
{
    // Passing the full row count as both numbers gives the status text shown when every row is
    // kept.
    const int rows = int(form.FRowKeep.size());
    return KeepStatusText(rows, rows);
}

}  // namespace

TEST_F(MainFrmExport, SurferIsBoundAndLeavesUnsavedWorkUnsaved)
{
    auto form = WithUnsavedData();
    QAction* surfer = form->Command(QStringLiteral("Surfer1"));
    ASSERT_NE(surfer, nullptr);
    EXPECT_TRUE(surfer->isEnabled());
    // Every row of the export table has its writer: no item it serves stays greyed.
    for (const TExportCommandSpec& row : ExportCommandTable()) {
        int items = 0;
        for (const TCommandSpec& command : MainCommands()) {
            if (command.HandlerName() != QLatin1String(row.handler))
                continue;
            ++items;
            EXPECT_TRUE(form->Command(command.Name())->isEnabled()) << command.name;
        }
        EXPECT_GT(items, 0) << row.handler;
    }

    const QString target = dir.filePath(QStringLiteral("line1"));
    // The save answer has no extension, so the writer adds ".dat" itself.
    ui.ExpectSave(target);
    surfer->trigger();

    QFile written(target + QStringLiteral(".dat"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readLine().startsWith("\"X-location\""));
    // The stream holds one line per kept row plus one header line.
    EXPECT_EQ(form->FData->FTextStream.Bytes().count('\n'), int(form->FRowKeep.size()) + 1);
    EXPECT_FALSE(form->IsSaved());
    // The autosave copy must survive the export, since the work is still unsaved.
    EXPECT_TRUE(QFileInfo::exists(form->Session().Autosave().Path()));
    EXPECT_EQ(form->StatusText(0), AllKept(*form));
    EXPECT_TRUE(ui.AllAnswered());
}

TEST_F(MainFrmExport, TrackCommandsGoogleEarthViewsAndGpsGeometryAreBound)
{
    auto form = WithUnsavedData();
    for (const char* name : {"TrackPcx51", "Trackgpx1", "Trackkml1", "ViewWaipointonGoogleEarth1", "trueGPSpositions1",
                             "LatLongtoDisatnce1", "Recalage1"})
        EXPECT_TRUE(form->Command(QString::fromLatin1(name))->isEnabled()) << name;

    const QString target = dir.filePath(QStringLiteral("track.gpx"));
    ui.ExpectSave(target);
    // The GPX track is written to the chosen path exactly as given.
    form->Command(QStringLiteral("Trackgpx1"))->trigger();
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().endsWith("</gpx>\r\n"));
    EXPECT_FALSE(form->IsSaved());
    EXPECT_TRUE(ui.AllAnswered());
}

TEST_F(MainFrmExport, TheTrackViewOpensTheKmlBesideTheDataFileThroughTheLauncher)
{
    // The launcher records the program it was asked to open instead of starting it.
    RecordingProcessLauncher launcher;
    const QString file = dir.filePath(QStringLiteral("line.bin"));
    SurveyBuilder()
        .Electrodes(8, 5.0f)
        .Levels(2)
        .Each([](int row, TQuintMesure& record) {
            record.Latitude = 4851.0f + float(row);
            record.Longitude = 221.0f;
        })
        .Build()
        ->SaveToFile(file);
    TMainFrm form(TestMainFrmSetup(dir, ui, &launcher));
    form.LoadFile(file, true);
    // Starting from a saved window shows that the view writes the KML without marking the work
    // unsaved.
    form.SetSaved(true);
    form.Command(QStringLiteral("ViewonGOOGLEEarth1"))->trigger();
    const QString kml = dir.filePath(QStringLiteral("line.kml"));
    EXPECT_TRUE(QFileInfo::exists(kml));
    ASSERT_EQ(launcher.Calls().size(), 1u);
    // The KML takes the data file's base name and folder, and is the one program passed to the
    // launcher.
    EXPECT_EQ(launcher.Calls()[0].program, kml);
    EXPECT_TRUE(form.IsSaved());
}

TEST_F(MainFrmExport, TheSpreadsheetWritesTheGridsColumnsWithTheChosenSeparator)
{
    auto form = WithUnsavedData();
    // This command switches the separator to a semicolon before the spreadsheet export.
    form->Command(QStringLiteral("PointVirgule1"))->trigger();
    const QString target = dir.filePath(QStringLiteral("line1"));
    ui.ExpectSave(target);
    form->Command(QStringLiteral("Spreadsheet"))->trigger();

    QFile written(target + QStringLiteral(".csv"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const TColumnModel shown = ColumnCaptions().Model(form->FColumnVisible, form->FColumnHeaderIndex);
    ASSERT_FALSE(shown.columns.empty());
    // The header begins with the separator before the first caption, uses the visible columns in
    // display order, and is CP1252-encoded.
    EXPECT_EQ(written.readLine(), Cp1252::Encode(QLatin1Char(';') + shown.captions.join(QLatin1Char(';'))) + "\r\n");
    // After the header, one line is written per row.
    EXPECT_EQ(written.readAll().count('\n'), qsizetype(form->FRowKeep.size()));
    EXPECT_FALSE(form->IsSaved());
    EXPECT_TRUE(ui.AllAnswered());
}

TEST_F(MainFrmExport, AFailedWriteIsShownAndLeavesTheWindowIdle)
{
    auto form = WithUnsavedData();
    // A plain file named "folder" sits where a folder is needed, so writing inside it must fail.
    QFile blocker(dir.filePath(QStringLiteral("folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString target = blocker.fileName() + QStringLiteral("/line1");
    ui.ExpectSave(target);
    // The failure message names the full target path with the extension added.
    ui.Expect(target + QStringLiteral(".dat"));
    form->Command(QStringLiteral("Surfer1"))->trigger();

    EXPECT_TRUE(ui.AllAnswered());
    EXPECT_EQ(form->StatusText(0), AllKept(*form));
    // After the failure the busy cursor is removed and the command stays enabled.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(form->IsSaved());
    EXPECT_TRUE(form->CommandEnabled(QStringLiteral("Surfer1")));
}

TEST_F(MainFrmExport, TheInversionCommandsAskTheirOptionsThenSave)
{
    auto form = WithUnsavedData();
    // The status text is taken before the export and must be unchanged after it.
    const QString before = form->StatusText(0);
    for (const char* name : {"Res2dinv1", "Res3dinv1"})
        EXPECT_TRUE(form->Command(QString::fromLatin1(name))->isEnabled()) << name;
    const QString target = dir.filePath(QStringLiteral("line1"));
    // Answers the options dialog with its 2D button, which must be visible in that layout.
    WhenModalShown([](QWidget* dialog) {
        auto* button = dialog->findChild<QPushButton*>(QStringLiteral("Res2dBtn"));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        button->click();
    });
    ui.ExpectSave(target);
    form->Command(QStringLiteral("Res2dinv1"))->trigger();

    // The default extension as the row spells it.
    QFile written(target + QStringLiteral(".Dat"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readLine(), QByteArray("line.bin\r\n"));
    // The file ends with four zero lines.
    EXPECT_TRUE(written.readAll().endsWith("0\r\n0\r\n0\r\n0\r\n"));
    EXPECT_FALSE(form->IsSaved());
    EXPECT_EQ(form->StatusText(0), before);
    EXPECT_TRUE(ui.AllAnswered());

    // Cancelled: nothing more is written.
    WhenModalShown([](QWidget* dialog) { dialog->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click(); });
    form->Command(QStringLiteral("Res3dinv1"))->trigger();
    EXPECT_TRUE(ui.AllAnswered());
}

namespace {

// What a user may choose in the inversion options dialog beyond the array.
struct InversionChoices {
    // Each field matches one dialog control read by ShownChoices and set by Choose.
    bool rho = false;
    bool trueHorizontal = false;
    bool gps = false;
    bool topographyFromData = false;
    TGridType grid = TGridType::Rectangular;
    bool operator==(const InversionChoices&) const = default;
};

// Lets gtest print both structs when an equality check fails.
void PrintTo(const InversionChoices& c, std::ostream* out)
{
    *out << "{rho " << c.rho << ", true horizontal " << c.trueHorizontal << ", gps " << c.gps << ", topography "
         << c.topographyFromData << ", grid " << int(c.grid) << "}";
}

InversionChoices ShownChoices(const TInputBoxFrm& dialog)
{
    // The random button is tested first, and rectangular is the fallback when neither other button
    // is checked.
    const TGridType grid = dialog.RandomRdBtn->isChecked()        ? TGridType::Random
                           : dialog.TrapezoidalRdBtn->isChecked() ? TGridType::Trapezoidal
                                                                  : TGridType::Rectangular;
    return {dialog.MeasurementType[0]->isChecked(), dialog.XLocation[1]->isChecked(),
            dialog.IncludeGpsDataCB->isChecked(), dialog.TopoElec->isChecked(), grid};
}

void Choose(TInputBoxFrm& dialog, const InversionChoices& choices)
{
    // MeasurementType[0] is the rho choice and XLocation[1] the true-horizontal one, matching
    // ShownChoices.
    dialog.MeasurementType[choices.rho ? 0 : 1]->click();
    dialog.XLocation[choices.trueHorizontal ? 1 : 0]->click();
    dialog.IncludeGpsDataCB->setChecked(choices.gps);
    // click toggles the box, so it is clicked only when its state differs from the wanted one.
    if (dialog.TopoElec->isChecked() != choices.topographyFromData)
        dialog.TopoElec->click();
    // Only random is ever picked; the other cases keep the rectangular default.
    if (choices.grid == TGridType::Random)
        dialog.RandomRdBtn->click();
}

}  // namespace

// Two exports in a row through the one options dialog: the second shows what
// the user chose in the first and, taken with Return, writes the file the
// same way.
TEST_F(MainFrmExport, TheInversionDialogOffersTheLastChoicesAgain)
{
    // Each case names the command, its button, the number of survey lines, the choices, and
    // fragments the first file must contain.
    const struct {
        const char* command;
        const char* button;
        int lines;
        InversionChoices choices;
        std::vector<QByteArray> written;
    } cases[] = {
        {"Res2dinv1",
         "Res2dBtn",
         1,
         {.rho = true, .trueHorizontal = true, .gps = true, .topographyFromData = true},
         {"Type of measurement (0=app. resistivity,1=resistance)\r\n0\r\n", "\r\n 1\r\n",
          "Topography in separate list\r\n", "Global Coordinates present\r\n"}},
        {"Res3dinv1",
         "Res3dBtn",
         3,
         {.rho = true, .trueHorizontal = true, .topographyFromData = true, .grid = TGridType::Random},
         {"Type of measurement (0=app. resistivity,1=resistance)\r\n0\r\n", "Topography\r\n 1\r\n",
          "Point Electrodes outside grid present\r\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const QString file = dir.filePath(QStringLiteral("survey.bin"));
        SurveyBuilder()
            .Electrodes(8, 5.0f)
            .Levels(2)
            .Lines(c.lines, 5.0f)
            .Each([](int row, TQuintMesure& record) {
                record.Latitude = 4851.0f + float(row);
                record.Longitude = 221.0f;
            })
            .Build()
            ->SaveToFile(file);
        TMainFrm form(TestMainFrmSetup(dir, ui));
        form.LoadFile(file, true);

        std::vector<InversionChoices> shown;
        std::vector<QByteArray> files;
        // Runs the same command twice on one window, so the second dialog is the one that should
        // remember the first.
        for (int use = 0; use < 2; ++use) {
            WhenModalShown([&](QWidget* modal) {
                auto* dialog = qobject_cast<TInputBoxFrm*>(modal);
                ASSERT_NE(dialog, nullptr);
                // Choices are made only on the first use; the second use only records what is
                // shown.
                if (use == 0)
                    Choose(*dialog, c.choices);
                shown.push_back(ShownChoices(*dialog));
                if (use == 0) {
                    dialog->findChild<QPushButton*>(QString::fromLatin1(c.button))->click();
                    return;
                }
                // The second time the user goes on with Return.
                QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Return);
                if (dialog->isVisible()) {
                    ADD_FAILURE() << "Return left the dialog open";
                    // Closing the dialog by hand keeps a failure here from leaving the modal open.
                    dialog->reject();
                }
            });
            // Each use writes a separate file, so the two outputs can be compared byte for byte.
            const QString target = dir.filePath(QStringLiteral("export%1").arg(use));
            ui.ExpectSave(target);
            form.Command(QString::fromLatin1(c.command))->trigger();
            ASSERT_TRUE(ui.AllAnswered());
            QFile written(target + QStringLiteral(".Dat"));
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            files.push_back(written.readAll());
        }
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0], c.choices);
        EXPECT_EQ(shown[1], c.choices);
        for (const QByteArray& text : c.written)
            EXPECT_TRUE(files[0].contains(text)) << text.toStdString();
        // Taking the remembered choices with Return must write exactly the same file.
        EXPECT_EQ(files[1], files[0]);
    }
}

TEST_F(MainFrmExport, GeosoftOffersTheKeptArraysAndWritesTheOneChosen)
{
    auto form = WithUnsavedData();
    QStringList offered;
    // The zero timer fires once the modal dialog's event loop runs, so activeModalWidget is the
    // array picker.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TSelectExportArrayFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        for (int i = 0; i < dialog->ComboBox1->count(); ++i)
            offered << dialog->ComboBox1->itemText(i);
        dialog->grab().save(dir.filePath(QStringLiteral("select_array.png")));
        // BitBtn1 accepts with the first, and only, array selected.
        dialog->BitBtn1->click();
    });
    const QString target = dir.filePath(QStringLiteral("line1"));
    ui.ExpectSave(target);
    form->Command(QStringLiteral("GeosoftVOXIIP1"))->trigger();

    EXPECT_TRUE(ui.AllAnswered());
    // The survey holds a single array, so it is the only one offered.
    EXPECT_EQ(offered, QStringList({QStringLiteral("Dipole dipole")}));
    QFile written(target + QStringLiteral(".dat"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    written.readLine();
    // The first line is skipped; the second gives the line, array, dipole length and units.
    EXPECT_TRUE(written.readLine().startsWith("LINE:0 ARRAY:DPDP DIPOLE:5 UNITS:M")) << ui.Shown().size();
    // Checks which save-dialog filter index was preselected for this command.
    EXPECT_EQ(ui.FileDialogsShown().back().fileTypeIndex, 7);
    EXPECT_FALSE(form->IsSaved());
}

TEST_F(MainFrmExport, VoltigramReportsBeforeItAsksForTheFile)
{
    auto form = WithUnsavedData();
    const QString target = dir.filePath(QStringLiteral("line1"));
    // The report is queued before the save, so it must be shown before the file is asked for; only
    // a fragment of its text is given.
    ui.Expect(QStringLiteral(" Points kept / "));
    ui.ExpectSave(target);
    form->Command(QStringLiteral("Voltigram1"))->trigger();
    EXPECT_TRUE(ui.AllAnswered());
    QFile written(target + QStringLiteral(".st0"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The .st0 file starts with the data file's name.
    EXPECT_EQ(written.readLine(), "line.bin\r\n");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The writers that run as long operations fill the bar; the command ends
// with it back at 0, as a grid refresh or a download leaves it.
TEST_F(MainFrmExport, EveryExportEndsWithTheProgressBarAtZero)
{
    auto form = WithUnsavedData();
    int highest = 0;
    // Keeps the highest value the bar reaches during each command, reset before each case.
    QObject::connect(form->ProgressBar1, &QProgressBar::valueChanged, [&](int value) { highest = std::max(highest, value); });
    const struct {
        const char* command;
        const char* file;
        const char* reportBefore;  // the messages around the save dialog
        const char* reportAfter;
    } cases[] = {
        {"Spreadsheet", "sheet", nullptr, nullptr},
        {"AarhusWorkbench1", "aarhus", nullptr, nullptr},
        {"Geosoft2", "voxi", nullptr, nullptr},
        {"Voltigram1", "volti", " Points kept / ", nullptr},
        {"DCINV2D1", "dcinv.dat", nullptr, "Created file : "},
        {"IPINV2D1", "ipinv.dat", nullptr, "Created file : "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        highest = 0;
        // Messages are queued in the order they must appear around the save dialog.
        if (c.reportBefore)
            ui.Expect(QString::fromLatin1(c.reportBefore));
        ui.ExpectSave(dir.filePath(QString::fromLatin1(c.file)));
        if (c.reportAfter)
            ui.Expect(QString::fromLatin1(c.reportAfter));
        form->Command(QString::fromLatin1(c.command))->trigger();
        EXPECT_TRUE(ui.AllAnswered());
        // The bar must have moved above 0 at some point, and end back at 0.
        EXPECT_GT(highest, 0) << "the writer moved the bar";
        EXPECT_EQ(form->ProgressBar1->value(), 0);
    }
}

TEST_F(MainFrmExport, TheSoundingFilesAreBoundAndLeaveUnsavedWorkUnsaved)
{
    auto form = WithUnsavedData();
    const struct {
        const char* command;
        const char* file;
    } cases[] = {{"Resixinterpex1", "line1.rex"}, {"ResixIP1", "line1.rdp"}, {"IxRes1", "line1.dat"},
                 {"IxResIP1", "line2.dat"},       {"Winsev1", "line1.ws3"}};
    for (const auto& c : cases) {
        QAction* command = form->Command(QString::fromLatin1(c.command));
        ASSERT_NE(command, nullptr) << c.command;
        EXPECT_TRUE(command->isEnabled()) << c.command;
        const QString target = dir.filePath(QString::fromLatin1(c.file));
        ui.ExpectSave(target);
        command->trigger();
        EXPECT_TRUE(QFileInfo::exists(target)) << c.command;
    }
    // Checked once at the end: none of the five exports may mark the work saved.
    EXPECT_FALSE(form->IsSaved());
    EXPECT_TRUE(ui.AllAnswered());
}

TEST_F(MainFrmExport, TheSoundingSpreadsheetAsksForTheLocationFirst)
{
    auto form = WithUnsavedData();
    // The status text is kept to show that cancelling changes nothing.
    const QString statusBefore = form->StatusText(0);
    QAction* sounding = form->Command(QStringLiteral("Sounding"));
    ASSERT_NE(sounding, nullptr);
    ASSERT_TRUE(sounding->isEnabled());

    WhenModalShown([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Extract sounding"));
        // BitBtn2 cancels before any save is asked, so no save answer is queued for this trigger.
        dialog->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
    });
    sounding->trigger();
    EXPECT_EQ(form->StatusText(0), statusBefore);

    // Dipole-dipole of 5 m dipoles: the first mid point of level 1 is at 7.5.
    WhenModalShown([](QWidget* dialog) {
        // Only the location is set, so the span stays at its default 0.
        dialog->findChild<QLineEdit*>(QStringLiteral("XLocEdit"))->setText(QStringLiteral("7.5"));
        dialog->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    });
    const QString target = dir.filePath(QStringLiteral("sounding"));
    ui.ExpectSave(target);
    sounding->trigger();

    QFile written(target + QStringLiteral(".txt"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The header quotes the location and span with two decimals.
    EXPECT_EQ(written.readLine(), QByteArray("\"Sounding location 7.50 / Span 0.00\"\r\n"));
    // After the header come the column names and one level line.
    EXPECT_EQ(written.readAll().count('\n'), 2) << "the column names and one level";
    EXPECT_FALSE(form->IsSaved());
    // Once the sounding is written, the status shows every row kept.
    EXPECT_EQ(form->StatusText(0), AllKept(*form));
    EXPECT_TRUE(ui.AllAnswered());
}
