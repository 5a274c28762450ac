/*
 * Drives the main window's import commands end to end through their menu actions, with a scripted
 * interaction answering every file dialog and message. The fixture builds a window whose program
 * folder lies in a temporary directory. A shell script is installed there under the converter's
 * name. It records its arguments and copies a prepared data file next to its input. The tests
 * cover text import, the sequence-document import with its dialog, and the GPS track read under
 * the busy panel. In each one, a cancel, a refusal or a No to the unsaved-data question must leave
 * the shown data set exactly as it was.
 */
#include "mainwindow/forms/TMainFrm.h"

#include "common/DataFileKinds.h"
#include "common/TKytralSequora.h"
#include "mainwindow/ImportCommands.h"
#include "platform/forms/SystemProcessLauncher.h"
#include "positioning/forms/TKytralSequoraFrm.h"
#include "tests/mainwindow/forms/MainFrmSetup.h"
#include "tests/support/GpxTrackFile.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RenderReview.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SequoraDocumentBuilder.h"
#include "tests/support/SurveyBuilder.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// The converter's stand-in: it notes how many arguments came and the first,
// holds the window a moment as a user would, and writes the data file beside
// its input (extension replaced) as a copy of "written.bin" of its folder
// when there is one.
constexpr char kStandIn[] = R"(#!/bin/sh
here=$(dirname "$0")
printf '%s\n%s\n' "$#" "$1" > "$here/arguments"
sleep 0.2
if [ -f "$here/written.bin" ]; then cp "$here/written.bin" "${1%.*}.bin"; fi
exit 0
)";

// Each test gets a fresh temporary directory, a scripted interaction and a real process launcher
// as members. m_dir is declared first, so it is built before the others and destroyed after them.
class MainFrmImport : public ::testing::Test {
protected:
    // ASSERT here aborts the test when program/help cannot be made. The sequence test puts its
    // help page in that folder.
    void SetUp() override { ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("program/help"))); }

    // The window, its program folder the test's, with a survey of `levels`
    // levels from "current.bin" open and saved.
    std::unique_ptr<TMainFrm> Make(ProcessLauncher& launcher, int levels = 1)
    {
        // The setup ties the window to the temporary folder, the scripted answers and the given
        // launcher. The program folder is then pointed at program/, so the window looks there for
        // the converter and the help pages.
        TMainFrmSetup setup = TestMainFrmSetup(m_dir, ui, &launcher);
        setup.programFolder = Program();
        auto form = std::make_unique<TMainFrm>(setup);
        // Loading a survey and then calling SetSaved(true) gives a clean start, so an import asks
        // no unsaved-data question unless a case marks the data unsaved.
        form->LoadFile(Survey(QStringLiteral("current.bin"), levels), true);
        form->SetSaved(true);
        return form;
    }

    QString Program(const QString& name = QString()) const
    {
        // With the default empty name this is the folder path ending in a slash, <tmp>/program/.
        // With ImportText::ConverterName it is the converter's full path.
        return m_dir.filePath(QStringLiteral("program/") + name);
    }

    QString Survey(const QString& name, int levels) const
    {
        const QString path = m_dir.filePath(name);
        // Eight electrodes 5 m apart, with the given number of levels. The text-import test relies
        // on a 1-level and a 3-level survey having different record counts.
        SurveyBuilder().Electrodes(8, 5.0f).Levels(levels).Build()->SaveToFile(path);
        return path;
    }

    void InstallStandIn() const
    {
        const QString path = Program(ImportText::ConverterName);
        WriteTestFile(m_dir, QStringLiteral("program/") + ImportText::ConverterName, kStandIn);
        // The launcher can only start the script if it is executable, so the owner-execute bit is
        // added to the permissions WriteTestFile left.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    }

    // The arguments the stand-in noted: their count, then the first.
    QStringList ArgumentsNoted() const
    {
        // Line one holds the argument count and line two the first argument, as the script's
        // printf wrote them.
        const QByteArray noted = ReadTestFile(m_dir, QStringLiteral("program/arguments"));
        // SkipEmptyParts drops the empty piece after the final newline, so a one-line path yields
        // exactly two entries.
        return QString::fromUtf8(noted).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir m_dir;
    ScriptedInteraction ui;
    // A real launcher, so the script runs as a separate process while the window waits for it.
    SystemProcessLauncher launcher{QString()};
};

// What the window shows of its data set, to tell that a failed import left it.
struct Shown {
    // Compared by pointer, so an import that builds a new data set differs from the old one even
    // when the rows match.
    const TKytral* data;
    int rows;
    QString fileName;
    QString savePath;
    bool saved;
    // The defaulted equality compares all five fields. Any change to the data pointer, row count,
    // status text, save path or saved flag fails it.
    bool operator==(const Shown&) const = default;
};

Shown ShownBy(TMainFrm& form)
{
    // A missing data set shows as rows -1 instead of dereferencing null. Status column 1 is where
    // the tests expect the shown file's path.
    return {form.FData.get(), form.FData ? form.FData->RecordCount() : -1, form.StatusText(1), form.Files().SavePath(),
            form.IsSaved()};
}

TEST_F(MainFrmImport, TextImportRunsTheConverterAndOpensOnlyWhatItWrote)
{
    // Opened means the converter's file is now shown. NoDataFile and NotStarted mean a message is
    // expected and nothing changes. Nothing means the converter never runs and nothing changes.
    enum class Outcome { Opened, NoDataFile, NotStarted, Nothing };
    const struct {
        const char* name;
        bool converter;     // the stand-in is in the program folder
        bool writes;        // it writes the data file
        bool olderBinary;   // a data file of that name is there before
        int question;       // the data are unsaved and the user answers it (IdYes, IdNo), or 0
        bool cancel;        // the file dialog is cancelled
        Outcome outcome;
    } cases[] = {
        {"Cancel in the file dialog", true, true, false, 0, true, Outcome::Nothing},
        {"the converter writes the data file", true, true, false, 0, false, Outcome::Opened},
        {"it replaces an older data file", true, true, true, 0, false, Outcome::Opened},
        {"it writes nothing, an older data file is there", true, false, true, 0, false, Outcome::NoDataFile},
        {"it exits without writing", true, false, false, 0, false, Outcome::NoDataFile},
        {"no converter in the folder", false, false, false, 0, false, Outcome::NotStarted},
        {"unsaved data, No to the question", true, true, false, IdNo, false, Outcome::Nothing},
        {"unsaved data, Yes: asked once", true, true, false, IdYes, false, Outcome::Opened},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The program folder is wiped and remade each round. Otherwise a script, a written.bin or
        // an arguments file from an earlier case would leak into this one.
        QDir(Program()).removeRecursively();
        QDir().mkpath(Program());
        const QString input = WriteTestFile(m_dir, QStringLiteral("line.csv"), "Rho,xA\n1,2\n");
        const QString binary = m_dir.filePath(QStringLiteral("line.bin"));
        // line.bin is removed too, so only this case's olderBinary setting decides whether a data
        // file exists before the import.
        QFile::remove(binary);
        if (c.converter)
            InstallStandIn();
        if (c.writes)
            Survey(QStringLiteral("program/written.bin"), 3);
        if (c.olderBinary) {
            // The older file is a 2-level survey, so its size differs from the 3-level
            // written.bin.
            Survey(QStringLiteral("line.bin"), 2);
            // An older file, and one of another size than the new one.
            QFile older(binary);
            ASSERT_TRUE(older.open(QIODevice::ReadWrite));
            // Its modification time is set an hour back. In the "writes nothing" case this stale
            // file must not be opened as the converter's output.
            older.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
        }

        const auto form = Make(launcher);
        if (c.question != 0)
            form->SetSaved(false);
        const Shown before = ShownBy(*form);
        // nullopt answers the open dialog with Cancel; otherwise the dialog returns line.csv. The
        // expectations after it are queued in the order the window must ask them.
        ui.ExpectOpen(c.cancel ? std::nullopt : std::optional<QStringList>(QStringList{input}));
        if (c.question != 0)
            ui.Expect(QStringLiteral("Quit without saving ?"), c.question);
        if (c.outcome == Outcome::NoDataFile)
            ui.Expect(ImportText::NoDataFile);
        if (c.outcome == Outcome::NotStarted)
            ui.Expect(ImportText::ConverterNotStarted(Program(ImportText::ConverterName)));

        // While the converter runs the window is pumped and busy: it paints
        // and takes no command.
        int ticks = 0;
        // Starts true and is ANDed at each tick. A single tick where the window is idle, or where
        // Ouvrir1 is enabled, makes it false for good.
        bool alwaysBusy = true;
        QTimer pump;
        QObject::connect(&pump, &QTimer::timeout, [&] {
            ++ticks;
            alwaysBusy = alwaysBusy && form->Busy().IsBusy() && !form->Command(QStringLiteral("Ouvrir1"))->isEnabled();
        });
        // The timer fires every 20 ms and the script sleeps 0.2 s. A window that pumps events
        // while waiting therefore yields several ticks.
        pump.start(20);
        // trigger() returns only after the import has finished. The timer can only fire if the
        // window runs the event loop while the converter is running.
        form->Command(QStringLiteral("Importtextfile1"))->trigger();
        pump.stop();
        EXPECT_TRUE(ui.AllAnswered());

        // The arguments file exists only when the script ran. That must happen exactly when a
        // converter is installed and the import was neither cancelled nor declined.
        const bool ran = c.converter && c.outcome != Outcome::Nothing;
        EXPECT_EQ(QFile::exists(Program(QStringLiteral("arguments"))), ran);
        if (ran) {
            EXPECT_GT(ticks, 0);
            EXPECT_TRUE(alwaysBusy);
        }
        if (c.outcome == Outcome::Opened) {
            // written.bin has 3 levels and current.bin has 1, so a changed record count shows that
            // the converter's file was loaded.
            EXPECT_NE(form->FData->RecordCount(), before.rows);
            EXPECT_EQ(form->StatusText(1), binary);
            EXPECT_EQ(form->Files().SavePath(), binary);
            EXPECT_EQ(form->FLastFile, binary);
            // "Save" writes the data file it names, never the text file.
            form->Command(QStringLiteral("Save1"))->trigger();
            EXPECT_EQ(ReadTestFile(m_dir, QStringLiteral("line.csv")), QByteArray("Rho,xA\n1,2\n"));
        } else {
            // Every non-opening outcome must leave pointer, rows, status, save path and saved flag
            // as they were.
            EXPECT_EQ(ShownBy(*form), before);
        }
        EXPECT_TRUE(ui.AllAnswered());
    }
}

TEST_F(MainFrmImport, ThePathReachesTheConverterAsOneArgumentUnchanged)
{
    InstallStandIn();
    Survey(QStringLiteral("program/written.bin"), 2);
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("field data")));
    // The path holds a space plus double and single quotes. The script must see an argument count
    // of 1 and this path byte for byte.
    const QString input = WriteTestFile(m_dir, QStringLiteral("field data/line \"1\" 'b'.csv"), "Rho\n1\n");
    const auto form = Make(launcher);
    ui.ExpectOpen(QStringList{input});
    form->Command(QStringLiteral("Importtextfile1"))->trigger();
    EXPECT_EQ(ArgumentsNoted(), (QStringList{QStringLiteral("1"), input}));
    // The script's ${1%.*} strips only the last extension, so the .bin file lands in the same
    // folder with the same quoted base name.
    EXPECT_EQ(form->StatusText(1), m_dir.filePath(QStringLiteral("field data/line \"1\" 'b'.bin")));
    EXPECT_TRUE(ui.AllAnswered());
}

TEST_F(MainFrmImport, EachTextItemOffersItsOneFileType)
{
    // This launcher only records calls. Its empty call list at the end shows that cancelling
    // either dialog starts no process.
    RecordingProcessLauncher recording;
    const auto form = Make(recording);
    const struct {
        const char* item;
        FileType type;
    } cases[] = {
        {"Importtextfile1", {QStringLiteral("Spreadsheet (*.csv)"), QStringLiteral("*.csv")}},
        {"Importfileoldtavik1", {QStringLiteral("Spreadsheet (*.txt)"), QStringLiteral("*.txt")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Each dialog is cancelled, and only the settings it was shown with are checked.
        ui.ExpectOpen(std::nullopt);
        form->Command(QString::fromLatin1(c.item))->trigger();
        const FileDialog& shown = ui.FileDialogsShown().back();
        EXPECT_EQ(shown.fileTypes, std::vector<FileType>{c.type});
        EXPECT_EQ(shown.fileTypeIndex, 1);
        EXPECT_EQ(shown.folder, QDir::currentPath());
        EXPECT_TRUE(shown.fileName.isEmpty());
    }
    EXPECT_TRUE(recording.Calls().empty());
}

// The records of a data set, byte for byte as the data file stores them.
std::vector<QByteArray> StoredRecords(const TKytral& data)
{
    std::vector<QByteArray> records;
    for (int row = 0; row < data.RecordCount(); ++row)
        records.emplace_back(reinterpret_cast<const char*>(data.Record(row)), 248);
    return records;
}

TEST_F(MainFrmImport, ASequenceDocumentBecomesADataSetThatSaveAsksANameFor)
{
    // The help page must exist under program/help. Clicking BitBtn3 in the dialog leads to the
    // single recorded launcher call, for this page.
    WriteTestFile(m_dir, QStringLiteral("program/help/sequence-import.html"), "<html></html>");
    SequoraDocumentBuilder builder = SequoraDocumentBuilder::Line(12, 2.0f, 9);
    builder.text1 = "North slope";
    const QByteArray bytes = builder.Build();
    const QString document = WriteTestFile(m_dir, QStringLiteral("survey.012"), bytes);
    RecordingProcessLauncher recording;
    const auto form = Make(recording);

    ui.ExpectOpen(QStringList{document});
    bool shown = false;
    // Runs when the import dialog goes modal. It checks the title, the combo and the memo, then
    // sets the array combo to index 1 and accepts with BitBtn1, so the records get ElArray 1.
    WhenModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<TKytralSequoraFrm*>(modal);
        ASSERT_NE(dialog, nullptr);
        shown = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Import Sequora V1, V2"));
        EXPECT_EQ(dialog->ElarrayCb->count(), 16);
        EXPECT_EQ(dialog->ElarrayCb->currentIndex(), 10);
        EXPECT_EQ(dialog->ElarrayCb->currentText(), QStringLiteral("Mixed / non conventional"));
        EXPECT_TRUE(dialog->Memo1->toPlainText().startsWith(QStringLiteral("North slope\nProfile\nSite\nArea : ")));
        KeepForReview(dialog->grab().toImage(), QStringLiteral("sequora_import"));
        QTest::mouseClick(dialog->BitBtn3, Qt::LeftButton);
        dialog->ElarrayCb->setCurrentIndex(1);
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
    });
    // trigger() returns once the dialog is closed and the import has finished, so the checks below
    // see the result.
    form->Command(QStringLiteral("ImportSequora"))->trigger();
    ASSERT_TRUE(shown);
    ASSERT_EQ(recording.Calls().size(), 1u);
    EXPECT_TRUE(recording.Calls().front().program.endsWith(QStringLiteral("help/sequence-import.html")));

    ASSERT_NE(dynamic_cast<TKytralSequora*>(form->FData.get()), nullptr);
    ASSERT_EQ(form->FData->RecordCount(), 9);
    EXPECT_EQ(form->FData->Record(8)->ElArray, 1);
    EXPECT_EQ(form->StatusText(1), document);
    EXPECT_EQ(form->FLastFile, document);
    // The imported set has no save path and is unsaved, so the first Save must ask for a name as
    // Save as does.
    EXPECT_TRUE(form->Files().SavePath().isEmpty());
    EXPECT_FALSE(form->IsSaved());
    EXPECT_EQ(form->NameLblx->text(), DeviceCaption(DeviceType::Sequora));
    const std::vector<QByteArray> records = StoredRecords(*form->FData);

    // "Save" asks like "Save as..." and leaves the document as it was.
    const QString binary = m_dir.filePath(QStringLiteral("survey.bin"));
    ui.ExpectSave(binary);
    form->Command(QStringLiteral("Save1"))->trigger();
    EXPECT_TRUE(ui.AllAnswered());
    // Saving writes only survey.bin, and the sequence document keeps its original bytes.
    EXPECT_EQ(ReadTestFile(m_dir, QStringLiteral("survey.012")), bytes);
    EXPECT_TRUE(form->IsSaved());

    // Reloading the saved file must give a sequence data set with the same device type and
    // byte-identical records.
    form->LoadFile(binary, true);
    ASSERT_NE(dynamic_cast<TKytralSequora*>(form->FData.get()), nullptr);
    EXPECT_EQ(form->FData->FDeviceType, DeviceType::Sequora);
    EXPECT_EQ(StoredRecords(*form->FData), records);
}

TEST_F(MainFrmImport, ARefusedOrCancelledSequenceImportKeepsTheDataSet)
{
    const struct {
        const char* name;
        std::function<void(SequoraDocumentBuilder&)> change;
        // When true, the window refuses with "Unvalid file" before any dialog. When false, the
        // dialog opens and is cancelled.
        bool unvalid;
    } cases[] = {
        {"wrong magic", [](SequoraDocumentBuilder& d) { d.magic = "_DOS_"; }, true},
        {"300 electrodes", [](SequoraDocumentBuilder& d) { d.electrodeCount = 300; }, true},
        {"pulse code 3", [](SequoraDocumentBuilder& d) { d.pulseCode = 3; }, true},
        {"electrode 9 of 8", [](SequoraDocumentBuilder& d) { d.entries[2].abmn[1] = 9; }, true},
        {"Cancel in the dialog", [](SequoraDocumentBuilder&) {}, false},
    };
    RecordingProcessLauncher recording;
    // One window serves all cases. Each case snapshots its state just before the import and
    // compares against that.
    const auto form = Make(recording);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SequoraDocumentBuilder builder = SequoraDocumentBuilder::Line(8, 1.0f, 4);
        c.change(builder);
        // The same file name is overwritten each round with the changed document.
        const QString document = WriteTestFile(m_dir, QStringLiteral("survey.001"), builder.Build());
        const Shown before = ShownBy(*form);
        ui.ExpectOpen(QStringList{document});
        bool cancelled = false;
        if (c.unvalid) {
            ui.Expect(QStringLiteral("Unvalid file"));
        } else {
            WhenModalShown([&](QWidget* modal) {
                auto* dialog = qobject_cast<TKytralSequoraFrm*>(modal);
                ASSERT_NE(dialog, nullptr);
                // BitBtn2 is clicked here as the dialog's Cancel, and the flag proves the dialog
                // was reached.
                QTest::mouseClick(dialog->BitBtn2, Qt::LeftButton);
                cancelled = true;
            });
        }
        form->Command(QStringLiteral("ImportSequora"))->trigger();
        EXPECT_TRUE(ui.AllAnswered());
        EXPECT_EQ(cancelled, !c.unvalid);
        EXPECT_EQ(ShownBy(*form), before);
    }

    // Unsaved data and No: the document is not even read.
    form->SetSaved(false);
    const Shown before = ShownBy(*form);
    // missing.001 does not exist. Answering No must stop the import before any read, so no error
    // message is scripted.
    ui.ExpectOpen(QStringList{m_dir.filePath(QStringLiteral("missing.001"))});
    ui.Expect(QStringLiteral("Quit without saving ?"), IdNo);
    form->Command(QStringLiteral("ImportSequora"))->trigger();
    EXPECT_TRUE(ui.AllAnswered());
    EXPECT_EQ(ShownBy(*form), before);
}

// "Import GPS..." reads a track of tens of megabytes inside the window's long
// operation: the busy panel says so with its Cancel, the progress bar moves,
// and Cancel ends the read with every row as it was.
TEST_F(MainFrmImport, AGpsTrackIsReadWithProgressAndCancel)
{
    RecordingProcessLauncher recording;
    const auto form = Make(recording);
    form->resize(900, 500);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QString track = m_dir.filePath(QStringLiteral("large.gpx"));
    // A track large enough that reading it spans many timer ticks, leaving time to see the
    // progress bar move and to click Cancel.
    WriteGpxTrack(track, 30'000'000);
    std::vector<TQuintMesure> before;
    // Full records are copied by value so they can be compared byte for byte after the cancelled
    // read.
    for (int row = 0; row < form->FData->RecordCount(); ++row)
        before.push_back(*form->FData->Record(row));
    const Shown shown = ShownBy(*form);

    QString label;
    bool cancelShown = false;
    int bar = 0;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Waits until the panel is visible and the bar has moved past 0. It then stops itself so
        // it acts once, snapshots the label, Cancel and bar value, and clicks Cancel.
        if (!form->DownloadGB->isVisible() || form->ProgressBar1->value() <= 0)
            return;
        watch.stop();
        label = form->Label1->text();
        cancelShown = form->StopDownload->isVisible();
        bar = form->ProgressBar1->value();
        KeepForReview(form->grab().toImage(), QStringLiteral("MainFrmGpsRead"));
        QTest::mouseClick(form->StopDownload, Qt::LeftButton);
    });
    watch.start();
    ui.ExpectOpen(QStringList{track});
    form->Command(QStringLiteral("ImportGPS1"))->trigger();

    EXPECT_TRUE(ui.AllAnswered());
    // The cancelled read must raise no message of its own.
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_EQ(label, QStringLiteral("Please wait while the GPS file is read ..."));
    EXPECT_TRUE(cancelShown);
    EXPECT_GT(bar, 0);
    EXPECT_EQ(ShownBy(*form), shown);
    for (int row = 0; row < form->FData->RecordCount(); ++row)
        EXPECT_EQ(std::memcmp(form->FData->Record(row), &before[std::size_t(row)], sizeof(TQuintMesure)), 0) << row;
    EXPECT_FALSE(form->DownloadGB->isVisible());
    // After the read, the panel's label and Cancel return to the download defaults, so a later
    // download finds them as it expects.
    EXPECT_EQ(form->Label1->text(), QStringLiteral("Please wait during data download ..."));
    EXPECT_TRUE(form->StopDownload->isVisibleTo(form->DownloadGB));
}

}  // namespace
