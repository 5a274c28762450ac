#include "exports/ExportFrame.h"

#include "tests/exports/ExportTestHost.h"
#include "tests/support/SurveyBuilder.h"

#include "platform/CommandGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ExportFrame, ProposesTheLastNameWithoutTheExtensionOfItsFilePart)
{
    const struct {
        const char* last;
        TNameProposal rule;
        const char* proposed;
    } cases[] = {
        {"/d/line1.dat", TNameProposal::KeepName, "/d/line1"},
        {"/d/line1.v2.dat", TNameProposal::KeepName, "/d/line1.v2"},
        {"line1", TNameProposal::KeepName, "line1"},
        {"", TNameProposal::KeepName, ""},
        {"/d/.hidden", TNameProposal::KeepName, "/d/.hidden"},
        // A point in a folder name is no extension.
        {"/data.v2/line1", TNameProposal::KeepName, "/data.v2/line1"},
        {"C:\\data.v2\\line1", TNameProposal::KeepName, "C:\\data.v2\\line1"},
        // The column exports propose nothing when there is nothing to cut.
        {"line1", TNameProposal::Empty, ""},
        {"/data.v2/line1", TNameProposal::Empty, ""},
        {"/d/line1.txt", TNameProposal::Empty, "/d/line1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposeExportName(QString::fromLatin1(c.last), c.rule), QString::fromLatin1(c.proposed)) << c.last;
}

namespace {

class ExportFrameRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        host.Load(SurveyBuilder().Electrodes(6, 5.0f).Levels(1).Build());
        host.saved = false;
    }

    // A writer that leaves a known text, the progress bar full, and answers
    // result.
    TExportJob Job(int result = 1)
    {
        return {.options = {}, .writer = [this, result](TKytral& data, const TRowKeepList& rows, const QString& target) {
            ++writes;
            writerTarget = target;
            writerWhileBusy = host.busyDepth > 0;
            EXPECT_EQ(&rows, &host.rows);
            data.FTextStream.Clear();
            data.FTextStream.Write("written\r\n", 9);
            data.Progress().SetRange(0, 10);
            data.Progress().SetPosition(10);
            return result;
        }};
    }

    QString File(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    ExportTestHost host;
    TExportFrame frame{host};
    int writes = 0;
    QString writerTarget;
    bool writerWhileBusy = false;
};

}  // namespace

// Each command's row as the frame shows its dialog: the dialog's file types,
// the default extension as spelt, the type index, the folder; and whether a
// writer result of 0 ends it before the dialog.
TEST_F(ExportFrameRun, EveryCommandShowsItsDialogAsItsRowSays)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString current = QDir::currentPath();
    const QString asLeft = QStringLiteral("/left/here");
    const struct {
        const char* handler;
        std::size_t types;
        bool overwritePrompt;
        const char* extension;
        int type;
        QString folder;
        bool tested;
    } cases[] = {
        {"Res2dinv1Click", 15, true, "Dat", 2, documents, true},
        {"Resixinterpex1Click", 15, true, "rex", 3, current, false},
        {"ResixIP1Click", 15, true, "rdp", 4, current, false},
        {"IxRes1Click", 15, true, "dat", 8, current, false},
        {"IxResIP1Click", 15, true, "dat", 8, current, false},
        {"Winsev1Click", 15, true, "ws3", 5, current, false},
        {"Surfer1Click", 15, true, "dat", 15, current, false},
        {"SpreadsheetClick", 2, true, "csv", 2, current, false},
        {"SoundingClick", 15, true, "txt", 9, current, false},
        {"AarhusWorkbench1Click", 15, true, "txt", 9, current, false},
        {"GeosoftVOXI", 15, true, "txt", 9, current, false},
        {"Geosoft1Click", 15, true, "dat", 7, current, true},
        {"Voltigram1Click", 15, true, "st0", 6, current, true},
        {"TrackPcx51Click", 15, true, "trk", 12, current, false},
        {"Trackgpx1Click", 15, true, "gpx", 13, current, false},
        {"Trackkml1Click", 15, true, "Kml", 14, current, false},
        {"DCINV2D1Click", 1, true, ".dat", 1, asLeft, false},
        {"IPINV2D1Click", 1, true, ".dat", 1, asLeft, false},
    };
    ASSERT_EQ(ExportCommandTable().size(), std::size(cases));
    host.saveDatDialog.folder = asLeft;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handler);
        const TExportCommandSpec* spec = FindExportCommand(c.handler);
        ASSERT_NE(spec, nullptr);
        writes = 0;
        const QString target = File(c.handler);
        host.ui.ExpectSave(target);
        frame.Run(*spec, Job());

        const FileDialog& shown = host.ui.FileDialogsShown().back();
        EXPECT_EQ(shown.kind, FileDialog::Kind::Save);
        EXPECT_EQ(shown.fileTypes.size(), c.types);
        EXPECT_EQ(shown.overwritePrompt, c.overwritePrompt);
        EXPECT_EQ(shown.defaultExtension, QString::fromLatin1(c.extension));
        EXPECT_EQ(shown.fileTypeIndex, c.type);
        EXPECT_EQ(shown.folder, c.folder);
        EXPECT_EQ(writes, 1);
        const QString written = target + QLatin1Char('.') + BareExtension(QString::fromLatin1(c.extension));
        EXPECT_EQ(QFileInfo::exists(written), spec->savesStream);
        // The writers that run after the dialog learn the chosen name.
        EXPECT_EQ(writerTarget, spec->writerAfterDialog ? written : QString());
        EXPECT_EQ(writerWhileBusy, spec->longWriter);
        // No export writes a data file: the saved mark is never touched.
        EXPECT_FALSE(host.saved);
        EXPECT_TRUE(host.savedWhileBusy.empty());
        // Every command ends with the bar at 0, as a grid refresh does.
        EXPECT_EQ(host.progress.bar, 0);

        // A writer that refuses: tested rows end before the dialog.
        writes = 0;
        if (!c.tested)
            host.ui.ExpectSave(std::nullopt);
        const std::size_t dialogs = host.ui.FileDialogsShown().size();
        frame.Run(*spec, Job(0));
        EXPECT_EQ(writes, spec->writerAfterDialog ? 0 : 1);
        EXPECT_EQ(host.ui.FileDialogsShown().size(), dialogs + (c.tested ? 0 : 1));
        EXPECT_EQ(spec->resultTested, c.tested);
        EXPECT_EQ(host.progress.bar, 0);
        EXPECT_TRUE(host.ui.AllAnswered());
    }
}

TEST_F(ExportFrameRun, TheStatusSaysSoWhileItRunsAndIsEmptiedAfter)
{
    host.ui.ExpectSave(File("line1"));
    frame.Run("Surfer1Click", Job());
    EXPECT_EQ(host.statusChanges, QStringList({ExportText::InProgress, QString()}));
    EXPECT_GE(host.pumps, 1);
    EXPECT_EQ(host.saveDialog.fileName, File("line1.dat"));

    // The next export proposes the last file without its extension.
    host.ui.ExpectSave(File("line1"));
    frame.Run("Surfer1Click", Job());
    EXPECT_EQ(host.ui.FileDialogsShown().back().fileName, File("line1"));
}

TEST_F(ExportFrameRun, ACancelledDialogWritesNothingAndLeavesTheMarkAsItWas)
{
    for (bool saved : {false, true}) {
        host.saved = saved;
        host.ui.ExpectSave(std::nullopt);
        frame.Run("Surfer1Click", Job());
        EXPECT_TRUE(QDir(dir.path()).isEmpty());
        EXPECT_EQ(host.saved, saved);
        EXPECT_TRUE(host.savedWhileBusy.empty());
        EXPECT_EQ(host.status, QString());
    }
}

TEST_F(ExportFrameRun, WithoutADataSetOnlyTheStatusIsSetAndEmptied)
{
    host.Load(nullptr);
    const std::size_t pumps = std::size_t(host.pumps);
    frame.Run("Surfer1Click", Job());
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(host.ui.FileDialogsShown().empty());
    EXPECT_EQ(host.statusChanges, QStringList({ExportText::InProgress, QString()}));
    EXPECT_EQ(std::size_t(host.pumps), pumps + 1);
}

TEST_F(ExportFrameRun, CancelledOptionsEndTheCommandBeforeTheWriter)
{
    for (const char* handler : {"Res2dinv1Click", "Geosoft1Click"}) {
        SCOPED_TRACE(handler);
        host.statusChanges.clear();
        host.status = QStringLiteral("Data : 3 / 3");
        TExportJob job = Job();
        job.options = [] { return false; };
        frame.Run(handler, job);
        EXPECT_EQ(writes, 0);
        EXPECT_TRUE(host.ui.FileDialogsShown().empty());
        // Options first: the status was never set. After the data check: it is emptied.
        const bool first = FindExportCommand(handler)->optionsFirst;
        EXPECT_EQ(host.statusChanges, first ? QStringList() : QStringList({ExportText::InProgress, QString()}));
    }
}

TEST_F(ExportFrameRun, TheInversionExportPutsBackTheStatusItFound)
{
    host.ui.ExpectSave(File("line1"));
    frame.Run("Res2dinv1Click", Job());
    EXPECT_EQ(host.statusChanges, QStringList({ExportText::InProgress, QStringLiteral("Data : 3 / 3")}));
}

// The target's folder is a file: the write fails whatever the user's rights.
// The guard shows the file and the reason; the status and the long
// operation are over, and the old text of the stream was not lost.
TEST_F(ExportFrameRun, AFailedWriteNamesTheFileAndLeavesNothingRunning)
{
    QFile blocker(File("folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (const char* handler : {"Surfer1Click", "SpreadsheetClick"}) {
        SCOPED_TRACE(handler);
        const QString target = File("folder") + QStringLiteral("/line1");
        host.ui.ExpectSave(target);
        host.ui.Expect(target);
        EXPECT_FALSE(RunGuarded(host.ui, [&] { frame.Run(handler, Job()); }));
        ASSERT_FALSE(host.ui.Shown().empty());
        const QString message = host.ui.Shown().back().text;
        EXPECT_TRUE(message.contains(QStringLiteral("Cannot"))) << message.toStdString();
        EXPECT_EQ(host.status, QString());
        EXPECT_EQ(host.busyDepth, 0);
        EXPECT_EQ(host.progress.bar, 0);
        EXPECT_TRUE(host.savedWhileBusy.empty());
        EXPECT_EQ(host.data->FTextStream.Bytes(), QByteArray("written\r\n"));
    }
}
