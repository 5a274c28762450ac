/*
 * Tests how the main window opens, adds, saves, recovers and batch-processes data files. It works
 * through menu commands, drag and drop, and direct LoadFile calls, using files written into a
 * temporary directory. Each test builds a fresh window from TestMainFrmSetup with the fixture's
 * ScriptedInteraction, which answers the window's questions and file choices from a script. An
 * answer must therefore be queued with Expect, ExpectOpen or ExpectSave before the command that
 * asks for it. The open-or-add question after a drop is modal, so WhenAsked polls for it on a
 * timer and clicks one of its buttons from inside the dialog's own event loop.
 */
#include "mainwindow/forms/TMainFrm.h"

#include "tests/mainwindow/forms/MainFrmSetup.h"

#include "common/TKytralVorlex.h"
#include "mainwindow/forms/TOpenOrAddFrm.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SurveyBuilder.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <set>
#include <gtest/gtest.h>

namespace {

// Runs action on the open-or-add dialog once the drop's command shows it.
void WhenAsked(std::function<void(TOpenOrAddFrm&)> action, int tries = 200)
{
    // Each poll waits at least a millisecond and reschedules itself with one try fewer, so the
    // default gives the dialog about 200 polls to appear before the test records a failure.
    QTimer::singleShot(1, [action = std::move(action), tries] {
        // activeModalWidget is null while no dialog is up, and qobject_cast gives null for any
        // other modal kind, so both cases fall through to another try.
        if (auto* dialog = qobject_cast<TOpenOrAddFrm*>(QApplication::activeModalWidget()))
            action(*dialog);
        else if (tries > 0)
            WhenAsked(action, tries - 1);
        else
            ADD_FAILURE() << "the open-or-add question never came";
    });
}

class MainFrmFile : public ::testing::Test {
protected:
    // Every call gives a new window over the same temporary directory and the same scripted
    // answers, so queued expectations carry across windows made in one test.
    std::unique_ptr<TMainFrm> Make()
    {
        return std::make_unique<TMainFrm>(TestMainFrmSetup(m_dir, ui));
    }

    // A data file of a small survey: rows rows, with receiver recordings when asked.
    QString DataFile(const QString& name, int levels, bool recordings = false)
    {
        // Eight electrodes at 5.0 spacing, with the number of levels taken from the caller; more
        // levels give more records.
        auto data = SurveyBuilder().Electrodes(8, 5.0f).Levels(levels).Build();
        if (recordings) {
            // Storing this version and one wave file name gives the saved file receiver
            // recordings, which the recordings test expects to show the viewer command.
            data->FVersion = DataFileVersion::WaveFiles;
            data->FWaveFiles = {"a.wav"};
        }
        const QString path = m_dir.filePath(name);
        data->SaveToFile(path);
        return path;
    }

    // Returns -1 when there is no data set at all, so "no data" can be told apart from an empty
    // data set with zero rows.
    static int Rows(const TMainFrm& form) { return form.FData ? form.FData->RecordCount() : -1; }

    // The enter event must be accepted before the drop is sent. An ASSERT inside this void helper
    // returns only from the helper, so the calling test goes on running after a refused drag.
    static void Drop(TMainFrm& form, const QStringList& files)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& file : files)
            urls.append(QUrl::fromLocalFile(file));
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &drop);
        // The drop's command runs once the drop is over.
        QCoreApplication::processEvents();
    }

    // Data files written by a test live here and are deleted together with the fixture.
    QTemporaryDir m_dir;
    // Holds the queued answers; AllAnswered tells whether every queued expectation was used.
    ScriptedInteraction ui;
};

}  // namespace

TEST_F(MainFrmFile, OpenShowsTheFileAndEnablesTheDataCommands)
{
    auto form = Make();
    const QString file = DataFile(QStringLiteral("line.bin"), 3);
    // With no data loaded, the save and add commands start disabled.
    EXPECT_FALSE(form->CommandEnabled(QStringLiteral("Save1")));
    EXPECT_FALSE(form->CommandEnabled(QStringLiteral("Add1")));

    // Queues the file the open dialog returns, so triggering the open command loads this file
    // without real user input.
    ui.ExpectOpen(QStringList{file});
    form->Command(QStringLiteral("Ouvrir1"))->trigger();

    ASSERT_GT(Rows(*form), 0);
    // The window keeps one FRowKeep entry per record after a load.
    EXPECT_EQ(form->FRowKeep.size(), std::size_t(Rows(*form)));
    EXPECT_EQ(form->NameLblx->text(), QStringLiteral("Vorlex"));
    EXPECT_EQ(form->StatusText(1), file);
    EXPECT_EQ(form->FLastFile, file);
    EXPECT_FALSE(form->IsSaved());
    for (const char* name : {"Save1", "EnregistrerSous", "Add1", "Splitonname1", "FilesDifferences1"})
        EXPECT_TRUE(form->CommandEnabled(QString::fromLatin1(name))) << name;
    // A file without receiver recordings leaves the recordings viewer command hidden.
    EXPECT_FALSE(form->Command(QStringLiteral("ShowIabandVmnfileinPelidromViewer1"))->isVisible());

    // "Save" writes the opened file without a question.
    QFile::remove(file);
    form->Command(QStringLiteral("Save1"))->trigger();
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(form->IsSaved());
}

// What ./run.sh samples/<file> opens: the files the build writes for newcomers.
TEST_F(MainFrmFile, TheSamplesOpen)
{
    // Each sample gives its expected record count and its number of distinct lines, counted from
    // the yA values.
    const struct {
        const char* file;
        int rows;
        int lines;
    } samples[] = {{"line-dipole-dipole.bin", 332, 1}, {"grid-3d.bin", 1332, 12}};
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.file);
        auto form = Make();
        // VORLEX_SAMPLES_DIR is a compile-time path; the true flag is passed as in every other
        // direct LoadFile call of these tests.
        form->LoadFile(QStringLiteral(VORLEX_SAMPLES_DIR "/") + QLatin1String(sample.file), true);
        ASSERT_EQ(Rows(*form), sample.rows);
        EXPECT_EQ(form->NameLblx->text(), QStringLiteral("Vorlex"));
        std::set<float> lines;
        std::set<float> rhos;
        for (int row = 0; row < Rows(*form); ++row) {
            const TQuintMesure& r = *form->FData->Record(row);
            lines.insert(r.yA);
            rhos.insert(r.Rho);
            // The tenth value of TM must be positive for every record, so all ten IP windows carry
            // data.
            EXPECT_GT(r.TM[9], 0.0f) << "ten IP windows";
        }
        EXPECT_EQ(int(lines.size()), sample.lines);
        // The smallest Rho must be under half of the largest, which a uniform ground would not
        // give.
        EXPECT_LT(*rhos.begin(), 0.5f * *rhos.rbegin()) << "a body that stands out";
        // Nothing was queued, so a message shown during the load would leave an answer unmatched.
        EXPECT_TRUE(ui.AllAnswered());
    }
}

TEST_F(MainFrmFile, AnUnvalidFileLeavesTheWindowAsItWas)
{
    auto form = Make();
    const QString good = DataFile(QStringLiteral("good.bin"), 3);
    form->LoadFile(good, true);
    // Marking the good data as saved fixes a known state before the failing load.
    form->SetSaved(true);
    const int rows = Rows(*form);
    QFile bad(m_dir.filePath(QStringLiteral("bad.bin")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Writes a short run of bytes that the loader has to reject.
    bad.write("\x02\0\0\x80\x0c");
    bad.close();

    // The load has to show this message; the checks below then confirm the earlier data, name
    // label and status were all kept.
    ui.Expect(QStringLiteral("Unvalid file"));
    form->LoadFile(bad.fileName(), true);

    EXPECT_EQ(Rows(*form), rows);
    EXPECT_EQ(form->FRowKeep.size(), std::size_t(rows));
    EXPECT_EQ(form->NameLblx->text(), QStringLiteral("Vorlex"));
    EXPECT_EQ(form->StatusText(1), good);
    EXPECT_TRUE(form->CommandEnabled(QStringLiteral("Save1")));
}

TEST_F(MainFrmFile, RecordingsCommandShowsForFilesWithRecordings)
{
    auto form = Make();
    // The third argument asks DataFile to add receiver recordings.
    form->LoadFile(DataFile(QStringLiteral("rec.bin"), 2, true), true);
    EXPECT_TRUE(form->Command(QStringLiteral("ShowIabandVmnfileinPelidromViewer1"))->isVisible());
}

TEST_F(MainFrmFile, DropsOpenAndAdd)
{
    auto form = Make();
    const QString first = DataFile(QStringLiteral("a.bin"), 2);
    const QString second = DataFile(QStringLiteral("b.bin"), 3);

    // The window is empty, so this drop opens the file without a question and arms no answer.
    Drop(*form, {first});
    const int firstRows = Rows(*form);
    ASSERT_GT(firstRows, 0);

    // With data the window asks; Add appends the file.
    WhenAsked([](TOpenOrAddFrm& dialog) { dialog.Button2->click(); });
    // Adding the second file makes the record count larger, and FRowKeep grows with it.
    Drop(*form, {second});
    const int bothRows = Rows(*form);
    EXPECT_GT(bothRows, firstRows);
    EXPECT_EQ(form->FRowKeep.size(), std::size_t(bothRows));

    // Cancel changes nothing.
    WhenAsked([](TOpenOrAddFrm& dialog) { dialog.Button3->click(); });
    // Cancelling the question on this drop leaves the row count as it was.
    Drop(*form, {first});
    EXPECT_EQ(Rows(*form), bothRows);
}

TEST_F(MainFrmFile, SaveAfterTheRecoveryAsksForAName)
{
    auto form = Make();
    form->LoadFile(DataFile(QStringLiteral("a.bin"), 2), true);
    // What the recovery of the autosave copy does to the file name.
    QDir().mkpath(m_dir.filePath(QStringLiteral("autosave")));
    // Writing a survey at the autosave path gives FormShow a copy to offer for recovery.
    SurveyBuilder().Electrodes(8, 5.0f).Levels(2).Build()->SaveToFile(form->Session().Autosave().Path());
    // Yes to recovering, then yes to dropping the unsaved data of the open file, in the order the
    // window asks them.
    ui.Expect(QStringLiteral("recover"), IdYes).Expect(QStringLiteral("Quit without saving ?"), IdYes);
    form->FormShow();
    // Recovered data has no file name, so status panel 1 is empty and Save has to ask for a name.
    EXPECT_TRUE(form->StatusText(1).isEmpty());

    const QString chosen = m_dir.filePath(QStringLiteral("recovered"));
    // The chosen name has no extension; the check below expects the window to add ".bin".
    ui.ExpectSave(chosen);
    form->Command(QStringLiteral("Save1"))->trigger();
    EXPECT_TRUE(QFileInfo::exists(chosen + QStringLiteral(".bin")));
    EXPECT_FALSE(QFileInfo::exists(form->Session().Autosave().Path())) << "saved: the copy goes";
}

TEST_F(MainFrmFile, TheBatchWorksOnTheOpenedFileUntilARecoveryReplacesIt)
{
    auto form = Make();
    form->LoadFile(DataFile(QStringLiteral("line1.bin"), 2), true);
    // Points the window at a batch file inside the temporary directory.
    form->FBatchFile = m_dir.filePath(QStringLiteral("Batch.ini"));
    QFile batch(form->FBatchFile);
    ASSERT_TRUE(batch.open(QIODevice::WriteOnly));
    // A batch with a single executed SaveFile step.
    batch.write("[SaveFile]\nExecute=1\n");
    batch.close();

    form->Command(QStringLiteral("FileInUse1"))->trigger();
    // The batch writes its result next to the input, named after the input's base name followed by
    // "_Batch".
    const QString saved = m_dir.filePath(QStringLiteral("line1_Batch.bin"));
    EXPECT_TRUE(QFileInfo::exists(saved));
    EXPECT_EQ(form->StatusText(1), saved);
    EXPECT_EQ(form->FLastFile, saved);
    EXPECT_TRUE(form->IsSaved());

    QDir().mkpath(m_dir.filePath(QStringLiteral("autosave")));
    SurveyBuilder().Electrodes(8, 5.0f).Levels(2).Build()->SaveToFile(form->Session().Autosave().Path());
    ui.Expect(QStringLiteral("recover"), IdYes);
    form->FormShow();
    // After a recovery the data has no file name, so running the batch shows this text instead of
    // saving.
    ui.Expect(BatchText::NoFileName);
    form->Command(QStringLiteral("FileInUse1"))->trigger();
    EXPECT_TRUE(ui.AllAnswered());
}

TEST_F(MainFrmFile, TimeLapseThroughTheMenu)
{
    auto form = Make();
    const QString first = DataFile(QStringLiteral("first.bin"), 3);
    // The second survey differs only in Rho, 50 per record.
    auto later = SurveyBuilder().Electrodes(8, 5.0f).Levels(3).Rho(50).Build();
    const QString second = m_dir.filePath(QStringLiteral("second.bin"));
    later->SaveToFile(second);
    form->LoadFile(first, true);
    const int rows = Rows(*form);

    // The differences command asks which file to compare with; this queues the second file.
    ui.ExpectOpen(QStringList{second});
    form->Command(QStringLiteral("FilesDifferences1"))->trigger();

    // The comparison keeps the opened data's row count and its first Rho, and the status counts
    // every row as kept.
    EXPECT_EQ(Rows(*form), rows);
    EXPECT_FLOAT_EQ(form->FData->Record(0)->Rho, 100.0f);
    EXPECT_EQ(form->StatusText(0), QStringLiteral("Data :%1 / %1 (100% )").arg(rows));
}
