/*
 * Tests TMainSession's tracking of saved state, its autosave ticks that write a copy of the data
 * into a folder kept private to the user, and its offer to recover copies left by sessions that
 * ended. It also covers per-instance copy names guarded by locks, the question asked on close, and
 * opening a file named on the command line. The fixture gives each test a fresh temporary folder,
 * a BusyState and a built data set, which Tick writes as the autosave copy. ScriptedInteraction is
 * told beforehand which messages to expect and how to answer them; each test then checks
 * AllAnswered and what was Shown.
 */
#include "mainwindow/MainSession.h"
#include "platform/Busy.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SurveyBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Leaves a copy as a session that ended without saving would.
void LeaveCopy(const QString& folder)
{
    // The folder is made here because the copy is left before any session has created it.
    QDir().mkpath(folder);
    // kFileName is the name the first instance in a folder takes, so a later session treats this
    // file as its own earlier copy.
    QFile file(QDir(folder).filePath(TAutosaveFile::kFileName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The content is not a data file; tests compare against it to see whether a tick rewrote the
    // copy.
    file.write("copy of an earlier session");
}

}  // namespace

class MainSessionTest : public ::testing::Test {
protected:
    // Lies inside m_dir, so each test starts without the folder and it goes away with the test.
    QString Folder() const { return m_dir.filePath(QStringLiteral("autosave")); }
    QString CopyPath() const { return QDir(Folder()).filePath(TAutosaveFile::kFileName); }
    bool CopyPresent() const { return QFileInfo::exists(CopyPath()); }

    // The timer's tick with the data set written as the window writes it.
    bool Tick(TMainSession& session, bool withData = true)
    {
        // AutosaveTick returns whether it wrote a copy; the writer receives the target path and
        // saves the fixture's data set there.
        return session.AutosaveTick(withData, busy, [this](const QString& path) { data->SaveToFile(path); });
    }

    QTemporaryDir m_dir;
    BusyState busy;
    std::unique_ptr<TKytral> data = SurveyBuilder().Electrodes(12, 5.0f).Levels(3).Build();
};

TEST_F(MainSessionTest, SavedStateFollowsChangesTicksAndSaves)
{
    // The steps run in order on one session, each checking saved state, autosaved state and
    // whether the copy exists after its action. Together they show that a tick writes only when
    // the data are unsaved, present, not yet autosaved and no command is busy, that
    // SetSaved(false) clears AutoSaved, and that SetSaved(true) deletes the copy.
    TMainSession session(Folder());
    struct Step {
        const char* what;
        std::function<void()> act;
        bool saved, autoSaved, copy;
    } steps[] = {
        {"fresh", [] {}, true, true, false},
        {"tick with nothing unsaved writes nothing", [&] { EXPECT_FALSE(Tick(session)); }, true, true, false},
        {"change", [&] { session.SetSaved(false); }, false, false, false},
        {"tick without data writes nothing", [&] { EXPECT_FALSE(Tick(session, false)); }, false, false, false},
        {"change + tick", [&] { EXPECT_TRUE(Tick(session)); }, false, true, true},
        {"a second tick writes nothing new", [&] { EXPECT_FALSE(Tick(session)); }, false, true, true},
        {"change + tick + change", [&] { session.SetSaved(false); }, false, false, true},
        {"tick while busy skips",
         [&] {
             // The guard marks the state busy only for this lambda's scope, so the following step
             // ticks with the state idle.
             BusyGuard longCommand(busy);
             EXPECT_FALSE(Tick(session));
         },
         false, false, true},
        {"tick once idle again", [&] { EXPECT_TRUE(Tick(session)); }, false, true, true},
        {"then save", [&] { session.SetSaved(true); }, true, true, false},
    };
    // No reset between steps: every step depends on the state left by the ones before it.
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(session.IsSaved(), step.saved) << step.what;
        EXPECT_EQ(session.AutoSaved(), step.autoSaved) << step.what;
        EXPECT_EQ(CopyPresent(), step.copy) << step.what;
    }
}

TEST_F(MainSessionTest, TheCopyIsAWholeDataFileInAFolderOfTheUserAlone)
{
    TMainSession session(Folder());
    session.SetSaved(false);
    ASSERT_TRUE(Tick(session));
    TKytral reread;
    QFile file(CopyPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Parsing the raw bytes back into a full data set shows the copy is a whole data file, not a
    // fragment.
    reread.FStream.Assign(file.readAll());
    reread.FStream.Rewind();
    reread.LoadFromStream();
    EXPECT_EQ(reread.RecordCount(), data->RecordCount());
    // Every group and other bit; the folder must have none of them, yet must stay writable by its
    // owner.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(Folder()).permissions() & others, QFileDevice::Permissions());
    EXPECT_TRUE(QFileInfo(Folder()).permissions().testFlag(QFileDevice::WriteOwner));
}

TEST_F(MainSessionTest, AFailedWriteIsTriedAgainAtTheNextTick)
{
    TMainSession session(Folder());
    session.SetSaved(false);
    // The writer's exception passes out of AutosaveTick unchanged, and AutoSaved stays false, so
    // the next tick writes again.
    EXPECT_THROW(session.AutosaveTick(true, busy, [](const QString&) { throw std::runtime_error("disk full"); }),
                 std::runtime_error);
    EXPECT_FALSE(session.AutoSaved());
    EXPECT_TRUE(Tick(session));
}

TEST_F(MainSessionTest, StartUpWithAndWithoutAnEarlierCopy)
{
    struct Case {
        const char* what;
        bool copyLeft;
        int answer;  // 0: no question expected
        bool saved, copyAfter;
        int loads;
    } cases[] = {
        {"no copy: nothing asked", false, 0, true, false, 0},
        {"copy, answered Yes: loaded, kept", true, IdYes, false, true, 1},
        {"copy, answered No: deleted", true, IdNo, true, false, 0},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("autosave"));
        if (c.copyLeft)
            LeaveCopy(folder);
        // A copy left in the folder makes the new session start unsaved; without one it starts
        // saved.
        TMainSession session(folder);
        EXPECT_EQ(session.IsSaved(), !c.copyLeft) << c.what << ": at construction";

        ScriptedInteraction ui;
        if (c.answer)
            ui.Expect(SessionText::RecoverQuestion, c.answer);
        // Stand for the window's record of the last file and the file name it shows, so the test
        // can see what recovery does to each.
        QString lastFile = QStringLiteral("/data/line7.bin");
        QString fileShown = QStringLiteral("/data/line7.bin");
        int loads = 0;
        TRecoveryActions actions;
        // Opens the file as the window does: as the last file, saved, then
        // transformed into unsaved data.
        actions.loadFile = [&](const QString& name) {
            ++loads;
            EXPECT_EQ(name, session.Autosave().Path());
            lastFile = name;
            fileShown = name;
            // Although this marks the data saved while OfferRecovery is loading, the Yes case
            // still finds the copy afterwards, so a save during the load does not delete it.
            session.SetSaved(true);
            session.SetSaved(false);
        };
        actions.forgetFileName = [&] { fileShown.clear(); };
        // loadFile overwrites lastFile, yet the check below expects the earlier name back, so
        // OfferRecovery restores it through this pointer after loading.
        actions.lastFile = &lastFile;
        session.OfferRecovery(ui, actions);

        EXPECT_TRUE(ui.AllAnswered()) << c.what;
        EXPECT_EQ(loads, c.loads) << c.what;
        EXPECT_EQ(session.IsSaved(), c.saved) << c.what;
        EXPECT_EQ(QFileInfo::exists(QDir(folder).filePath(TAutosaveFile::kFileName)), c.copyAfter) << c.what;
        EXPECT_EQ(lastFile, QStringLiteral("/data/line7.bin")) << c.what << ": the copy never becomes the last file";
        if (c.answer == IdYes) {
            EXPECT_EQ(fileShown, QString()) << "so Save asks for a name";
            // After a recovery the session counts as not autosaved, so the copy it loaded from is
            // rewritten at the first tick.
            EXPECT_FALSE(session.AutoSaved()) << "the next tick writes the copy afresh";
            ASSERT_EQ(ui.Shown().size(), 1u);
            EXPECT_EQ(ui.Shown()[0].buttons, MessageButtons::YesNo);
            EXPECT_EQ(ui.Shown()[0].caption, ProgramTitle());
        }
    }
}

TEST_F(MainSessionTest, ARecoveredCopyStaysUntilSavedOrAutosavedAgain)
{
    LeaveCopy(Folder());
    TMainSession session(Folder());
    ScriptedInteraction ui;
    ui.Expect(SessionText::RecoverQuestion, IdYes);
    TRecoveryActions actions;
    // Here loadFile leaves the session saved, yet the tick below writes, so OfferRecovery marks
    // the data unsaved after a load whatever loadFile did.
    actions.loadFile = [&](const QString&) { session.SetSaved(true); };
    session.OfferRecovery(ui, actions);
    ASSERT_TRUE(CopyPresent());

    ASSERT_TRUE(Tick(session));
    EXPECT_TRUE(CopyPresent());
    QFile copy(CopyPath());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The tick rewrites the recovered copy at the same path instead of leaving it and writing a
    // new one.
    EXPECT_NE(copy.readAll(), QByteArray("copy of an earlier session")) << "rewritten by the tick";
    copy.close();

    // Only a real save after the recovery deletes the copy.
    session.SetSaved(true);
    EXPECT_FALSE(CopyPresent());
}

TEST_F(MainSessionTest, ARecoveryThatFailsToLoadKeepsTheCopy)
{
    LeaveCopy(Folder());
    TMainSession session(Folder());
    ScriptedInteraction ui;
    ui.Expect(SessionText::RecoverQuestion, IdYes);
    TRecoveryActions actions;
    actions.loadFile = [&](const QString&) {
        session.SetSaved(true);
        // The failure comes after SetSaved(true); the exception passes out of OfferRecovery and
        // the copy is kept.
        throw std::runtime_error("Unvalid file");
    };
    EXPECT_THROW(session.OfferRecovery(ui, actions), std::runtime_error);
    EXPECT_TRUE(CopyPresent());
    // Once the failed load is over, a save deletes the copy as usual.
    session.SetSaved(true);
    EXPECT_FALSE(CopyPresent()) << "once the loading is over, saving deletes the copy again";
}

TEST_F(MainSessionTest, ASecondInstanceKeepsACopyOfItsOwnAndLeavesTheFirstOnesAlone)
{
    LeaveCopy(Folder());
    // The first instance takes the name of the copy left behind, so it starts unsaved.
    auto first = std::make_unique<TMainSession>(Folder());
    EXPECT_TRUE(first->Autosave().Owned());
    EXPECT_FALSE(first->IsSaved());

    // The second instance gets another name in the same folder and starts saved, since the left
    // copy belongs to the first.
    TMainSession second(Folder());
    ASSERT_TRUE(second.Autosave().Owned()) << second.Autosave().Problem().toStdString();
    EXPECT_EQ(QFileInfo(second.Autosave().Path()).dir(), QDir(Folder()));
    EXPECT_NE(second.Autosave().Path(), CopyPath());
    EXPECT_TRUE(second.IsSaved()) << "the first copy is not the second one's";
    // With no expectations set, any message shown would leave AllAnswered false.
    ScriptedInteraction ui;  // no question, nothing to tell
    TRecoveryActions actions;
    actions.loadFile = [](const QString&) { ADD_FAILURE() << "the second instance loaded the first one's copy"; };
    second.OfferRecovery(ui, actions);
    // An owned folder means there is no problem to report, so the status callback must not run.
    second.TellAutosaveProblem(ui, [](const QString&) { ADD_FAILURE() << "told of a problem"; });
    second.SetSaved(false);
    EXPECT_TRUE(Tick(second)) << "the second instance protects its data too";
    EXPECT_TRUE(QFileInfo::exists(second.Autosave().Path()));
    second.SetSaved(true);
    EXPECT_FALSE(QFileInfo::exists(second.Autosave().Path()));
    EXPECT_TRUE(CopyPresent()) << "the first one's copy stays";

    // Once the first one has gone, its copy is offered at the next start.
    first.reset();
    TMainSession third(Folder());
    EXPECT_EQ(third.Autosave().Path(), CopyPath());
    EXPECT_FALSE(third.IsSaved());
}

TEST_F(MainSessionTest, AFolderThatCannotBeKeptPrivateIsToldOnce)
{
    const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString linked = m_dir.filePath(QStringLiteral("linked"));
    // Creates a symbolic link to a real folder; a session given the link must refuse it.
    ASSERT_TRUE(QFile::link(elsewhere, linked));
    const QString foreign = m_dir.filePath(QStringLiteral("foreign"));
    ASSERT_TRUE(QDir().mkpath(foreign));
    // Only root can give a folder away; elsewhere that case is left out.
    const bool canGiveAway = ::geteuid() == 0 && ::chown(QFile::encodeName(foreign).constData(), 65534, 65534) == 0;
    struct Case {
        const char* what;
        QString folder;
        const char* reason;
    };
    // Only the symlink case runs everywhere; the foreign-owner case is added only when the
    // ownership change succeeded.
    std::vector<Case> cases{{"a symlink", linked, "not a folder of its own"}};
    if (canGiveAway)
        cases.push_back({"another user's folder", foreign, "owned by another user"});
    for (const Case& c : cases) {
        TMainSession session(c.folder);
        EXPECT_FALSE(session.Autosave().Owned()) << c.what;
        EXPECT_TRUE(session.Autosave().Problem().contains(QLatin1String(c.reason)))
            << c.what << ": " << session.Autosave().Problem().toStdString();
        ScriptedInteraction ui;
        // No answer is given: the message is only shown.
        ui.Expect(SessionText::AutosaveOffMessage);
        QStringList status;
        // Called twice, yet one message and one status text are expected, so the problem is told
        // only once per session.
        for (int i = 0; i < 2; ++i)
            session.TellAutosaveProblem(ui, [&](const QString& text) { status.append(text); });
        EXPECT_EQ(status, QStringList{SessionText::AutosaveOff}) << c.what;
        EXPECT_TRUE(ui.AllAnswered()) << c.what;
        session.SetSaved(false);
        // A session without an owned folder never writes a copy, even with unsaved data.
        EXPECT_FALSE(Tick(session)) << c.what;
        EXPECT_TRUE(QDir(elsewhere).isEmpty()) << c.what << ": nothing written through the link";
    }
}

TEST_F(MainSessionTest, EveryCopyNameHeldIsToldToo)
{
    std::vector<std::unique_ptr<TMainSession>> running;
    // Each of kMaxCopies sessions in the same folder must get a copy name of its own.
    for (int i = 0; i < TAutosaveFile::kMaxCopies; ++i) {
        running.push_back(std::make_unique<TMainSession>(Folder()));
        EXPECT_TRUE(running.back()->Autosave().Owned()) << i;
    }
    // Locks are per process: a lock of this process held by another object
    // counts as held by a running instance.
    TMainSession oneTooMany(Folder());
    EXPECT_FALSE(oneTooMany.Autosave().Owned());
    EXPECT_TRUE(oneTooMany.Autosave().Problem().contains(QStringLiteral("running instances")))
        << oneTooMany.Autosave().Problem().toStdString();
}

TEST_F(MainSessionTest, CloseQuestion)
{
    struct Case {
        const char* what;
        bool unsaved;
        bool busy;
        int answer;  // 0: no question expected
        TMainSession::CloseAnswer expected;
        bool copyAfter;
    } cases[] = {
        {"saved: closes without a question", false, false, 0, TMainSession::CloseAnswer::Close, false},
        {"unsaved + No: save first", true, false, IdNo, TMainSession::CloseAnswer::SaveFirst, true},
        {"unsaved + Yes: the copy goes", true, false, IdYes, TMainSession::CloseAnswer::Close, false},
        {"busy: refused without a question", true, true, 0, TMainSession::CloseAnswer::Refused, true},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        TMainSession session(dir.filePath(QStringLiteral("autosave")));
        BusyState state;
        bool cancelHeard = false;
        // QueryClose tells a running command to stop through this listener on the busy state.
        state.SetCancelListener([&] { cancelHeard = true; });
        if (c.unsaved) {
            session.SetSaved(false);
            // The unsaved cases write a copy first, so the copy check can show whether closing
            // deletes it.
            ASSERT_TRUE(session.AutosaveTick(true, state, [this](const QString& path) { data->SaveToFile(path); }));
        }
        ScriptedInteraction ui;
        if (c.answer)
            ui.Expect(SessionText::QuitQuestion, c.answer);
        // The guard stays alive across QueryClose, so the state is busy when the question would be
        // asked.
        std::unique_ptr<BusyGuard> longCommand = c.busy ? std::make_unique<BusyGuard>(state) : nullptr;
        // A saved session closes without a question; unsaved with No answers SaveFirst and keeps
        // the copy; unsaved with Yes answers Close and deletes it; busy answers Refused without
        // asking and keeps the copy.
        EXPECT_EQ(session.QueryClose(ui, state), c.expected) << c.what;
        EXPECT_EQ(cancelHeard, c.busy) << c.what << ": the running command is told to stop";
        EXPECT_TRUE(ui.AllAnswered()) << c.what;
        EXPECT_EQ(QFileInfo::exists(session.Autosave().Path()), c.copyAfter) << c.what;
        if (c.answer) {
            const MessageRequest& asked = ui.Shown().at(0);
            EXPECT_EQ(asked.caption, SessionText::QuitCaption);
            EXPECT_EQ(asked.icon, MessageIcon::Warning);
            EXPECT_EQ(asked.buttons, MessageButtons::YesNo);
            // No is the default button, so dismissing the warning by default keeps the data.
            EXPECT_EQ(asked.defaultButton, IdNo);
        }
    }
}

TEST_F(MainSessionTest, EveryCopyLeftByInstancesThatEndedIsOffered)
{
    struct Case {
        const char* what;
        std::vector<int> answers;  // to the questions, in order
        std::vector<bool> left;    // tmp.bin, tmp-2.bin afterwards
        int loads;
    } cases[] = {
        {"No, No: both go", {IdNo, IdNo}, {false, false}, 0},
        {"No, Yes: the second becomes this one's copy", {IdNo, IdYes}, {true, false}, 1},
        {"Yes: the offer ends, the second stays for the next start", {IdYes}, {true, true}, 1},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("autosave"));
        std::unique_ptr<TKytral> second = SurveyBuilder().Electrodes(8, 5.0f).Levels(2).Build();
        {
            // Two windows with unsaved data, ended by the system.
            TMainSession one(folder), two(folder);
            for (const std::pair<TMainSession*, TKytral*>& window :
                 {std::pair{&one, data.get()}, std::pair{&two, second.get()}}) {
                TKytral* set = window.second;
                window.first->SetSaved(false);
                // KeepForNextStart returns an empty string when the copy was written.
                ASSERT_EQ(window.first->KeepForNextStart(true, [set](const QString& path) { set->SaveToFile(path); }),
                          QString());
            }
        }
        const QString copies[] = {QDir(folder).filePath(TAutosaveFile::CopyName(1)),
                                  QDir(folder).filePath(TAutosaveFile::CopyName(2))};
        ASSERT_TRUE(QFileInfo::exists(copies[1])) << c.what;

        // The new session takes copy 1's name and offers the copies one question at a time, in
        // name order; the offer ends at the first Yes.
        TMainSession next(folder);
        ScriptedInteraction ui;
        for (int answer : c.answers)
            ui.Expect(SessionText::RecoverQuestion, answer);
        int loads = 0;
        int recordsLoaded = 0;
        TRecoveryActions actions;
        actions.loadFile = [&](const QString& name) {
            ++loads;
            // Even when the second copy is accepted it is loaded through the path of copy 1, which
            // is why in the No, Yes case only copy 1's name remains.
            EXPECT_EQ(name, next.Autosave().Path()) << c.what << ": always through this instance's own copy";
            TKytral loaded;
            ASSERT_TRUE(loaded.FStream.LoadFromFile(name, TKytral::kMaxFileBytes));
            loaded.LoadFromStream();
            recordsLoaded = loaded.RecordCount();
        };
        next.OfferRecovery(ui, actions);
        EXPECT_TRUE(ui.AllAnswered()) << c.what;
        ASSERT_EQ(ui.Shown().size(), c.answers.size()) << c.what;
        const int counts[] = {data->RecordCount(), second->RecordCount()};
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            // Each question names the record count of the copy it offers, so the two data sets, of
            // different sizes, can be told apart.
            EXPECT_TRUE(ui.Shown()[i].text.contains(QStringLiteral(", %1 records.").arg(counts[i])))
                << c.what << ": " << ui.Shown()[i].text.toStdString();
        }
        EXPECT_EQ(loads, c.loads) << c.what;
        if (loads)
            EXPECT_EQ(recordsLoaded, counts[c.answers.size() - 1]) << c.what;
        // The session counts as unsaved only when a copy was loaded.
        EXPECT_EQ(next.IsSaved(), loads == 0) << c.what;
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(QFileInfo::exists(copies[i]), c.left[i]) << c.what << ": copy " << i + 1;
    }
}

TEST_F(MainSessionTest, AQuestionClosedBecauseTheProgramMustEndIsNoAnswer)
{
    LeaveCopy(Folder());
    TMainSession session(Folder());
    // The system's request arrives while the question is open, and closing
    // the box gives "No".
    struct EndingMeanwhile : ScriptedInteraction {
        TMainSession* session = nullptr;
        // Requests the end before the scripted answer is returned, as if the system's request came
        // while the box was open.
        int Message(const MessageRequest& request) override
        {
            session->RequestEnd();
            return ScriptedInteraction::Message(request);
        }
    } ui;
    ui.session = &session;
    ui.Expect(SessionText::RecoverQuestion, IdNo);
    TRecoveryActions actions;
    actions.loadFile = [](const QString&) { ADD_FAILURE() << "loaded"; };
    session.OfferRecovery(ui, actions);
    // A No given after the end was requested does not delete the copy.
    EXPECT_TRUE(CopyPresent());
    // With false and an empty writer nothing is written; the empty result and the surviving copy
    // show the left copy is kept for the next start.
    EXPECT_TRUE(session.KeepForNextStart(false, {}).isEmpty());
    EXPECT_TRUE(CopyPresent());
}

TEST_F(MainSessionTest, ACommandLineFileThatCannotBeOpenedIsToldWhy)
{
    const QString file = m_dir.filePath(QStringLiteral("line 3.bin"));
    data->SaveToFile(file);
    const QString pipe = m_dir.filePath(QStringLiteral("pipe"));
    // A named pipe is a path that exists but is not a regular file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    struct Case {
        const char* what;
        QStringList arguments;
        QStringList loaded;
        const char* told;
    } cases[] = {
        {"none", {}, {}, nullptr},
        {"a data file", {file}, {file}, nullptr},
        {"a missing path", {file + QStringLiteral(".gone")}, {}, "there is no such file"},
        {"a named pipe", {pipe}, {}, "not a regular file"},
        {"a folder", {m_dir.path()}, {}, "not a regular file"},
    };
    for (const Case& c : cases) {
        ScriptedInteraction ui;
        if (c.told)
            ui.Expect(QLatin1String(c.told));
        QStringList loaded;
        // The loader is called only for an existing regular file; any other argument gets one
        // message naming why, and nothing is loaded.
        TMainSession::OpenCommandLineFile(c.arguments, ui, [&](const QString& name) { loaded.append(name); });
        EXPECT_EQ(loaded, c.loaded) << c.what;
        EXPECT_TRUE(ui.AllAnswered()) << c.what;
        if (c.told)
            EXPECT_TRUE(ui.Shown().at(0).text.contains(QDir::toNativeSeparators(c.arguments.join(' ')))) << c.what;
    }
}
