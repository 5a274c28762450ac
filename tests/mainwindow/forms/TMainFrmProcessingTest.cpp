/*
 * Runs processing commands through the main window's actions and checks what the window does while
 * they run. Other commands are greyed, stray requests are ignored, and a pending file drop is not
 * opened. The busy panel's label and Cancel show while a command runs and are reset afterwards. A
 * ScriptedInteraction subclass calls a hook at each message, so a test can inspect the window
 * while the asking command is still on the stack. The last test raises SIGTERM during a GPS read
 * in the topography editor and expects a quick close with an autosave copy written.
 */
#include "mainwindow/forms/TMainFrm.h"

#include "tests/mainwindow/forms/MainFrmSetup.h"

#include "mainwindow/AutosaveFile.h"
#include "mainwindow/KeepFlags.h"
#include "mainwindow/forms/MeasurementGrid.h"
#include "mainwindow/forms/MeasurementGridModel.h"
#include "platform/TerminationRequests.h"
#include "positioning/forms/TTopographyFrm.h"
#include "tests/support/GpxTrackFile.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SurveyBuilder.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A scripted interaction that lets the test look at the window while a
// message is up, that is while the command that asks it is running.
class WatchingInteraction : public ScriptedInteraction {
public:
    std::function<void(const MessageRequest&)> onMessage;

    int Message(const MessageRequest& request) override
    {
        if (onMessage)
            onMessage(request);
        // The hook runs before the scripted answer is taken, while the command that asked is still
        // running.
        return ScriptedInteraction::Message(request);
    }
};

class MainFrmProcessing : public ::testing::Test {
protected:
    // A window that opened a generated file: every third row a gap filler,
    // the file written with receiver recordings when asked.
    std::unique_ptr<TMainFrm> WithFile(bool recordings = false)
    {
        auto data = SurveyBuilder()
                        .Electrodes(10, 5.0f)
                        .Levels(3)
                        .IpWindows(20, 40.0f)
                        .Each([](int row, TQuintMesure& r) { r.Status.SetGapFiller(row % 3 == 1); })
                        .Build();
        // With recordings the file is written as the WaveFiles version with one wave file listed.
        // The Cole-Cole test needs this for its recordings question.
        if (recordings) {
            data->FVersion = DataFileVersion::WaveFiles;
            data->FWaveFiles = {"a.wav"};
        }
        const QString file = m_dir.filePath(QStringLiteral("line.bin"));
        data->SaveToFile(file);
        auto form = std::make_unique<TMainFrm>(TestMainFrmSetup(m_dir, ui));
        form->LoadFile(file, true);
        form->SetSaved(true);
        return form;
    }

    static bool Enabled(TMainFrm& form, const char* name)
    {
        QAction* action = form.Command(QString::fromLatin1(name));
        // A missing action counts as disabled instead of dereferencing null.
        return action && action->isEnabled();
    }

    QTemporaryDir m_dir;
    WatchingInteraction ui;
};

TEST_F(MainFrmProcessing, RejectGapfillerThroughItsItem)
{
    auto form = WithFile();
    form->resize(900, 500);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const int rows = int(form->FRowKeep.size());
    ASSERT_GT(rows, 6);
    // Bound, so they left their greyed state with the data.
    for (const char* name : {"AbsoluteRhoValue1", "Rejectgapfiller1", "Ignoreoverloaddata1",
                             "Reversetransmitterpolarity1", "IpFilteringCompensation", "Sorttable1",
                             "SwapXYnodespacing1", "SwapAB", "SwapMN", "Roundnodespacing1",
                             "ComputeColeColeparameters1"})
        EXPECT_TRUE(Enabled(*form, name)) << name;

    form->Command(QStringLiteral("Rejectgapfiller1"))->trigger();

    int kept = 0;
    for (int row = 0; row < rows; ++row) {
        SCOPED_TRACE(row);
        const bool gapFiller = row % 3 == 1;
        EXPECT_EQ(form->FRowKeep[std::size_t(row)].Kept, !gapFiller);
        const QVariant background = form->GridModel()->data(form->GridModel()->index(row, 0), Qt::BackgroundRole);
        // Rows the command changed are painted in ChangedRowColour, and exactly the gap-filler
        // rows must be.
        EXPECT_EQ(background.value<QColor>() == TMeasurementGridModel::ChangedRowColour(), gapFiller);
        kept += gapFiller ? 0 : 1;
    }
    // The status text is checked against KeepStatusText with the kept count and the total row
    // count.
    EXPECT_EQ(form->StatusText(0), KeepStatusText(kept, rows));
    EXPECT_FALSE(form->IsSaved());
}

TEST_F(MainFrmProcessing, WhileACommandRunsNoOtherStarts)
{
    auto form = WithFile();
    bool asked = false;
    ui.onMessage = [&](const MessageRequest&) {
        asked = true;
        for (const char* name : {"Ouvrir1", "Rejectgapfiller1", "AbsoluteRhoValue1", "Save1", "Add1"})
            EXPECT_FALSE(Enabled(*form, name)) << name;
        // Requests that reach the window anyway do nothing: no open dialog,
        // no second command on the data set.
        const std::size_t shown = ui.Shown().size();
        // Emitting triggered directly bypasses the actions' disabled state. An unchanged count of
        // shown dialogs shows that the window itself drops these requests.
        emit form->Command(QStringLiteral("Ouvrir1"))->triggered(false);
        emit form->Command(QStringLiteral("AbsoluteRhoValue1"))->triggered(false);
        EXPECT_EQ(ui.Shown().size(), shown);
    };
    // If Absolute Rho ran during the question, this negative value would be changed; the check
    // after the command relies on that.
    form->FData->Record(0)->Rho = -10.0f;
    ui.Expect(QStringLiteral("IP compensation filter"), IdNo);

    form->Command(QStringLiteral("IpFilteringCompensation"))->trigger();

    EXPECT_TRUE(asked);
    EXPECT_TRUE(ui.AllAnswered());
    EXPECT_EQ(form->FData->Record(0)->Rho, -10.0f) << "Absolute Rho did not run meanwhile";
    EXPECT_FALSE(form->IsSaved());
    // Once the command ends, the greyed items are enabled again.
    EXPECT_TRUE(Enabled(*form, "Ouvrir1"));
    EXPECT_TRUE(Enabled(*form, "AbsoluteRhoValue1"));
}

TEST_F(MainFrmProcessing, AFileDroppedJustBeforeALongCommandIsNotOpenedUnderIt)
{
    auto form = WithFile();
    TKytral* shown = form->FData.get();
    auto other = SurveyBuilder().Electrodes(6, 5.0f).Levels(1).Build();
    const QString file = m_dir.filePath(QStringLiteral("other.bin"));
    other->SaveToFile(file);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &enter);
    // Enter and drop must both be accepted, so the window has really taken the drop before the
    // long operation starts.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &drop);
    ASSERT_TRUE(drop.isAccepted());

    // Were the drop's command to run, its open-or-add question would come up.
    bool asked = false;
    QTimer closer;
    // Closes any modal dialog that comes up and notes it. A deferred open's open-or-add question
    // is then caught instead of blocking the test.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            asked = true;
            modal->close();
        }
    });
    closer.start(10);
    {
        // The open the drop asked for comes due while the command pumps events.
        TMainFrm::TLongOperation command(*form);
        QCoreApplication::processEvents();
        EXPECT_EQ(form->FData.get(), shown);
    }
    // After the scope ends, another round of events still must not open the file or ask.
    QCoreApplication::processEvents();
    EXPECT_EQ(form->FData.get(), shown);
    EXPECT_FALSE(asked);
}

TEST_F(MainFrmProcessing, ColeColeShowsTheBusyPanelWithoutCancel)
{
    auto form = WithFile(true);
    ASSERT_TRUE(Enabled(*form, "ComputeColeColeparameters1"));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    bool panelShown = false;
    QString label;
    bool cancelShown = true;
    // The fit asks about the recordings once it has a first result.
    ui.onMessage = [&](const MessageRequest& request) {
        // Only the recordings question is of interest; by then the fit has produced a first result
        // and the panel should be up.
        if (!request.text.contains(QStringLiteral("receiver recording files")))
            return;
        panelShown = form->DownloadGB->isVisible();
        label = form->Label1->text();
        // isVisibleTo is measured against DownloadGB, so it reports Cancel's own state even while
        // the panel itself is hidden.
        cancelShown = form->StopDownload->isVisibleTo(form->DownloadGB);
    };
    ui.Expect(QStringLiteral("Compute Cole-Cole parameters"), IdYes);
    ui.Expect(QStringLiteral("receiver recording files"), IdNo);

    form->Command(QStringLiteral("ComputeColeColeparameters1"))->trigger();

    EXPECT_TRUE(ui.AllAnswered());
    EXPECT_TRUE(panelShown);
    EXPECT_EQ(label, QStringLiteral("Please wait during processing ..."));
    // During the fit the panel is shown with Cancel hidden. Afterwards the panel is hidden, and
    // its label and Cancel are back to the download defaults.
    EXPECT_FALSE(cancelShown);
    EXPECT_FALSE(form->DownloadGB->isVisible());
    EXPECT_EQ(form->Label1->text(), QStringLiteral("Please wait during data download ..."));
    EXPECT_TRUE(form->StopDownload->isVisibleTo(form->DownloadGB));
    EXPECT_FALSE(form->IsSaved());
}

TEST_F(MainFrmProcessing, InsertTopographyLeavesTheDownloadPanelAsADownloadNeedsIt)
{
    auto form = WithFile();
    ASSERT_TRUE(Enabled(*form, "Inserttopograhy1"));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    bool editorShown = false;
    bool panelWhileEditing = true;
    // The busy panel pumps timers before the editor is up: wait for it.
    QTimer waitForEditor;
    waitForEditor.setInterval(10);
    // Polls every 10 ms until the topography editor is the active modal. It then records whether
    // the busy panel is visible and accepts the editor with BitBtn1.
    QObject::connect(&waitForEditor, &QTimer::timeout, [&] {
        auto* editor = qobject_cast<TTopographyFrm*>(QApplication::activeModalWidget());
        if (!editor)
            return;
        waitForEditor.stop();
        editorShown = true;
        panelWhileEditing = form->DownloadGB->isVisible();
        editor->BitBtn1->click();
    });
    waitForEditor.start();

    form->Command(QStringLiteral("Inserttopograhy1"))->trigger();

    EXPECT_TRUE(editorShown);
    // The panel must be hidden while the editor is up, and it must be reset to its download state
    // once the command ends.
    EXPECT_FALSE(panelWhileEditing);
    EXPECT_FALSE(form->DownloadGB->isVisible());
    EXPECT_EQ(form->Label1->text(), QStringLiteral("Please wait during data download ..."));
    EXPECT_TRUE(form->ProgressBarLbl->text().isEmpty());
    EXPECT_TRUE(form->StopDownload->isVisibleTo(form->DownloadGB));
    EXPECT_TRUE(form->ProgressBar1->isVisible());
    EXPECT_FALSE(form->IsSaved());
}

// SIGTERM while the topography editor reads a GPS track ends the program at
// once: the read stops, no "Insert GPS data" dialog comes up, the unsaved
// data go to the autosave copy and the window closes.
TEST_F(MainFrmProcessing, ATerminationRequestDuringTheEditorsGpsReadEndsTheProgram)
{
    auto form = WithFile();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // After the start, which finds no copy and calls the data saved.
    QCoreApplication::processEvents();
    form->SetSaved(false);
    // The callback runs on a termination request and closes the window without the unsaved-data
    // question.
    TerminationRequests termination([&] { form->CloseWithoutAsking(); });
    // Read for well over one pump of the busy scope.
    const QString track = m_dir.filePath(QStringLiteral("track.gpx"));
    WriteGpxTrack(track, 8'000'000);
    bool readAsked = false;
    QElapsedTimer sinceSignal;
    QStringList otherDialogs;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* editor = qobject_cast<TTopographyFrm*>(modal);
        // Any modal dialog other than the editor is noted and closed, so a stray dialog such as
        // "Insert GPS data" fails the test instead of blocking it.
        if (modal && !editor) {
            otherDialogs.append(modal->windowTitle());
            modal->close();
        } else if (editor && !readAsked) {
            readAsked = true;
            ui.ExpectOpen(QStringList{track});
            // A zero-delay single shot clicks InsertGPSData after this tick returns rather than
            // inside it. The open dialog is scripted to return the track.
            QTimer::singleShot(0, editor->InsertGPSData, &QPushButton::click);
        } else if (editor && editor->ProgressBar1->value() > 0 && !sinceSignal.isValid()) {
            sinceSignal.start();
            ::raise(SIGTERM);
        }
    });
    watch.start();

    form->Command(QStringLiteral("Inserttopograhy1"))->trigger();
    const QDeadlineTimer deadline(5000);
    // Waits up to 5 s for the window to close, pumping events 10 ms at a time.
    while (form->isVisible() && !deadline.hasExpired())
        QTest::qWait(10);

    ASSERT_TRUE(sinceSignal.isValid());
    EXPECT_FALSE(form->isVisible());
    // The window must close within 1 s of the signal, well before a read this large would finish.
    EXPECT_LT(sinceSignal.elapsed(), 1000);
    EXPECT_TRUE(otherDialogs.isEmpty()) << otherDialogs.join(u',').toStdString();
    EXPECT_TRUE(ui.AllAnswered());
    const QFileInfo copy(QDir(m_dir.filePath(QStringLiteral("autosave"))).filePath(TAutosaveFile::kFileName));
    // A copy larger than the header alone shows that the records were written to the autosave
    // file.
    EXPECT_GT(copy.size(), TKytral::kHeaderSize);
}

}  // namespace
