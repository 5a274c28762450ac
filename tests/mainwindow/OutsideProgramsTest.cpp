/*
 * Tests OutsidePrograms, which finds outside programs in folders kept in TMainSettings and starts
 * them. It asks for a folder through ScriptedInteraction when none is set or the program is
 * missing, and clears the setting when the program still cannot be found. Starts go to
 * RecordingProcessLauncher, whose recorded calls the tests inspect. The second half covers the
 * recording viewer: ViewerArguments builds its command line, and FindWaveFile, FindRecording and
 * RecordingSearchFolder search bounded folders for recording files. ShowRecordings walks selected
 * row labels of a survey, asks for a new folder, confirms many starts, and stops on a cancel or a
 * bad label.
 */
#include "mainwindow/MainSettings.h"
#include "mainwindow/OutsidePrograms.h"
#include "platform/FileDialog.h"
#include "platform/NumberFormat.h"
#include "platform/Progress.h"
#include "tests/support/RecordingProcessLauncher.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SurveyBuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Kind = RecordingProcessLauncher::Kind;

class OutsideProgramsTest : public ::testing::Test {
protected:
    // Makes the folder and any parents and returns its full path; failing to make it fails the
    // test.
    QString Folder(const QString& relative)
    {
        const QString path = dir.filePath(relative);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
    // A stand-in file at the relative path (folders made as needed).
    QString File(const QString& relative)
    {
        // Parent folders are made first, so a nested path can be created in one call.
        const QString path = dir.filePath(relative);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        return path;
    }
    QStringList Started() const
    {
        // Lists the program of every launcher call, failing the test if any call is not a plain
        // Start.
        QStringList programs;
        for (const auto& call : launcher.Calls()) {
            EXPECT_EQ(call.kind, Kind::Start);
            programs.append(call.program);
        }
        return programs;
    }

    // Members are built in declaration order: dir must exist before programFolder takes a path in
    // it, and programs is built last from all the others. Tests set folders in settings after
    // programs is built and check that the folders chosen are written back into settings.
    QTemporaryDir dir;
    TMainSettings settings;
    ScriptedInteraction ui;
    RecordingProcessLauncher launcher;
    FolderDialog openDirectory;
    QString programFolder = dir.filePath(QStringLiteral("program"));
    OutsidePrograms programs{OutsideProgramFolders::Of(settings), ui, launcher, openDirectory, programFolder};
};

}  // namespace

TEST_F(OutsideProgramsTest, AnEmptySettingAsksForTheFolderAtTheProgramsFolder)
{
    const QString res2 = File(QStringLiteral("apps/r2/Res2dinv.Exe"));
    // With the setting empty, the folder dialog opens at the program folder, and the picked folder
    // is saved in settings.
    ui.ExpectFolder(dir.filePath(QStringLiteral("apps/r2")));
    programs.RunRes2dinv();
    ASSERT_EQ(ui.FolderDialogsShown().size(), 1u);
    EXPECT_EQ(ui.FolderDialogsShown()[0].folder, programFolder);
    EXPECT_EQ(settings.FRes2dinvFolder, dir.filePath(QStringLiteral("apps/r2")));
    programs.RunRes2dinv();  // the folder is kept: no question the second time
    EXPECT_EQ(Started(), (QStringList{res2, res2}));
    // Programs are started with no arguments.
    EXPECT_TRUE(launcher.Calls()[0].arguments.isEmpty());
}

TEST_F(OutsideProgramsTest, AProgramNotFoundGivesItsMessageAndForgetsTheFolder)
{
    const QString empty = Folder(QStringLiteral("apps/empty"));
    const struct {
        const char* what;
        std::function<void()> command;
        QString* setting;
        const char* message;
    } cases[] = {
        {"Res2dinv", [&] { programs.RunRes2dinv(); }, &settings.FRes2dinvFolder, "Res2dinv.exe not found"},
        {"Res3dinv", [&] { programs.RunRes3dinv(); }, &settings.FRes3dinvFolder, "Res3dinv.exe not found"},
        {"Ix1D", [&] { programs.RunIx1D(); }, &settings.FIx1DFolder, "Ix1D.exe or Ix1Dv2.Exe not found"},
        {"Sequora", [&] { programs.RunSequora(); }, &settings.FSequoraFolder, "Sequora.exe not found"},
    };
    // For each program, a set folder without the program gives that program's own message
    // captioned Error and clears the setting; nothing is started in either run.
    for (const auto& c : cases) {
        *c.setting = empty;
        // Prompts are queued on ui before the command, which shows them while it runs.
        ui.Expect(QLatin1String(c.message));
        c.command();
        EXPECT_TRUE(c.setting->isEmpty()) << c.what;
        EXPECT_EQ(ui.Shown().back().caption, QStringLiteral("Error")) << c.what;
        // Next time the folder is asked for again; a cancelled question ends in the message.
        ui.ExpectFolder(std::nullopt).Expect(QLatin1String(c.message));
        c.command();
        EXPECT_TRUE(c.setting->isEmpty()) << c.what;
    }
    EXPECT_TRUE(launcher.Calls().empty());
}

TEST_F(OutsideProgramsTest, ProgramNamesAreFoundWhateverTheirCase)
{
    // File names match without regard to case, but the whole name must match, so the .bak file
    // does not count.
    const QString upper = File(QStringLiteral("r3/RES3DINV.EXE"));
    const QString ix = File(QStringLiteral("ix/ix1dv2.exe"));
    File(QStringLiteral("ix/Ix1D.Exe.bak"));
    settings.FRes3dinvFolder = dir.filePath(QStringLiteral("r3"));
    settings.FIx1DFolder = dir.filePath(QStringLiteral("ix"));
    programs.RunRes3dinv();
    programs.RunIx1D();
    EXPECT_EQ(Started(), (QStringList{upper, ix}));

    // When two files differ only in case, the one whose case matches exactly wins.
    const QString exact = File(QStringLiteral("both/Res2dinv.Exe"));
    File(QStringLiteral("both/RES2DINV.EXE"));
    EXPECT_EQ(FindFileInFolder(dir.filePath(QStringLiteral("both")), QStringLiteral("Res2dinv.Exe")), exact);
    // A name with a path part is refused instead of being followed out of the folder.
    EXPECT_TRUE(FindFileInFolder(dir.filePath(QStringLiteral("both")), QStringLiteral("../r3/RES3DINV.EXE")).isEmpty());
    // A folder carrying the program's name is not taken as the program.
    Folder(QStringLiteral("dironly/Res2dinv.Exe"));
    EXPECT_TRUE(FindFileInFolder(dir.filePath(QStringLiteral("dironly")), QStringLiteral("Res2dinv.Exe")).isEmpty());
}

TEST_F(OutsideProgramsTest, Ix1DTriesBothNamesInOrder)
{
    const QString v1 = File(QStringLiteral("ix/Ix1D.Exe"));
    const QString v2 = File(QStringLiteral("ix/Ix1Dv2.Exe"));
    settings.FIx1DFolder = dir.filePath(QStringLiteral("ix"));
    programs.RunIx1D();
    // The first name is tried first; only after that file is removed does the second name start.
    QFile::remove(v1);
    programs.RunIx1D();
    EXPECT_EQ(Started(), (QStringList{v1, v2}));
}

TEST_F(OutsideProgramsTest, TheSecondGenerationSequenceEditorWinsWhenSet)
{
    const QString seq2 = File(QStringLiteral("s2/SequoraII.Exe"));
    const QString seq1 = File(QStringLiteral("s1/Sequora.Exe"));
    settings.FSequoraFolder = dir.filePath(QStringLiteral("s1"));
    settings.FSequoraIIFolder = dir.filePath(QStringLiteral("s2"));
    // The second-generation editor starts when its folder is set and holds it.
    programs.RunSequora();
    QFile::remove(seq2);
    programs.RunSequora();  // configured but missing: nothing at all
    EXPECT_EQ(settings.FSequoraIIFolder, dir.filePath(QStringLiteral("s2")));
    // Only with that setting empty is the first-generation editor used.
    settings.FSequoraIIFolder.clear();
    programs.RunSequora();
    EXPECT_EQ(Started(), (QStringList{seq2, seq1}));
    // No message is shown at all, not even for the missing second-generation program.
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(OutsideProgramsTest, TheViewerAsksForItsFolder)
{
    const QString viewer = File(QStringLiteral("viewer/PelidromViewer.exe"));
    // An information prompt captioned with the viewer's name comes before the folder dialog.
    ui.Expect(QStringLiteral("Enter directory for PelidromViewer.exe")).ExpectFolder(dir.filePath(QStringLiteral("viewer")));
    programs.RunViewer();
    EXPECT_EQ(ui.Shown()[0].caption, QStringLiteral("PelidromViewer.exe"));
    EXPECT_EQ(settings.FPelidromeFolder, dir.filePath(QStringLiteral("viewer")));
    EXPECT_EQ(Started(), QStringList{viewer});
    EXPECT_TRUE(launcher.Calls()[0].arguments.isEmpty());

    // A set folder without the viewer asks again. Cancelling gives the not-found message, clears
    // the setting and makes RunPelidromViewer return false with nothing started.
    settings.FPelidromeFolder = Folder(QStringLiteral("noviewer"));
    ui.Expect(QStringLiteral("Enter directory for PelidromViewer.exe"))
        .ExpectFolder(std::nullopt)
        .Expect(QStringLiteral("PelidromViewer.exe not found"));
    EXPECT_FALSE(programs.RunPelidromViewer(QStringLiteral("/r/a.iab"), QString(), 3, 1.5));
    EXPECT_TRUE(settings.FPelidromeFolder.isEmpty());
    EXPECT_EQ(launcher.Calls().size(), 1u);
}

// After a download the viewer gets the recording written, as its one
// argument whatever the name holds, wherever its folder comes from.
TEST_F(OutsideProgramsTest, TheViewerShowsADownloadedRecording)
{
    const QString viewer = File(QStringLiteral("viewer/PelidromViewer.Exe"));
    const QString viewerFolder = dir.filePath(QStringLiteral("viewer"));
    const QString empty = Folder(QStringLiteral("noviewer"));
    // Quotes, blanks and a part that looks like an option must still reach the viewer as one
    // argument.
    const QString vmn = dir.filePath(QStringLiteral("run \"1\" -c 2.vmn"));
    const struct {
        const char* what;
        QString setting;
        std::optional<QString> picked;  // nullopt: no folder question
        bool started;
        QString settingAfter;
    } cases[] = {
        {"folder set", viewerFolder, std::nullopt, true, viewerFolder},
        {"folder not set, picked", QString(), viewerFolder, true, viewerFolder},
        {"folder not set, question cancelled", QString(), QString(), false, QString()},
        {"program missing from the folder", empty, empty, false, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        settings.FPelidromeFolder = c.setting;
        const std::size_t before = launcher.Calls().size();
        // A fresh ScriptedInteraction per case, so AllAnswered() checks only this case's prompts.
        ui = ScriptedInteraction();
        // A folder question comes only when the setting is empty or lacks the viewer; an empty
        // picked string means the dialog is cancelled.
        if (c.picked) {
            ui.Expect(QStringLiteral("Enter directory for PelidromViewer.exe"))
                .ExpectFolder(c.picked->isEmpty() ? std::nullopt : std::optional<QString>(*c.picked));
            if (!c.started)
                ui.Expect(QStringLiteral("PelidromViewer.exe not found"));
        }
        programs.ShowDownloadedRecording(vmn);
        if (c.started) {
            ASSERT_EQ(launcher.Calls().size(), before + 1);
            EXPECT_EQ(launcher.Calls().back().program, viewer);
            EXPECT_EQ(launcher.Calls().back().arguments, QStringList{vmn});
        } else {
            EXPECT_EQ(launcher.Calls().size(), before);
            EXPECT_EQ(ui.Shown().back().caption, QStringLiteral("Error"));
        }
        EXPECT_EQ(settings.FPelidromeFolder, c.settingAfter);
        EXPECT_TRUE(ui.AllAnswered());
    }
}

TEST(OutsidePrograms, ViewerArguments)
{
    // The time is formatted with the regional decimal separator, so the expected text is built the
    // same way.
    const QString t = FloatToText(45123.25, NumberSeparators::Regional());
    // No files give no arguments at all, whatever the channel and time.
    EXPECT_TRUE(ViewerArguments(QString(), QString(), 0, 0).isEmpty());
    EXPECT_EQ(ViewerArguments(QStringLiteral("/r/a b.iab"), QStringLiteral("/r/a\"b.vmn"), 3, 45123.25),
              (QStringList{QStringLiteral("/r/a b.iab"), QStringLiteral("/r/a\"b.vmn"), QStringLiteral("-c"),
                           QStringLiteral("3"), QStringLiteral("-s"), t}));
    // An empty first file is left out; -c and -s still follow the second.
    EXPECT_EQ(ViewerArguments(QString(), QStringLiteral("/r/a.vmn"), 1, 45123.25),
              (QStringList{QStringLiteral("/r/a.vmn"), QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-s"), t}));
    // Checks the formatting itself: 45123.25 comes out with a comma or a point, depending on the
    // system locale.
    EXPECT_EQ(t, QLocale::system().decimalPoint() == QLatin1String(",") ? QStringLiteral("45123,25")
                                                                         : QStringLiteral("45123.25"));
}

namespace {

// A data set of rows rows whose recording files are the given names; row i
// refers to the files at refs[i] (-1 = none). Channel of row i is i % 4.
std::unique_ptr<TKytral> Recorded(int rows, const QString& folder, const QList<QByteArray>& files,
                                  const std::vector<TWaveFileRef>& refs)
{
    // Builds the survey, then drops rows from the end until only rows remain.
    auto data = SurveyBuilder()
                    .Electrodes(40, 5)
                    .Levels(6)
                    .Each([](int row, TQuintMesure& r) {
                        // Row i gets channel i % 4 and time 45000.5 + i; the viewer arguments for
                        // that row carry both.
                        r.Status.SetChannel(row % 4);
                        r.DateTime = 45000.5 + row;
                    })
                    .Build();
    while (data->RecordCount() > rows)
        data->TakeRecord(data->RecordCount() - 1);
    // Sets the wave-file version and the folder, names and per-row references that the recording
    // search reads; the folder is kept as Latin-1 bytes.
    data->FVersion = DataFileVersion::WaveFiles;
    data->FWaveFolder = folder.toLatin1();
    data->FWaveFiles = files;
    data->FWaveFileIndex = refs;
    return data;
}

// Row labels as text numbers counting from 1, so label "1" is row 0.
QList<QByteArray> Labels(std::initializer_list<const char*> labels)
{
    QList<QByteArray> list;
    for (const char* label : labels)
        list.append(label);
    return list;
}

}  // namespace

TEST_F(OutsideProgramsTest, RecordingsTwoLevelsBelowAreFound)
{
    const QString viewer = File(QStringLiteral("viewer/PelidromViewer.Exe"));
    settings.FPelidromeFolder = dir.filePath(QStringLiteral("viewer"));
    const QString iab = File(QStringLiteral("rec/day1/line1/L1_0001.iab"));
    const QString vmn = File(QStringLiteral("rec/day1/line1/L1_0001.vmn"));
    // The upper-case extension still matches the lower-case stored name, and day2 is one level
    // below rec while line1 is two.
    const QString iab2 = File(QStringLiteral("rec/day2/L1_0002.IAB"));
    // Row 0 refers to files 0 and 1, row 1 to files 2 and 3, and row 2 to none.
    auto data = Recorded(3, dir.filePath(QStringLiteral("rec")), {"L1_0001.iab", "L1_0001.vmn", "L1_0002.iab", "L1_0002.vmn"},
                         {{0, 1}, {2, 3}, {-1, -1}});
    bool unsaved = false;
    // The viewer channel is the row's channel plus 1, so row 0 on channel 0 gives -c 1, with time
    // 45000.5.
    programs.ShowRecordings(data.get(), dir.path(), Labels({"1", "2", "3"}), [&] { unsaved = true; });

    const auto& calls = launcher.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].program, viewer);
    EXPECT_EQ(calls[0].arguments, ViewerArguments(iab, vmn, 1, 45000.5));
    EXPECT_EQ(calls[1].arguments, ViewerArguments(iab2, QString(), 2, 45001.5)) << "a missing .vmn leaves the .iab alone";
    // The folder was right, so the unsaved-change callback is not called.
    EXPECT_FALSE(unsaved);
}

TEST_F(OutsideProgramsTest, NamesThatAreNoPlainFileNamesAreRefused)
{
    File(QStringLiteral("viewer/PelidromViewer.Exe"));
    settings.FPelidromeFolder = dir.filePath(QStringLiteral("viewer"));
    File(QStringLiteral("secret.vmn"));
    File(QStringLiteral("rec/a\" -c \"9.iab"));
    File(QStringLiteral("rec/sub/x.iab"));
    // A name with quotes, a parent step, a sub-path and an absolute path are all refused, even
    // where the file exists. Row 2's references, 7 and 9, lie past the file list.
    auto data = Recorded(3, dir.filePath(QStringLiteral("rec")), {"a\" -c \"9.iab", "../secret.vmn", "sub/x.iab", "/etc/passwd"},
                         {{0, 1}, {2, 3}, {7, 9}});
    programs.ShowRecordings(data.get(), dir.path(), Labels({"1", "2", "3"}), {});
    EXPECT_TRUE(launcher.Calls().empty());
    EXPECT_TRUE(ui.Shown().empty()) << "refused names count as no file, so nothing is asked";
    EXPECT_TRUE(FindWaveFile(dir.filePath(QStringLiteral("rec")), QStringLiteral("../secret.vmn")).isEmpty());
}

TEST_F(OutsideProgramsTest, ALinkLoopBelowTheFolderEndsTheSearch)
{
    const QString rec = Folder(QStringLiteral("rec/a/b"));
    // rec/a/b/loop points back at rec and rec/a/back at rec/a/b, so following links would go round
    // forever; the search must end anyway.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("rec")), rec + QStringLiteral("/loop")));
    ASSERT_TRUE(QFile::link(rec, dir.filePath(QStringLiteral("rec/a/back"))));
    EXPECT_TRUE(FindWaveFile(dir.filePath(QStringLiteral("rec")), QStringLiteral("none.iab")).isEmpty());

    // A file reachable only through a link is not found; one in a real folder is.
    const QString outside = File(QStringLiteral("outside/deep.iab"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("outside")), dir.filePath(QStringLiteral("rec/linked"))));
    // Links are not followed during the search, so the linked outside folder is never entered.
    EXPECT_TRUE(FindWaveFile(dir.filePath(QStringLiteral("rec")), QStringLiteral("deep.iab")).isEmpty());
    const QString real = File(QStringLiteral("rec/a/b/deep.iab"));
    EXPECT_EQ(FindWaveFile(dir.filePath(QStringLiteral("rec")), QStringLiteral("deep.iab")), real);
}

TEST_F(OutsideProgramsTest, TheSearchDepthIsBounded)
{
    QString relative = QStringLiteral("rec");
    // Builds kWaveFileSearchDepth folder levels below rec. A file at the deepest level is found,
    // and one a level further is found only when the depth argument is raised by one.
    for (int level = 0; level < kWaveFileSearchDepth; ++level)
        relative += QStringLiteral("/d%1").arg(level);
    const QString deepest = File(relative + QStringLiteral("/ok.iab"));
    const QString tooDeep = File(relative + QStringLiteral("/more/far.iab"));
    EXPECT_EQ(FindWaveFile(dir.filePath(QStringLiteral("rec")), QStringLiteral("ok.iab")), deepest);
    EXPECT_TRUE(FindWaveFile(dir.filePath(QStringLiteral("rec")), QStringLiteral("far.iab")).isEmpty());
    EXPECT_EQ(FindWaveFile(dir.filePath(QStringLiteral("rec")), QStringLiteral("far.iab"), kWaveFileSearchDepth + 1), tooDeep);
}

TEST_F(OutsideProgramsTest, AFolderChangeRestartsThePassSoNoViewerStartsTwice)
{
    File(QStringLiteral("viewer/PelidromViewer.Exe"));
    settings.FPelidromeFolder = dir.filePath(QStringLiteral("viewer"));
    const QString iab1 = File(QStringLiteral("moved/r1.iab"));
    const QString iab2 = File(QStringLiteral("moved/r2.iab"));
    const QString wrong = Folder(QStringLiteral("old"));
    // All files are named in a folder that holds none of them, so the first row asks for another
    // folder.
    auto data = Recorded(3, wrong, {"r1.iab", "r1.vmn", "r2.iab", "r2.vmn", "r3.iab", "r3.vmn"}, {{0, 1}, {2, 3}, {4, 5}});
    int unsaved = 0;
    // The first prompt names the old folder and row 1's files. The picked folder holds r1 and r2
    // but not r3, so a second prompt and a cancel follow.
    ui.Expect(wrong + QStringLiteral(" not contains files : r1.iab and r1.vmn.\nPlease select folder contains all files vmn and iab."))
        .ExpectFolder(dir.filePath(QStringLiteral("moved")))
        .Expect(QStringLiteral(" not contains files : r3.iab and r3.vmn."))
        .ExpectFolder(std::nullopt);
    programs.ShowRecordings(data.get(), dir.path(), Labels({"1", "2", "3"}), [&] { ++unsaved; });

    // The folder change is reported once through the callback and stored in FWaveFolder; the pass
    // then starts over, yet r1 is started only once.
    EXPECT_EQ(unsaved, 1);
    EXPECT_EQ(data->FWaveFolder, dir.filePath(QStringLiteral("moved")).toLatin1());
    ASSERT_EQ(launcher.Calls().size(), 2u);
    EXPECT_EQ(launcher.Calls()[0].arguments.first(), iab1);
    EXPECT_EQ(launcher.Calls()[1].arguments.first(), iab2);
}

TEST_F(OutsideProgramsTest, MoreThanTenViewersAreStartedOnlyAfterAQuestion)
{
    File(QStringLiteral("viewer/PelidromViewer.Exe"));
    settings.FPelidromeFolder = dir.filePath(QStringLiteral("viewer"));
    QList<QByteArray> files;
    std::vector<TWaveFileRef> refs;
    QList<QByteArray> labels;
    for (int row = 0; row < 11; ++row) {
        files.append(QStringLiteral("r%1.iab").arg(row).toLatin1());
        File(QStringLiteral("rec/r%1.iab").arg(row));
        // Each row refers only to its own .iab file; -1 marks no .vmn.
        refs.push_back({int16_t(row), -1});
        labels.append(QByteArray::number(row + 1));
    }
    auto data = Recorded(11, dir.filePath(QStringLiteral("rec")), files, refs);

    // Ten rows start without a question.
    programs.ShowRecordings(data.get(), dir.path(), labels.mid(0, 10), {});
    EXPECT_EQ(launcher.Calls().size(), 10u) << "ten start without a question";

    // Eleven rows ask first, captioned Please confirm with No as the default button; answering No
    // starts none of them.
    ui.Expect(QStringLiteral("Start 11 viewers ?"), IdNo);
    programs.ShowRecordings(data.get(), dir.path(), labels, {});
    EXPECT_EQ(launcher.Calls().size(), 10u);
    EXPECT_EQ(ui.Shown().back().caption, QStringLiteral("Please confirm"));
    EXPECT_EQ(ui.Shown().back().defaultButton, IdNo);

    // Answering Yes starts all eleven, 21 calls in total.
    ui.Expect(QStringLiteral("Start 11 viewers ?"), IdYes);
    programs.ShowRecordings(data.get(), dir.path(), labels, {});
    EXPECT_EQ(launcher.Calls().size(), 21u);
}

TEST_F(OutsideProgramsTest, ARowLabelThatIsNoNumberStopsThePass)
{
    File(QStringLiteral("viewer/PelidromViewer.Exe"));
    settings.FPelidromeFolder = dir.filePath(QStringLiteral("viewer"));
    File(QStringLiteral("rec/a.iab"));
    File(QStringLiteral("rec/b.iab"));
    auto data = Recorded(2, dir.filePath(QStringLiteral("rec")), {"a.iab", "b.iab"}, {{0, -1}, {1, -1}});
    // The pass stops at label x after row 0 has started, so label 2 is never reached.
    programs.ShowRecordings(data.get(), dir.path(), Labels({"1", "x", "2"}), {});
    EXPECT_EQ(launcher.Calls().size(), 1u);
    programs.ShowRecordings(data.get(), dir.path(), Labels({"5", "2"}), {});  // beyond the references: skipped
    EXPECT_EQ(launcher.Calls().size(), 2u);
    // No data and an empty file list both start nothing.
    programs.ShowRecordings(nullptr, dir.path(), Labels({"1"}), {});
    data->FWaveFiles.clear();
    programs.ShowRecordings(data.get(), dir.path(), Labels({"1"}), {});
    EXPECT_EQ(launcher.Calls().size(), 2u);
}

TEST_F(OutsideProgramsTest, AViewerThatCannotBeFoundIsAskedForOnce)
{
    File(QStringLiteral("rec/a.iab"));
    File(QStringLiteral("rec/b.iab"));
    auto data = Recorded(2, dir.filePath(QStringLiteral("rec")), {"a.iab", "b.iab"}, {{0, -1}, {1, -1}});
    // The viewer folder is asked for once; after the cancel, the second row does not ask again.
    ui.Expect(QStringLiteral("Enter directory for PelidromViewer.exe"))
        .ExpectFolder(std::nullopt)
        .Expect(QStringLiteral("PelidromViewer.exe not found"));
    programs.ShowRecordings(data.get(), dir.path(), Labels({"1", "2"}), {});
    EXPECT_TRUE(launcher.Calls().empty());
}

TEST_F(OutsideProgramsTest, TheSearchStaysBelowAProperFolderAndFindsOnlyRegularFilesThere)
{
    const QString rec = Folder(QStringLiteral("rec"));
    const QString real = File(QStringLiteral("rec/day1/real.iab"));
    const QString outside = File(QStringLiteral("outside/secret.vmn"));
    // Links inside rec point at a file outside and at a system file, and rec-link is a link to rec
    // itself.
    ASSERT_TRUE(QFile::link(outside, rec + QStringLiteral("/secret.vmn")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc/passwd"), rec + QStringLiteral("/passwd")));
    ASSERT_TRUE(QFile::link(rec, dir.filePath(QStringLiteral("rec-link"))));
    // A folder whose name looks like a recording.
    Folder(QStringLiteral("rec/day1/folder.iab"));
    // A private key in a hidden folder, below the data and beside it.
    File(QStringLiteral("rec/.ssh/id_rsa"));
    const QString home = Folder(QStringLiteral("home"));
    File(QStringLiteral("home/other/.ssh/id_rsa"));
    File(QStringLiteral("home/other/notes/id_rsa"));
    const QString user = Folder(QStringLiteral("home/user"));
    const QString all = dir.path();
    // folder is where the search starts and name is the file sought. within is the data file's
    // folder that bounds the search, and found is the expected path, empty when the search is
    // refused.
    const struct {
        const char* what;
        QString folder, name, within, found;
    } cases[] = {
        {"a file two levels below", rec, QStringLiteral("real.iab"), all, real},
        {"through a linked start folder", dir.filePath(QStringLiteral("rec-link")), QStringLiteral("real.iab"), all, real},
        {"the data file's own folder", rec, QStringLiteral("real.iab"), rec, real},
        {"a link to a file outside", rec, QStringLiteral("secret.vmn"), all, QString()},
        {"a link to a system file", rec, QStringLiteral("passwd"), all, QString()},
        {"a folder of the name", rec, QStringLiteral("folder.iab"), all, QString()},
        {"a hidden folder below", rec, QStringLiteral("id_rsa"), all, QString()},
        {"a hidden start folder", dir.filePath(QStringLiteral("rec/.ssh")), QStringLiteral("id_rsa"), rec, QString()},
        {"the home folders above the data file's", home, QStringLiteral("id_rsa"), user, QString()},
        {"a folder beside the data file's", dir.filePath(QStringLiteral("home/other/notes")), QStringLiteral("id_rsa"),
         user, QString()},
        {"no data file folder", rec, QStringLiteral("real.iab"), QString(), QString()},
        {"the root", QStringLiteral("/"), QStringLiteral("passwd"), all, QString()},
        {"a system folder", QStringLiteral("/etc"), QStringLiteral("passwd"), all, QString()},
        {"below a system folder", QStringLiteral("/usr/share"), QStringLiteral("passwd"), all, QString()},
        {"a missing folder", dir.filePath(QStringLiteral("none")), QStringLiteral("real.iab"), all, QString()},
        {"no folder", QString(), QStringLiteral("real.iab"), all, QString()},
    };
    // A linked start folder is followed, and the path through the real folder comes back. Links
    // met below it are not followed and hidden folders are skipped. The search stays under within,
    // and the root, system folders, missing folders or an empty within give nothing.
    for (const auto& c : cases)
        EXPECT_EQ(FindRecording(c.folder, c.name, c.within), c.found) << c.what;
    // Even a data file at the root or in a system folder opens none of them.
    for (const char* refused : {"/", "/etc", "/usr/lib", "/proc/self"})
        EXPECT_TRUE(RecordingSearchFolder(QString::fromLatin1(refused), QString::fromLatin1(refused)).isEmpty()) << refused;
}

namespace {

// Cancels the search once it has listed a given number of folders.
class CancellingProgress final : public ProgressReporter {
public:
    // after is the listed-folder count at which a cancel is requested.
    explicit CancellingProgress(int after) : m_after(after) {}
    void SetRange(int, int) override {}
    // Keeps the last position, which the search sets as it lists folders.
    void SetPosition(int position) override { m_last = position; }
    // A cancel is requested from the point the position reaches after.
    bool CancelRequested() const override { return m_last >= m_after; }
    int Listed() const { return m_last; }

private:
    int m_after;
    int m_last = 0;
};

}  // namespace

TEST_F(OutsideProgramsTest, ACancelledSearchStartsNoViewer)
{
    File(QStringLiteral("viewer/PelidromViewer.Exe"));
    settings.FPelidromeFolder = dir.filePath(QStringLiteral("viewer"));
    // Twenty folders, each with a g subfolder, and the file only in the last one, so a search
    // cancelled after five listed folders never reaches it.
    for (int i = 0; i < 20; ++i)
        Folder(QStringLiteral("rec/f%1/g").arg(i, 2, 10, QLatin1Char('0')));
    File(QStringLiteral("rec/f19/g/L1_0001.iab"));
    auto data = Recorded(1, dir.filePath(QStringLiteral("rec")), {"L1_0001.iab", "L1_0001.vmn"}, {{0, 1}});
    CancellingProgress progress(5);
    // The progress reporter is passed to ShowRecordings, which hands it on to the search.
    programs.ShowRecordings(data.get(), dir.path(), Labels({"1"}), {}, &progress);
    EXPECT_TRUE(launcher.Calls().empty());
    EXPECT_TRUE(ui.Shown().empty()) << "a cancelled search asks for no folder";
    // At most one more folder is listed after the cancel is seen.
    EXPECT_LE(progress.Listed(), 6) << "the search stops soon after the cancel";

    // A limit that is never reached lets the same search find the file and start one viewer.
    CancellingProgress never(1000000);
    programs.ShowRecordings(data.get(), dir.path(), Labels({"1"}), {}, &never);
    EXPECT_EQ(launcher.Calls().size(), 1u);
}
