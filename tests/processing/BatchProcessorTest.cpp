/*
 * Drives TBatchProcessor against real files in a temporary folder. Each test writes a survey and a
 * Batch.ini, runs the batch as the menu command would, and inspects the files written, the
 * in-memory data and the host's refresh and saved state. The Batch fixture loads line1.bin into a
 * HeadlessHost through TestBatchHost. Read loads an output through a separate host, so the checked
 * copy is what reached disk. BatchSet adds two more surveys for the multi-file runs and for the
 * menu commands that choose files.
 */
#include "processing/BatchProcessor.h"

#include "mainwindow/KeepFlags.h"
#include "platform/CommandGuard.h"
#include "tests/support/BatchTestHost.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/SurveyBuilder.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>

namespace {

// Two lines of three levels; row 1 is overloaded, row 2 far off in Rho and
// row 4 unkept.
std::unique_ptr<TKytral> Survey()
{
    // Twelve electrodes 5 apart with 3 levels. Rows take channels 0 to 3 in turn. Rows 1, 2 and 4
    // are prepared as targets for the overload rejection, the Rho limit and the unkept check.
    return SurveyBuilder()
        .Electrodes(12, 5.0f)
        .Levels(3)
        .Each([](int row, TQuintMesure& r) {
            r.Status.SetChannel(row % 4);
            if (row == 1)
                r.Status.SetOverload(true);
            if (row == 2)
                r.Rho = 6000.0f;
            if (row == 4)
                r.Ignored = 1;
        })
        .Build();
}

QByteArray ImageOf(TKytral& data)
{
    // Saving to the in-memory stream gives a byte image that tests compare to tell whether a step
    // changed the data.
    data.SaveToStream(2, false, 0, 0);
    return data.FStream.Bytes();
}

class Batch : public ::testing::Test {
protected:
    // The program folder is the temporary folder, so a Filter.ini written there is the one the
    // value filter reads.
    Batch()
    {
        host.programFolder = folder.path();
        line1 = WriteSurvey(QStringLiteral("line1.bin"), Survey());
        Open(line1);
    }

    // Writes the survey's byte image under the given name and returns its full path.
    QString WriteSurvey(const QString& name, std::unique_ptr<TKytral> data)
    {
        return WriteTestFile(folder, name, ImageOf(*data));
    }
    void Open(const QString& path) { batch.LoadWithoutAsking(path); }
    // Writes Batch.ini with the given text and points the batch at it.
    void WriteBatch(const QByteArray& text) { batch.batchFile = WriteTestFile(folder, QStringLiteral("Batch.ini"), text); }
    // As the command runs it: a failure ends it with its message.
    void Run() { Guarded([&] { TBatchProcessor(host, batch).RunBatch(batch.current); }); }
    void RunOn(const QStringList& files) { Guarded([&] { TBatchProcessor(host, batch).RunOnFiles(files); }); }
    // RunGuarded reports a thrown failure through host.ui, where tests expect its message with
    // host.ui.Expect.
    void Guarded(const std::function<void()>& command) { RunGuarded(host.ui, command); }
    QString Path(const QString& name) const { return folder.filePath(name); }
    QStringList Files() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }
    // Loads a written file into a separate host, so the result reflects the file on disk rather
    // than the fixture's memory; the load must succeed.
    std::unique_ptr<TKytral> Read(const QString& name)
    {
        HeadlessHost other;
        TestBatchHost reader(other);
        EXPECT_TRUE(reader.LoadWithoutAsking(Path(name)));
        return std::move(other.data);
    }

    // The folder is declared first, so it is destroyed after the host and batch that use its path.
    QTemporaryDir folder;
    HeadlessHost host;
    TestBatchHost batch{host};
    QString line1;
};

// An empty Batch.ini writes no new file, leaves the data image unchanged and saved true, and
// refreshes the host exactly once.
TEST_F(Batch, AnEmptyBatchFileWritesNothingAndRefreshesOnce)
{
    WriteBatch({});
    const QByteArray before = host.data->FStream.Bytes();
    Run();
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("Batch.ini"), QStringLiteral("line1.bin")}));
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_EQ(host.data->FStream.Bytes(), before);
    EXPECT_TRUE(host.saved);
}

// saved is cleared first so the final check proves that SaveFile set it. The output takes the
// source name with _Batch before the extension and is byte-identical to the source. Both panel1
// and lastFile point to it, while current still names line1.
TEST_F(Batch, SaveFileAloneSavesTheDataUnchangedBesideTheFile)
{
    WriteBatch("[SaveFile]\nExecute=1\n");
    host.saved = false;
    Run();
    const QString saved = Path(QStringLiteral("line1_Batch.bin"));
    EXPECT_EQ(ReadTestFile(folder, QStringLiteral("line1_Batch.bin")), ReadTestFile(folder, QStringLiteral("line1.bin")));
    EXPECT_EQ(batch.panel1, saved);
    EXPECT_EQ(batch.lastFile, saved);
    EXPECT_EQ(batch.current, line1) << "a second run writes the same name again";
    EXPECT_TRUE(host.saved);
}

// Each record gets a Cole-Cole entry with Tau = row + 1, so entries can be matched to records
// after deletion. Row 3 is unkept through the grid and row 4 was already ignored, so two records
// go. The saved entries must read 1, 2, 3 and then 6 from row 5, which shows entries leave with
// their own records rather than from the end.
TEST_F(Batch, DeletingIgnoredDataKeepsEachColeColeEntryWithItsRecord)
{
    host.data->FHasColeCole = 1;
    for (int row = 0; row < host.data->RecordCount(); ++row)
        host.data->FColeCole[std::size_t(row)] = TColeColeEntry{float(row + 1), 0.5f, 0.1f};
    SetRowsKept(host.data.get(), host.rows, {3}, false);  // as the grid's "Uncheck"
    WriteBatch("[SaveFile]\nExecute=1\nAddName=_new\nDeleteIgnoredData=1\n");
    const int records = host.data->RecordCount();
    Run();
    const std::unique_ptr<TKytral> saved = Read(QStringLiteral("line1_new.bin"));
    ASSERT_EQ(saved->RecordCount(), records - 2);
    EXPECT_EQ(host.data->RecordCount(), records - 2) << "gone from memory and grid too";
    const std::array<int, 3> keptRows{0, 1, 2};
    for (std::size_t i = 0; i < keptRows.size(); ++i)
        EXPECT_EQ(saved->FColeCole[i].Tau, float(keptRows[i] + 1));
    EXPECT_EQ(saved->FColeCole[3].Tau, 6.0f) << "rows 3 and 4 left out";
}

// A semicolon or comma gives .csv, and a tab or space gives .txt. The export has one CRLF line per
// kept row plus one, and it starts with the separator. Each file is removed so the next case
// writes afresh.
TEST_F(Batch, TheExportNameFollowsTheSeparator)
{
    const struct {
        char separator;
        const char* name;
    } cases[] = {{';', "line1.csv"}, {',', "line1.csv"}, {'\t', "line1.txt"}, {' ', "line1.txt"}};
    WriteBatch("[ExportFile]\nExecute=1\n");
    for (const auto& c : cases) {
        batch.separator = c.separator;
        Run();
        const QByteArray text = ReadTestFile(folder, QString::fromLatin1(c.name));
        EXPECT_EQ(text.count("\r\n"), host.data->CountKept(host.rows) + 1) << c.name;
        EXPECT_TRUE(text.startsWith(c.separator)) << c.name;
        QFile::remove(Path(QString::fromLatin1(c.name)));
    }
}

// Rho limits inside Batch.ini's own [Filter] section are ignored, so row 2 at Rho 6000 is rejected
// by the default maximum of 5000. After reopening line1 to clear that, a Filter.ini in the program
// folder with the same limits keeps row 2.
TEST_F(Batch, TheValueFilterTakesItsLimitsFromFilterIniOnly)
{
    WriteBatch("[FilterValue]\nExecute=1\n[Filter]\nRhomin=0\nRhoMax=100000\n");
    Run();
    EXPECT_TRUE(host.Ignored(2)) << "Rho 6000 is above the default 5000";

    Open(line1);
    WriteTestFile(folder, QStringLiteral("Filter.ini"), "[Filter]\nRhomin=0\nRhoMax=100000\n");
    Run();
    EXPECT_FALSE(host.Ignored(2));
}

// unit is the minimum spacing used to turn rows into levels. Level 40 and Channel_a=2.9 each
// reject some rows, the latter those on channel 1. Values far outside the int range, such as 1e10,
// -1e40 and 3e9, reject none. Row 4 must stay ignored in every case, and each case reopens line1
// so rejections do not accumulate.
TEST_F(Batch, RejectedLevelsAndChannelsAreTruncatedAndTakeUnkeptRowsToo)
{
    const float unit = host.data->GetMinSpacing(host.rows, false);
    const struct {
        const char* batchFile;
        std::function<bool(int row)> rejected;
        bool rejectsSome;
    } cases[] = {
        {"[RejectLevel]\nExecute=1\nLevel_a=40\n", [&](int row) { return host.data->GetLevel(row, unit) == 40; },
         true},
        {"[RejectChannel]\nExecute=1\nChannel_a=2.9\n",
         [&](int row) { return host.data->Record(row)->Status.Channel() == 1; }, true},
        {"[RejectLevel]\nExecute=1\nLevel_a=1e10\nLevel_b=-1e40\n", [](int) { return false; }, false},
        {"[RejectChannel]\nExecute=1\nChannel_a=3e9\n", [](int) { return false; }, false},
    };
    for (const auto& c : cases) {
        Open(line1);
        WriteBatch(c.batchFile);
        Run();
        int rejected = 0;
        for (int row = 0; row < host.data->RecordCount(); ++row) {
            const bool expected = c.rejected(row) || row == 4;
            EXPECT_EQ(host.Ignored(row), expected) << c.batchFile << " row " << row;
            rejected += c.rejected(row) ? 1 : 0;
        }
        EXPECT_EQ(rejected > 0, c.rejectsSome) << c.batchFile;
    }
}

// A RejectNode block with no node values, and a replace block naming a file that does not exist,
// both leave the data image as it was. The refresh counter is reset after Open, so the expected 2
// counts only the run.
TEST_F(Batch, NodeBlocksWithoutTheirValuesChangeNothingButRefresh)
{
    const char* const batchFiles[] = {
        "[RejectNode]\nExecute=1\n",
        "[ReplaceNodeSpacingfromfile]\nExecute=1\nFile=/nonexistent/nodes.csv\n",
    };
    for (const char* text : batchFiles) {
        Open(line1);
        const QByteArray before = ImageOf(*host.data);
        host.refreshes = 0;
        WriteBatch(text);
        Run();
        EXPECT_EQ(ImageOf(*host.data), before) << text;
        EXPECT_EQ(host.refreshes, 2) << text;
    }
}

// The same six sections are joined forward and backward, and both runs must produce identical
// saved and exported bytes. This means the steps run in a fixed order, not in file order. The size
// check keeps two empty outputs from passing.
TEST_F(Batch, TheOrderOfTheSectionsDoesNotMatter)
{
    const QByteArray sections[] = {
        "[RejectOverload]\nExecute=1\n",
        "[MultiplySpacing2]\nExecute=1\nX1=2\nX2=2\nRecomputeRho=1\n",
        "[IncrementSpacing1]\nExecute=1\nX3=0.5\n",
        "[RejectLevel]\nExecute=1\nLevel_a=40\n",
        "[SaveFile]\nExecute=1\n",
        "[ExportFile]\nExecute=1\n",
    };
    QByteArray forward;
    QByteArray reversed;
    for (const QByteArray& section : sections) {
        forward += section;
        reversed.prepend(section);
    }
    QByteArray outputs[2];
    for (const QByteArray* text : {&forward, &reversed}) {
        Open(line1);
        WriteBatch(*text);
        Run();
        outputs[text == &reversed ? 1 : 0] = ReadTestFile(folder, QStringLiteral("line1_Batch.bin")) +
                                                ReadTestFile(folder, QStringLiteral("line1.csv"));
    }
    EXPECT_GT(outputs[0].size(), 1000);
    EXPECT_EQ(outputs[0], outputs[1]);
}

// The source inside data.old has no extension. The output name must be cut within the file part
// only, so the dot in the folder name is left alone and the result is data.old/line1_Batch.bin.
TEST_F(Batch, OutputNamesAreCutWithinTheFilePart)
{
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("data.old")));
    const QString inFolder = WriteSurvey(QStringLiteral("data.old/line1"), Survey());
    const struct {
        QString current;
        QString saved;
    } cases[] = {
        {line1, Path(QStringLiteral("line1_Batch.bin"))},
        {inFolder, Path(QStringLiteral("data.old/line1_Batch.bin"))},
    };
    WriteBatch("[SaveFile]\nExecute=1\n");
    for (const auto& c : cases) {
        batch.written.clear();
        Open(c.current);
        Run();
        EXPECT_EQ(batch.written, QStringList{c.saved});
        EXPECT_TRUE(QFileInfo::exists(c.saved));
    }
}

TEST_F(Batch, WithoutAFileNameOrWithAnAddNameLeadingElsewhereNothingIsWritten)
{
    const struct {
        QByteArray batchFile;
        QString current;
        QString message;
    } cases[] = {
        {"[SaveFile]\nExecute=1\n", QString(), BatchText::NoFileName},
        {"[ExportFile]\nExecute=1\n", QString(), BatchText::NoFileName},
        {"[SaveFile]\nExecute=1\nAddName=../x\n", line1, BatchText::AddNameRefused(QStringLiteral("../x"))},
        {"[SaveFile]\nExecute=1\nAddName=a/b\n", line1, BatchText::AddNameRefused(QStringLiteral("a/b"))},
        {"[SaveFile]\nExecute=1\nAddName=a\\b\n", line1, BatchText::AddNameRefused(QStringLiteral("a\\b"))},
    };
    for (const auto& c : cases) {
        batch.current = c.current;  // empty: downloaded data
        host.saved = false;
        WriteBatch(c.batchFile);
        host.ui.Expect(c.message);
        Run();
        EXPECT_TRUE(batch.written.isEmpty()) << c.batchFile.constData();
        EXPECT_FALSE(host.saved);
    }
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("Batch.ini"), QStringLiteral("line1.bin")}));
}

// An empty AddName writes back to line1.bin itself, and reading that file back shows row 0 now
// ignored.
TEST_F(Batch, AnEmptyAddNameRewritesTheFileInPlace)
{
    SetRowsKept(host.data.get(), host.rows, {0}, false);
    WriteBatch("[SaveFile]\nExecute=1\nAddName=\n");
    Run();
    EXPECT_EQ(batch.written, QStringList{line1});
    EXPECT_TRUE(Read(QStringLiteral("line1.bin"))->Record(0)->Ignored != 0);
}

// Every third row lacks XYZ positions. After four spacing changes, each recomputing Rho, and a
// RejectNode block, no row may end up ignored.
TEST_F(Batch, RawRowsStayKeptThroughTheRhoRecomputations)
{
    Open(WriteSurvey(QStringLiteral("raw.bin"), SurveyBuilder()
                                                    .Electrodes(12, 5.0f)
                                                    .Levels(2)
                                                    .Each([](int row, TQuintMesure& r) {
                                                        if (row % 3 == 0)
                                                            r.HasXyz = 0;
                                                    })
                                                    .Build()));
    WriteBatch("[IncrementSpacing1]\nExecute=1\nX1=1\nRecomputeRho=1\n"
               "[MultiplySpacing2]\nExecute=1\nX2=2\nRecomputeRho=1\n"
               "[IncrementSpacing3]\nExecute=1\nX3=1\nRecomputeRho=1\n"
               "[MultiplySpacing4]\nExecute=1\nX4=2\nRecomputeRho=1\n"
               "[RejectNode]\nExecute=1\n");
    Run();
    EXPECT_EQ(host.IgnoredCount(), 0);
}

// Each refresh during the run must happen while the host reports busy. The automatic filter marks
// the data unsaved, and the SaveFile step after it must leave saved true again.
TEST_F(Batch, TheWholeRunIsOneLongOperation)
{
    WriteBatch("[RejectOverload]\nExecute=1\n[AutomaticFilter]\nExecute=1\n[SaveFile]\nExecute=1\n");
    Run();
    for (bool busy : host.refreshedWhileBusy)
        EXPECT_TRUE(busy);
    EXPECT_TRUE(host.Ignored(1));
    EXPECT_TRUE(host.saved) << "saved after the automatic filter marked the data unsaved";
}

// Both the single run and the run on a list show the not-found message for the missing batch file,
// and neither refreshes.
TEST_F(Batch, AMissingBatchFileStopsWithAMessage)
{
    batch.batchFile = Path(QStringLiteral("missing.ini"));
    host.ui.Expect(BatchText::BatchFileNotFound(batch.batchFile));
    Run();
    host.ui.Expect(BatchText::BatchFileNotFound(batch.batchFile));
    RunOn({line1});
    EXPECT_EQ(host.refreshes, 0);
}

// Adds line2.bin and line3.bin, and a batch that saves each file and then exports it.
class BatchSet : public Batch {
protected:
    BatchSet()
    {
        line2 = WriteSurvey(QStringLiteral("line2.bin"), Survey());
        line3 = WriteSurvey(QStringLiteral("line3.bin"), Survey());
        WriteBatch("[SaveFile]\nExecute=1\n[ExportFile]\nExecute=1\n");
    }
    QString line2;
    QString line3;
};

// line1 is edited in memory and left unsaved. Because it heads the list and is already open, it is
// not loaded again: loaded holds line1 only from the fixture. Its saved output carries the
// in-memory Rho of 77.
TEST_F(BatchSet, TheCurrentFileListedFirstIsTakenFromMemory)
{
    host.data->Record(0)->Rho = 77.0f;
    host.saved = false;
    RunOn({line1, line2});
    EXPECT_EQ(batch.loaded, (QStringList{line1, line2})) << "line1 only by the fixture";
    EXPECT_EQ(Read(QStringLiteral("line1_Batch.bin"))->Record(0)->Rho, 77.0f);
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("line2_Batch.bin"))));
}

// Answering No to "Quit without saving ?" stops the set before anything is written and keeps the
// edited data. Answering Yes runs the whole list with the single expected answer and ends with
// line1 as current.
TEST_F(BatchSet, UnsavedDataAreReplacedOnlyAfterOneQuestion)
{
    host.data->Record(0)->Rho = 77.0f;
    host.saved = false;
    host.ui.Expect(QStringLiteral("Quit without saving ?"), IdNo);
    RunOn({line2, line3});
    EXPECT_TRUE(batch.written.isEmpty());
    EXPECT_EQ(host.data->Record(0)->Rho, 77.0f);

    WriteBatch("[RejectOverload]\nExecute=1\n");
    host.ui.Expect(QStringLiteral("Quit without saving ?"), IdYes);
    RunOn({line2, line3, line1});
    EXPECT_EQ(batch.current, line1);
    EXPECT_TRUE(host.ui.AllAnswered());
}

// A folder named line2.csv makes line2's export fail with a message naming it. line1 is fully
// done, and line2's save, which runs before its export, exists. line3 gets neither output.
TEST_F(BatchSet, AFailingWriteEndsTheSet)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("line2.csv")));
    host.ui.Expect(QStringLiteral("line2.csv"));
    RunOn({line1, line2, line3});
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("line1.csv"))));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("line2_Batch.bin"))));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("line3_Batch.bin"))));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("line3.csv"))));
}

// Cancelling the batch file dialog keeps Batch.ini, and choosing Other.ini sets it without running
// anything. SetOfFile1Click then runs Other.ini's export on the chosen files in the order picked.
// Of the three dialogs, the first proposes Batch.ini with type index 2. The third, for the data
// files, proposes lastFile's name with type index 1 and allows several existing files.
TEST_F(BatchSet, TheMenuCommandsChooseTheBatchFileAndTheDataFiles)
{
    TBatchCommands commands(host, batch);
    const QString chosen = WriteTestFile(folder, QStringLiteral("Other.ini"), "[ExportFile]\nExecute=1\n");
    host.ui.ExpectOpen(std::nullopt);
    commands.SelectBatch1Click();
    EXPECT_EQ(batch.batchFile, Path(QStringLiteral("Batch.ini"))) << "cancelled";
    host.ui.ExpectOpen(QStringList{chosen});
    commands.SelectBatch1Click();
    EXPECT_EQ(batch.batchFile, chosen);
    EXPECT_TRUE(batch.written.isEmpty()) << "choosing runs nothing";

    batch.lastFile = line1;
    host.ui.ExpectOpen(QStringList{line3, line2});
    commands.SetOfFile1Click();
    EXPECT_EQ(batch.written, (QStringList{Path(QStringLiteral("line3.csv")), Path(QStringLiteral("line2.csv"))}));

    const std::vector<FileDialog>& dialogs = host.ui.FileDialogsShown();
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_EQ(dialogs[0].fileTypeIndex, 2);
    EXPECT_EQ(dialogs[0].ProposedName(), QStringLiteral("Batch.ini"));
    EXPECT_EQ(dialogs[2].fileTypeIndex, 1);
    EXPECT_EQ(dialogs[2].ProposedName(), QStringLiteral("line1.bin"));
    EXPECT_TRUE(dialogs[2].allowMultiple && dialogs[2].fileMustExist);
    EXPECT_EQ(dialogs[2].fileTypes[1].description, QStringLiteral("Batch File (*.ini)"));
}

}  // namespace
