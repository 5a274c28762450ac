/*
 * Exercises the main window as a whole. The areas covered are the command tree built from the
 * MainCommands table, binding and enabling handlers, and start-up with a command-line file and the
 * autosave copy. They also include the periodic autosave tick, long operations, closing, stored
 * settings, the update check, help and tool launching, and termination requests. WatchedMainFrm
 * records every LoadFile call, so the tests can compare what start-up opened. Each test gets a
 * temporary folder for the settings file and autosave copy, a ScriptedInteraction whose
 * expectations must be queued before the action that prompts, and recording launcher and fetcher
 * objects.
 */
#include "mainwindow/forms/TMainFrm.h"

#include "tests/mainwindow/forms/MainFrmSetup.h"

#include "mainwindow/MainSettings.h"
#include "mainwindow/UpdateCheck.h"
#include "platform/SettingsStore.h"
#include "platform/TerminationRequests.h"
#include "platform/forms/QtInteraction.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RecordingHttpFetcher.h"
#include "tests/support/RecordingProcessLauncher.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SurveyBuilder.h"

#include <QActionGroup>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// A main window that notes the files it is asked to open.
class WatchedMainFrm : public TMainFrm {
public:
    using TMainFrm::TMainFrm;
    void LoadFile(const QString& name, bool noDialog) override
    {
        // Every open in these tests must come without a file dialog; the name is recorded before
        // the real load runs.
        EXPECT_TRUE(noDialog);
        loaded.append(name);
        TMainFrm::LoadFile(name, noDialog);
    }
    QStringList loaded;
};

// What a bound handler saw.
struct Calls {
    std::vector<QObject*> senders;
    void Bind(TMainFrm& form, const char* handler)
    {
        // The recording lambda is bound under the handler's name, so the test sees which QObject
        // each call came from.
        form.BindHandler(QString::fromLatin1(handler), [this](QObject* sender) { senders.push_back(sender); });
    }
};

QString Text(const char* latin1)
{
    return QString::fromLatin1(latin1);
}

// The entries of a menu or of the tool bar as the table lists them: object
// names, "-" for a menu separator.
QStringList TableEntries(const QString& parent)
{
    QStringList entries;
    for (const TCommandSpec& c : MainCommands()) {
        if (c.Parent() != parent)
            continue;
        // Unnamed separators become "-", and named ones keep their name, in the same form
        // ShownEntries gives.
        entries.append(c.kind == CommandKind::Separator && c.Name().isEmpty() ? QStringLiteral("-") : c.Name());
    }
    return entries;
}

// This mirrors TableEntries for what Qt actually holds. When a tool bar is given, a non-separator
// action counts only if it has a QToolButton widget, and the entry is that widget's object name
// rather than the action's.
QStringList ShownEntries(const QList<QAction*>& actions, const QToolBar* bar = nullptr)
{
    QStringList entries;
    for (QAction* a : actions) {
        if (a->isSeparator()) {
            entries.append(a->objectName().isEmpty() ? QStringLiteral("-") : a->objectName());
            continue;
        }
        QWidget* widget = bar ? bar->widgetForAction(a) : nullptr;
        if (bar && !qobject_cast<QToolButton*>(widget))
            continue;  // the label of the instrument family
        entries.append(widget ? widget->objectName() : a->objectName());
    }
    return entries;
}

}  // namespace

class MainFrmTest : public ::testing::Test {
protected:
    QString SettingsFile() const { return m_dir.filePath(QStringLiteral("Kytral.ini")); }
    QString AutosaveFolder() const { return m_dir.filePath(QStringLiteral("autosave")); }
    // The copy sits under the fixed file name inside the autosave folder of the test's temporary
    // directory.
    QString CopyPath() const { return QDir(AutosaveFolder()).filePath(TAutosaveFile::kFileName); }

    std::unique_ptr<WatchedMainFrm> Make(QStringList arguments = {},
                                         const QString& programFolder = QStringLiteral("/opt/vorlex"))
    {
        // The launcher and fetcher are passed in, so any page, program or download the window asks
        // for is only recorded.
        TMainFrmSetup setup = TestMainFrmSetup(m_dir, ui, &launcher, &fetcher);
        setup.arguments = std::move(arguments);
        // The default program folder is where the tool commands later open their folder dialog.
        setup.programFolder = programFolder;
        return std::make_unique<WatchedMainFrm>(setup);
    }

    // Shows the window; its start (command line, recovery) runs right after.
    static void Show(TMainFrm& form)
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QCoreApplication::processEvents();
    }

    // A data file of a small survey.
    static void WriteDataFile(const QString& path)
    {
        // The small survey is saved as a real file, so start-up can load it like any other.
        SurveyBuilder().Electrodes(12, 5.0f).Levels(3).Build()->SaveToFile(path);
    }

    void LeaveCopy() const
    {
        // The folder may not exist yet; the data is written at the copy's path, as an earlier
        // session that ended unsaved would leave it.
        QDir().mkpath(AutosaveFolder());
        WriteDataFile(CopyPath());
    }

    QTemporaryDir m_dir;
    ScriptedInteraction ui;
    // Nothing leaves the test: no program, page or network is reached.
    RecordingProcessLauncher launcher;
    RecordingHttpFetcher fetcher;
};

TEST_F(MainFrmTest, TheCommandTreeFollowsTheTable)
{
    auto form = Make();
    for (const TCommandSpec& c : MainCommands()) {
        const QString name = c.Name();
        // Any start other than On counts as off.
        const bool off = c.start != CommandStart::On;
        switch (c.kind) {
        case CommandKind::Menu: {
            auto* menu = form->findChild<QMenu*>(name);
            ASSERT_NE(menu, nullptr) << c.name;
            EXPECT_EQ(menu->title(), c.Caption()) << c.name;
            // Hints are only compared when the table gives one.
            if (!c.Hint().isEmpty()) {
                EXPECT_EQ(menu->menuAction()->toolTip(), c.Hint()) << c.name;
            }
            // The menu's own entries, separators included, must appear in the order of the table.
            EXPECT_EQ(ShownEntries(menu->actions()), TableEntries(name)) << c.name;
            EXPECT_EQ(menu->menuAction()->isEnabled(), !off) << c.name;
            break;
        }
        case CommandKind::Item: {
            auto* action = form->findChild<QAction*>(name);
            ASSERT_NE(action, nullptr) << c.name;
            EXPECT_EQ(action->text(), c.Caption()) << c.name;
            // An empty shortcut text gives an empty key sequence, so items without a shortcut must
            // have none.
            EXPECT_EQ(action->shortcut(), QKeySequence(Text(c.shortcut))) << c.name;
            if (!c.Hint().isEmpty()) {
                EXPECT_EQ(action->toolTip(), c.Hint()) << c.name;
            }
            EXPECT_EQ(TMainFrm::CommandTag(action), c.tag) << c.name;
            EXPECT_EQ(action->isCheckable(), c.checkable) << c.name;
            if (c.group != 0) {
                ASSERT_NE(action->actionGroup(), nullptr) << c.name;
                EXPECT_TRUE(action->actionGroup()->isExclusive());
                // Every member of the item's exclusive group must carry the same group number in
                // the table.
                for (QAction* other : action->actionGroup()->actions())
                    EXPECT_EQ(FindCommand(other->objectName())->group, c.group) << c.name;
            }
            // An item with no handler name counts as runnable; otherwise it needs a bound handler,
            // and it is enabled only when it is both on and runnable.
            const bool runs = c.handler[0] == '\0' || form->HandlerBound(c.HandlerName());
            EXPECT_EQ(action->isEnabled(), !off && runs) << c.name;
            break;
        }
        case CommandKind::ToolButton: {
            auto* button = form->findChild<QToolButton*>(name);
            ASSERT_NE(button, nullptr) << c.name;
            EXPECT_EQ(button->text(), c.Caption()) << c.name;
            EXPECT_EQ(button->toolTip(), c.Hint()) << c.name;
            EXPECT_FALSE(button->icon().isNull()) << c.name;
            // Only the off state is checked for buttons; an On button's enabled state is not
            // asserted here.
            if (off) {
                EXPECT_FALSE(button->isEnabled()) << c.name;
            }
            break;
        }
        case CommandKind::Separator:
            // Unnamed separators cannot be looked up, so only named ones are checked.
            if (!name.isEmpty()) {
                EXPECT_TRUE(form->Command(name)->isSeparator()) << c.name;
            }
            break;
        }
    }
    // The top level of the menu bar and the tool bar must also match the table, with the family
    // label skipped by ShownEntries.
    EXPECT_EQ(ShownEntries(form->menuBar()->actions()), TableEntries(Text(CommandRoot::MainMenu)));
    EXPECT_EQ(ShownEntries(form->ToolBar1->actions(), form->ToolBar1), TableEntries(Text(CommandRoot::ToolBar)));
    EXPECT_EQ(form->PopupMenu1, form->findChild<QMenu*>(Text(CommandRoot::GridPopup)));
    EXPECT_EQ(form->PopupMenuColumn, form->findChild<QMenu*>(Text(CommandRoot::ColumnPopup)));
    // The two buttons that stand for whole sub-menus open them.
    EXPECT_EQ(form->ToolButton(QStringLiteral("ToolButton6"))->menu(), form->Menu(QStringLiteral("Rcuprerdesdonnes1")));
    EXPECT_EQ(form->ToolButton(QStringLiteral("ToolButtonExportAndSave"))->menu(),
              form->Menu(QStringLiteral("ExporterEtEnregistrer")));
}

TEST_F(MainFrmTest, CommandsWithoutAnOperationStayOffAndSayNothing)
{
    auto form = Make();
    // Any command whose operation is not built yet.
    QAction* unbuilt = nullptr;
    // The first command with a handler name but no bound handler is taken; if every handler is
    // bound, the check is skipped.
    for (const TCommandSpec& spec : MainCommands()) {
        if (*spec.handler && form->Command(QString::fromLatin1(spec.name)) &&
            !form->HandlerBound(QString::fromLatin1(spec.handler))) {
            unbuilt = form->Command(QString::fromLatin1(spec.name));
            break;
        }
    }
    if (unbuilt) {
        EXPECT_FALSE(unbuilt->isEnabled());
        // Triggering a disabled action does nothing, so no message may be shown.
        unbuilt->trigger();
        EXPECT_TRUE(ui.Shown().empty());
    }
    form->EnableMenusAfterLoad();
    // A loaded data set turns on only what runs.
    for (const TCommandSpec& spec : MainCommands()) {
        const QString name = QString::fromLatin1(spec.name);
        // Only commands that the load would turn on but that have no bound handler are checked,
        // and those must stay off.
        if (!CommandsEnabledAfterLoad().contains(name) || !*spec.handler || !form->Command(name) ||
            form->HandlerBound(QString::fromLatin1(spec.handler)))
            continue;
        EXPECT_FALSE(form->Command(name)->isEnabled()) << spec.name;
    }
    EXPECT_TRUE(form->Menu(QStringLiteral("Processing1"))->menuAction()->isEnabled());
    EXPECT_TRUE(form->Command(QStringLiteral("Quitter1"))->isEnabled());
    EXPECT_TRUE(form->Command(QStringLiteral("LongSpacing1"))->isEnabled());
}

TEST_F(MainFrmTest, TheBatchCommandsRunUnderTheCommandGuard)
{
    auto form = Make();
    // A missing batch file must come out as a message through the command guard rather than escape
    // the handler.
    ui.Expect(QStringLiteral("Batch file not found: "));
    form->Command(QStringLiteral("FileInUse1"))->trigger();
    EXPECT_TRUE(ui.AllAnswered());
}

TEST_F(MainFrmTest, HandlersFireFromMenusKeysAndButtons)
{
    auto form = Make();
    std::map<std::string, Calls> calls;
    // Each handler is replaced by a recorder, so the calls can be counted without the real
    // operations running.
    for (const char* handler : {"Ouvrir1Click", "Res2dinv1Click", "Graph1Click", "Save1Click", "ToolButton11Click",
                                "Rubriquedaide1Click"})
        calls[handler].Bind(*form, handler);
    QAction* open = form->Command(QStringLiteral("Ouvrir1"));
    ASSERT_TRUE(open->isEnabled());

    open->trigger();
    // ToolButton1 runs the Open item's action, so the recorded sender is the action both times.
    QTest::mouseClick(form->ToolButton(QStringLiteral("ToolButton1")), Qt::LeftButton);
    EXPECT_EQ(calls["Ouvrir1Click"].senders, (std::vector<QObject*>{open, open}))
        << "the button runs the item's command as if the item were chosen";

    // Both items share the Res2dinv1Click handler and are told apart by their tags, 1 and 0.
    form->Command(QStringLiteral("Res3dinv1"))->trigger();
    form->Command(QStringLiteral("Res2dinv1"))->trigger();
    ASSERT_EQ(calls["Res2dinv1Click"].senders.size(), 2u);
    EXPECT_EQ(TMainFrm::CommandTag(calls["Res2dinv1Click"].senders[0]), 1);
    EXPECT_EQ(TMainFrm::CommandTag(calls["Res2dinv1Click"].senders[1]), 0);

    // ToolButton11 has its own handler, and the sender is the button itself.
    QTest::mouseClick(form->ToolButton(QStringLiteral("ToolButton11")), Qt::LeftButton);
    EXPECT_EQ(calls["ToolButton11Click"].senders,
              (std::vector<QObject*>{form->ToolButton(QStringLiteral("ToolButton11"))}));
    EXPECT_TRUE(calls["Rubriquedaide1Click"].senders.empty()) << "the help button has a click of its own";

    // Bound but off until data: neither the item nor its button runs.
    form->Command(QStringLiteral("Graph1"))->trigger();
    // Graph1 and Save1 are bound but off until a data set is loaded, so neither the items nor
    // their buttons run.
    QTest::mouseClick(form->ToolButton(QStringLiteral("ToolButton10")), Qt::LeftButton);
    QTest::mouseClick(form->ToolButton(QStringLiteral("SaveButton")), Qt::LeftButton);
    EXPECT_TRUE(calls["Graph1Click"].senders.empty());
    EXPECT_TRUE(calls["Save1Click"].senders.empty());

    // Shortcuts reach only an active, shown window, and EnableMenusAfterLoad turns on the items
    // that were off.
    Show(*form);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->EnableMenusAfterLoad();
    // The four keys reach Ouvrir1, Graph1, Save1 and Rubriquedaide1 once each, which brings the
    // Open count from two to three.
    QTest::keyClick(form.get(), Qt::Key_F2);
    QTest::keyClick(form.get(), Qt::Key_F5);
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(form.get(), Qt::Key_F1);
    EXPECT_EQ(calls["Ouvrir1Click"].senders.size(), 3u);
    EXPECT_EQ(calls["Graph1Click"].senders, (std::vector<QObject*>{form->Command(QStringLiteral("Graph1"))}));
    EXPECT_EQ(calls["Save1Click"].senders.size(), 1u);
    EXPECT_EQ(calls["Rubriquedaide1Click"].senders.size(), 1u);
    // Once enabled, the save button runs Save1 as well.
    QTest::mouseClick(form->ToolButton(QStringLiteral("SaveButton")), Qt::LeftButton);
    EXPECT_EQ(calls["Save1Click"].senders.size(), 2u);
    EXPECT_TRUE(ui.AllAnswered());
}

TEST_F(MainFrmTest, AnExceptionOfAHandlerIsShownAndGoesNoFurther)
{
    auto form = Make();
    // The thrown FileError must be caught by the command guard and its text shown; a failure would
    // end the test with an escaping exception.
    form->BindHandler(QStringLiteral("Ouvrir1Click"), [](QObject*) { throw FileError(QStringLiteral("Unvalid file")); });
    ui.Expect(QStringLiteral("Unvalid file"));
    form->Command(QStringLiteral("Ouvrir1"))->trigger();
    EXPECT_TRUE(ui.AllAnswered());
}

TEST_F(MainFrmTest, AFirstStartHasTheDefaults)
{
    auto form = Make();
    Show(*form);
    // With no copy in the autosave folder, start-up asks nothing.
    EXPECT_TRUE(ui.Shown().empty()) << "no recovery question without a copy";
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vorlex II"));
    EXPECT_EQ(MainFrm, form.get());
    EXPECT_EQ(form->FPortKind, 99);
    EXPECT_EQ(form->FModemComPort, 3);
    EXPECT_EQ(form->FSeparator, ' ');
    for (const char* checked : {"Usb", "COM32", "Espace1", "LongSpacing1"})
        EXPECT_TRUE(form->Command(Text(checked))->isChecked()) << checked;
    for (const char* unchecked : {"Skylet", "COM12", "COM22", "COM42", "Virgule1", "PointVirgule1", "Tabulation1"})
        EXPECT_FALSE(form->Command(Text(unchecked))->isChecked()) << unchecked;
    EXPECT_TRUE(form->FGeometry.longSpacing);
    int visible = 0;
    for (int flag : form->FColumnVisible)
        visible += flag;
    // Eleven columns of the grid are visible by default.
    EXPECT_EQ(visible, 11);
    EXPECT_TRUE(form->IsSaved());
    EXPECT_TRUE(form->loaded.isEmpty());
    EXPECT_EQ(form->FData, nullptr);
    // The autosave tick runs every 300000 ms, that is, five minutes.
    EXPECT_EQ(form->Timer1->interval(), 300000);
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_FALSE(form->DownloadGB->isVisible());
}

TEST_F(MainFrmTest, StartUpOpensTheCommandLineFileAndOffersTheCopy)
{
    struct Case {
        const char* what;
        QStringList arguments;
        bool copyLeft;
        int answer;
        QStringList loaded;
        bool saved, copyAfter;
        // told holds text that the scripted message must contain when the command-line file is
        // refused; null means no message.
        const char* told = nullptr;  // why the command line's file was not opened
    } cases[] = {
        {"nothing", {}, false, 0, {}, true, false},
        {"a path with a blank", {"<folder>/Line", "3.bin"}, false, 0, {"<file>"}, false, false},
        {"a missing path", {"/data/Line 3/a.bin"}, false, 0, {}, true, false, "there is no such file"},
        {"a folder", {"<folder>"}, false, 0, {}, true, false, "not a regular file"},
        {"a copy, Yes", {}, true, IdYes, {"<copy>"}, false, true},
        {"a copy, No", {}, true, IdNo, {}, true, false},
        {"a missing file and a copy, Yes", {"/data/a.bin"}, true, IdYes, {"<copy>"}, false, true, "no such file"},
        // The copy is offered before the file opens, which would delete it.
        {"a file and a copy, No", {"<file>"}, true, IdNo, {"<file>"}, false, false},
        {"a file and a copy, Yes, then the file", {"<file>"}, true, IdYes, {"<copy>", "<file>"}, false, false},
    };
    // The blank in the name is what the split arguments of the second case have to rebuild.
    const QString file = m_dir.filePath(QStringLiteral("Line 3.bin"));
    WriteDataFile(file);
    for (const Case& c : cases) {
        if (c.copyLeft)
            LeaveCopy();
        // A zero answer means no recovery question is expected.
        if (c.answer)
            ui.Expect(SessionText::RecoverQuestion, c.answer);
        // Accepting the copy leaves unsaved data, so opening the command-line file afterwards asks
        // the quit question, answered Yes here.
        if (c.answer == IdYes && c.arguments.contains(QStringLiteral("<file>")))
            ui.Expect(SessionText::QuitQuestion, IdYes);
        if (c.told)
            ui.Expect(QLatin1String(c.told));
        QStringList arguments = c.arguments;
        // The placeholders are replaced here, because the temporary folder's path is only known at
        // run time.
        arguments.replaceInStrings(QStringLiteral("<file>"), file);
        arguments.replaceInStrings(QStringLiteral("<folder>"), m_dir.path());
        auto form = Make(arguments);
        // A copy found at start-up counts as unsaved data before the window even shows.
        EXPECT_EQ(form->IsSaved(), !c.copyLeft) << c.what << ": before the window shows";
        Show(*form);
        QStringList expected = c.loaded;
        expected.replaceInStrings(QStringLiteral("<copy>"), CopyPath());
        expected.replaceInStrings(QStringLiteral("<file>"), file);
        EXPECT_EQ(form->loaded, expected) << c.what;
        EXPECT_EQ(form->IsSaved(), c.saved) << c.what;
        // Accepting the copy keeps it on disk; loading a file after it, or answering No, leaves
        // none.
        EXPECT_EQ(QFileInfo::exists(CopyPath()), c.copyAfter) << c.what;
        EXPECT_TRUE(ui.AllAnswered()) << c.what;
        // The copy is removed so that it does not carry over into the next case.
        QFile::remove(CopyPath());
    }
}

TEST_F(MainFrmTest, AnAutosaveFolderThatCannotBeUsedIsToldOnceAtTheStart)
{
    const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // The autosave folder is a link to another folder, which the session refuses to use.
    ASSERT_TRUE(QFile::link(elsewhere, AutosaveFolder()));
    ui.Expect(SessionText::AutosaveOffMessage);
    auto form = Make();
    Show(*form);
    EXPECT_TRUE(ui.AllAnswered());
    EXPECT_TRUE(form->AutosaveLbl->isVisible());
    EXPECT_EQ(form->AutosaveLbl->text(), SessionText::AutosaveOff);
    form->SetData(SurveyBuilder().Electrodes(12, 5.0f).Levels(3).Build());
    form->SetSaved(false);
    // An unsaved tick would normally write the copy; with autosave off it writes nothing and does
    // not repeat the message.
    form->Timer1Timer();
    EXPECT_TRUE(QDir(elsewhere).isEmpty()) << "nothing written through the link";
    EXPECT_EQ(ui.Shown().size(), 1u) << "told once";
    // The data is marked saved before the form is destroyed, so the end of the test has nothing
    // unsaved.
    form->SetSaved(true);
}

TEST_F(MainFrmTest, TheTickWritesTheDataSetToTheCopy)
{
    auto form = Make();
    TKytral* data = form->SetData(SurveyBuilder().Electrodes(12, 5.0f).Levels(3).Build());
    // The data set uses the form's own geometry object, so unchecking LongSpacing1 reaches the
    // data at once.
    EXPECT_EQ(&data->Geometry(), &form->FGeometry);
    form->LongSpacing1->setChecked(false);
    EXPECT_FALSE(data->Geometry().longSpacing);

    form->Timer1Timer();
    EXPECT_FALSE(QFileInfo::exists(CopyPath())) << "nothing unsaved";
    form->SetSaved(false);
    {
        // While a TLongOperation is alive the tick skips the copy, even though the data is
        // unsaved.
        TMainFrm::TLongOperation longCommand(*form);
        form->Timer1Timer();
        EXPECT_FALSE(QFileInfo::exists(CopyPath())) << "not while a long command runs";
    }
    form->Timer1Timer();
    EXPECT_TRUE(QFileInfo::exists(CopyPath()));
    // The copy must hold more than the header, so the records themselves were written.
    EXPECT_GT(QFileInfo(CopyPath()).size(), TKytral::kHeaderSize);
    // Writing the copy does not count as saving.
    EXPECT_FALSE(form->IsSaved());
    // Marking the data saved removes the copy.
    form->SetSaved(true);
    EXPECT_FALSE(QFileInfo::exists(CopyPath()));
}

TEST_F(MainFrmTest, ALongCommandReportsToTheBarAndHoldsTheCommandsBack)
{
    auto form = Make();
    Show(*form);
    TKytral* data = form->SetData(std::make_unique<TKytral>());
    QAction* quit = form->Command(QStringLiteral("Quitter1"));
    {
        // With the second argument true, the data set's progress is shown on the form's bar, and
        // the commands are off for the scope's length.
        TMainFrm::TLongOperation longCommand(*form, true);
        data->Progress().SetRange(0, 200);
        data->Progress().SetPosition(150);
        EXPECT_EQ(form->ProgressBar1->maximum(), 200);
        EXPECT_EQ(form->ProgressBar1->value(), 150);
        EXPECT_FALSE(quit->isEnabled());
        EXPECT_FALSE(form->Menu(QStringLiteral("Fichier1"))->menuAction()->isEnabled());
        form->FContinue = true;
        // The stop button clears FContinue and also requests cancellation through the data set's
        // progress.
        QTest::mouseClick(form->StopDownload, Qt::LeftButton);
        EXPECT_FALSE(form->FContinue);
        EXPECT_TRUE(data->Progress().CancelRequested());
    }
    EXPECT_TRUE(quit->isEnabled());
    // Leaving the scope clears the cancel request and turns the commands back on.
    EXPECT_FALSE(data->Progress().CancelRequested()) << "the data set keeps no finished command";
    // Save1 was never enabled, because no load enabled the menus, and the scope restores it to off
    // rather than on.
    EXPECT_FALSE(form->Command(QStringLiteral("Save1"))->isEnabled()) << "commands off before stay off";
}

TEST_F(MainFrmTest, ClosingTheWindow)
{
    auto form = Make();
    Show(*form);
    Calls saveAs;
    saveAs.Bind(*form, "EnregistrerSousClick");
    form->SetData(std::make_unique<TKytral>());
    // A port kind that differs from the default proves later that the settings file was written on
    // close.
    form->FPortKind = 100;

    // Busy: refused, and the running command is told to stop.
    form->SetSaved(false);
    // The unsaved tick writes the copy, which the No case below expects still to exist.
    form->Timer1Timer();
    {
        TMainFrm::TLongOperation longCommand(*form);
        form->FContinue = true;
        // While busy, the close is refused without a question, and the running command is asked to
        // stop.
        EXPECT_FALSE(form->close());
        EXPECT_FALSE(form->FContinue);
    }
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(saveAs.senders.empty());

    // Unsaved, No: the window stays and "Save as..." runs.
    ui.Expect(SessionText::QuitQuestion, IdNo);
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(saveAs.senders, (std::vector<QObject*>{form->Command(QStringLiteral("EnregistrerSous"))}));
    // No keeps the copy and writes no settings, since the window stays open.
    EXPECT_TRUE(QFileInfo::exists(CopyPath()));
    EXPECT_FALSE(QFileInfo::exists(SettingsFile()));

    // Unsaved, Yes: the copy goes, the settings are written, the data set is released.
    ui.Expect(SessionText::QuitQuestion, IdYes);
    // Yes removes the copy, writes the settings and releases the data set.
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(QFileInfo::exists(CopyPath()));
    EXPECT_EQ(form->FData, nullptr);
    SettingsStore store(SettingsFile());
    int portKind = 0;
    EXPECT_TRUE(store.ReadInteger(SettingsGroup::Main, QStringLiteral("PortNum"), portKind));
    EXPECT_EQ(portKind, 100);
    EXPECT_TRUE(ui.AllAnswered());
}

TEST_F(MainFrmTest, QuitClosesASavedWindowWithoutAQuestion)
{
    auto form = Make();
    Show(*form);
    // Saved data means no question is scripted, and the window closes with its settings written.
    form->Command(QStringLiteral("Quitter1"))->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(QFileInfo::exists(SettingsFile()));
}

TEST_F(MainFrmTest, AStoredPlacementFarOffStillPlacesTheWindowOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Extreme, negative and non-numeric values are written for all four placement keys.
    for (const char* value : {"2147483647", "-2147483648", "-1", "huge"}) {
        {
            SettingsStore store(SettingsFile());
            for (const char* name : {"Left", "Top", "Width", "Height"})
                store.WriteString(SettingsGroup::Main, QString::fromLatin1(name), QString::fromLatin1(value));
            ASSERT_TRUE(store.Flush().isEmpty());
        }
        // Only the non-numeric value is reported; the others are out of range but whole numbers.
        if (QByteArray(value) == "huge")
            ui.Expect(QStringLiteral("is not a whole number"));
        auto form = Make();
        const QRect placed = form->geometry();
        // Whatever was stored, the window must overlap the available screen and be at least its
        // minimum size, or the screen's size if that is smaller.
        EXPECT_TRUE(screen.intersects(placed)) << value;
        EXPECT_GE(placed.width(), std::min(form->minimumWidth(), screen.width())) << value;
        EXPECT_GE(placed.height(), std::min(form->minimumHeight(), screen.height())) << value;
        EXPECT_TRUE(ui.AllAnswered()) << value;
    }
}

TEST_F(MainFrmTest, StoredSettingsComeBackAfterAClose)
{
    {
        auto form = Make();
        Show(*form);
        // LongSpacing1 starts checked, so one trigger unchecks it.
        form->Command(QStringLiteral("LongSpacing1"))->trigger();
        form->FSeparator = ',';
        form->FModemComPort = 4;
        form->FLastFile = QStringLiteral("/data/Line 3/a.bin");
        ASSERT_TRUE(form->close());
    }
    auto form = Make();
    EXPECT_FALSE(form->Command(QStringLiteral("LongSpacing1"))->isChecked());
    EXPECT_FALSE(form->FGeometry.longSpacing);
    EXPECT_TRUE(form->Command(QStringLiteral("Virgule1"))->isChecked());
    // Port 4 comes back as COM42 checked, just as the default port 3 shows as COM32.
    EXPECT_TRUE(form->Command(QStringLiteral("COM42"))->isChecked());
    EXPECT_EQ(form->FLastFile, QStringLiteral("/data/Line 3/a.bin"));
}

TEST_F(MainFrmTest, TheSeparatorMenuSetsTheSeparatorAndKeepsItForTheNextStart)
{
    {
        auto form = Make();
        Show(*form);
        // The separator items form an exclusive group: choosing one unchecks Espace1.
        form->Command(QStringLiteral("PointVirgule1"))->trigger();
        EXPECT_EQ(form->FSeparator, ';');
        EXPECT_TRUE(form->Command(QStringLiteral("PointVirgule1"))->isChecked());
        EXPECT_FALSE(form->Command(QStringLiteral("Espace1"))->isChecked());
        ASSERT_TRUE(form->close());
    }
    auto form = Make();
    EXPECT_EQ(form->FSeparator, ';');
    EXPECT_TRUE(form->Command(QStringLiteral("PointVirgule1"))->isChecked());
}

namespace {

// Runs the event loop until the scripted prompts are all answered, or a
// generous while has passed.
void WaitForAnswers(const ScriptedInteraction& ui)
{
    // Ten seconds at most, with events processed in slices of up to 50 ms, so a slow prompt still
    // gets through.
    QDeadlineTimer deadline(10000);
    while (!ui.AllAnswered() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

}  // namespace

TEST_F(MainFrmTest, TheUpdateCheckStartsOnceTheWindowIsShown)
{
    {
        SettingsStore store(SettingsFile());
        // The update host comes from the Web group of the settings file.
        store.WriteString(SettingsGroup::Web, QStringLiteral("UpdateHost"), QStringLiteral("updates.example.com"));
        ASSERT_TRUE(store.Flush().isEmpty());
    }
    auto form = Make();
    EXPECT_TRUE(fetcher.Urls().isEmpty()) << "nothing is fetched before the window is up";
    Show(*form);
    // The check runs in the background after the window shows; the test waits for it to finish.
    QTRY_VERIFY(!form->Updates().IsRunning());
    // The URL is made from the host, so a single request is expected.
    EXPECT_EQ(fetcher.Urls(), QList<QUrl>{QUrl(QStringLiteral("https://updates.example.com/Download/versions.txt"))});
    // The recording fetcher gives no versions, and at start-up that failure stays silent.
    EXPECT_TRUE(ui.Shown().empty()) << "a failed check at start-up says nothing";

    // From the menu the same failure is reported, and not as "up to date".
    ui.Expect(QStringLiteral("Could not check for a new version."));
    // From the menu the same failure is reported, and a second request is made.
    form->Command(QStringLiteral("Checkupdate1"))->trigger();
    WaitForAnswers(ui);
    EXPECT_TRUE(ui.AllAnswered());
    EXPECT_EQ(fetcher.Urls().size(), 2);
}

TEST_F(MainFrmTest, HelpPagesAndTheMakersPagesOpenInTheBrowser)
{
    const QString programFolder = m_dir.filePath(QStringLiteral("program"));
    ASSERT_TRUE(QDir().mkpath(programFolder + QStringLiteral("/help")));
    // Empty pages are enough: the launcher only records the path it is asked to open.
    for (const char* page : {"index.html", "main-window.html"}) {
        QFile file(programFolder + QStringLiteral("/help/") + QLatin1String(page));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    auto form = Make({}, programFolder);
    form->Command(QStringLiteral("Rubriquedaide1"))->trigger();
    QTest::mouseClick(form->ToolButton(QStringLiteral("ToolButton11")), Qt::LeftButton);
    form->Command(QStringLiteral("Homepage1"))->trigger();
    form->Command(QStringLiteral("Productsupport1"))->trigger();
    QStringList opened;
    for (const auto& call : launcher.Calls()) {
        EXPECT_EQ(call.kind, RecordingProcessLauncher::Kind::OpenDocument);
        opened.append(call.program);
    }
    const QString page = programFolder + QStringLiteral("/help/main-window.html");
    // Both the help item and ToolButton11 open the main window's page, and the last two open the
    // home and support pages.
    EXPECT_EQ(opened, (QStringList{page, page, form->Sites().HomePage(), form->Sites().SupportPage()}));
    EXPECT_EQ(form->Sites().SupportPage(), form->Sites().webHost + QStringLiteral("/Support/support.html"));
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(MainFrmTest, APageTheDesktopCannotOpenIsShownWithItsPath)
{
    const QString programFolder = m_dir.filePath(QStringLiteral("program"));
    ASSERT_TRUE(QDir().mkpath(programFolder + QStringLiteral("/help")));
    QFile page(programFolder + QStringLiteral("/help/main-window.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    // Every open now fails, so each of the four must be reported with its path or address.
    launcher.openResult = false;
    auto form = Make({}, programFolder);
    ui.Expect(page.fileName()).Expect(page.fileName()).Expect(form->Sites().HomePage()).Expect(form->Sites().SupportPage());
    form->Command(QStringLiteral("Rubriquedaide1"))->trigger();
    QTest::mouseClick(form->ToolButton(QStringLiteral("ToolButton11")), Qt::LeftButton);
    form->Command(QStringLiteral("Homepage1"))->trigger();
    form->Command(QStringLiteral("Productsupport1"))->trigger();
    EXPECT_TRUE(ui.AllAnswered());
    EXPECT_EQ(launcher.Calls().size(), 4u);
}

TEST_F(MainFrmTest, AboutShowsTheBoxModally)
{
    auto form = Make();
    QString shown;
    // The zero-delay timer runs inside the box's own modal loop, reads its title and version
    // label, and closes it.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        shown = box->windowTitle() + QLatin1Char(' ') +
                box->findChild<QLabel*>(QStringLiteral("Version"))->text();
        box->close();
    });
    form->Command(QStringLiteral("Apropos1"))->trigger();
    EXPECT_EQ(shown, QStringLiteral("About V04.02.08"));
    // The box must be gone once closed, so no child of that name is left.
    EXPECT_EQ(form->findChild<QDialog*>(QStringLiteral("AboutBoxFrm")), nullptr) << "the box goes when it is closed";
}

TEST_F(MainFrmTest, ToolsAskForTheProgramsFolderAtTheProgramsFolder)
{
    auto form = Make();
    const struct {
        const char* command;
        const char* message;
    } cases[] = {
        {"RunRes2Dinv1", "Res2dinv.exe not found"},
        {"RunRes3Dinv1", "Res3dinv.exe not found"},
        {"RunIx1D1", "Ix1D.exe or Ix1Dv2.Exe not found"},
        {"RunSequora1", "Sequora.exe not found"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(form->Command(QLatin1String(c.command))->isEnabled()) << c.command;
        // The folder dialog is answered with the test folder, and the program is then reported
        // missing.
        ui.ExpectFolder(m_dir.path()).Expect(QLatin1String(c.message));
        form->Command(QLatin1String(c.command))->trigger();
        // The chosen folder is remembered, even though the program was not found there.
        EXPECT_EQ(form->OpenDirectory.folder, m_dir.path());
    }
    EXPECT_EQ(ui.FolderDialogsShown().size(), 4u);
    for (const FolderDialog& shown : ui.FolderDialogsShown())
        EXPECT_EQ(shown.folder, QStringLiteral("/opt/vorlex"));
    // The folder setting is only kept when the program is found.
    EXPECT_TRUE(form->FRes2dinvFolder.isEmpty());

    // This tool first asks in a message, and then the folder dialog is cancelled (nullopt).
    ui.Expect(QStringLiteral("Enter directory for PelidromViewer.exe"))
        .ExpectFolder(std::nullopt)
        .Expect(QStringLiteral("PelidromViewer.exe not found"));
    form->Command(QStringLiteral("RunPelidromViewer1"))->trigger();
    // Without a data set this command shows nothing and launches nothing.
    form->Command(QStringLiteral("ShowIabandVmnfileinPelidromViewer1"))->trigger();  // no data: nothing
    EXPECT_TRUE(ui.AllAnswered());
    EXPECT_TRUE(launcher.Calls().empty());
}

TEST_F(MainFrmTest, ACloseThatCannotAskKeepsUnsavedDataForTheNextStart)
{
    auto form = Make();
    Show(*form);
    form->SetData(SurveyBuilder().Electrodes(12, 5.0f).Levels(3).Build());
    form->SetSaved(false);
    {
        // A running command is asked to stop; the close waits for it.
        TMainFrm::TLongOperation longCommand(*form);
        // A close that cannot ask still refuses to cut a running command short: it asks it to stop
        // and waits.
        form->FContinue = true;
        form->CloseWithoutAsking();
        EXPECT_FALSE(form->FContinue);
        EXPECT_TRUE(form->isVisible());
    }
    // The close completes once the long operation's scope has ended.
    QTRY_VERIFY(!form->isVisible());
    EXPECT_TRUE(ui.Shown().empty()) << "nothing asked";
    // The unsaved data goes to the copy instead of being lost.
    EXPECT_TRUE(QFileInfo(CopyPath()).size() > TKytral::kHeaderSize);
    EXPECT_TRUE(QFileInfo::exists(SettingsFile()));
    EXPECT_FALSE(form->Session().Autosave().Owned()) << "the lock is released";
    form.reset();

    // The next start takes the copy over and offers it.
    TMainSession next(AutosaveFolder());
    // A new session on the same folder finds the copy and treats it as unsaved, which is what
    // makes the next start offer it.
    EXPECT_EQ(next.Autosave().Path(), CopyPath());
    EXPECT_FALSE(next.IsSaved());
}

TEST_F(MainFrmTest, ACloseThatCannotAskEndsAnOpenQuestionFirst)
{
    auto form = Make();
    Show(*form);
    form->SetSaved(true);
    // The zero-delay timer fires inside the question's exec loop, so the close happens while that
    // box is open.
    QTimer::singleShot(0, form.get(), [&] { form->CloseWithoutAsking(); });
    QMessageBox question(QMessageBox::Question, QStringLiteral("Question"), QStringLiteral("Go on ?"),
                         QMessageBox::Yes | QMessageBox::No, form.get());
    // exec must return once the close ends the question, or the test would hang here.
    question.exec();
    QTRY_VERIFY(!form->isVisible());
    EXPECT_FALSE(QFileInfo::exists(CopyPath())) << "nothing unsaved, no copy";
}

// A command running in a window of its own, outside the main window's busy
// state, is asked to stop before the program ends, and the program ends once
// it has.
TEST_F(MainFrmTest, ATerminationRequestStopsACommandOfAnotherWindowFirst)
{
    auto form = Make();
    Show(*form);
    // A termination request closes the main window without asking, as a signal arriving from
    // outside would.
    TerminationRequests termination([&] { form->CloseWithoutAsking(); });
    QWidget window;
    auto* bar = new QProgressBar(&window);
    BusyState state;
    bool stopped = false;
    QTimer::singleShot(0, [&] {
        // The busy state belongs to a separate window, not to the main window's long operation.
        BusyScope busy(state, bar);
        ::raise(SIGTERM);
        // The command keeps pumping events until it sees the cancel request, for at most 500
        // steps.
        for (int step = 0; step < 500 && !busy.CancelRequested(); ++step)
            busy.Pump();
        stopped = busy.CancelRequested();
    });
    const QDeadlineTimer deadline(5000);
    // The main window may close only after the other window's command has been told to stop.
    while (form->isVisible() && !deadline.hasExpired())
        QTest::qWait(10);
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(MainFrmTest, ATerminationRequestDuringTheRecoveryQuestionIsNoAnswer)
{
    LeaveCopy();
    // A real box: closing it is what gives "No".
    QtInteraction boxes;
    // A real interaction object is used, because only a real message box can be closed by the
    // termination path.
    auto form = std::make_unique<TMainFrm>(TestMainFrmSetup(m_dir, boxes, &launcher, &fetcher));
    boxes.SetParent(form.get());
    TerminationRequests termination([&] { form->CloseWithoutAsking(); });
    QString asked;
    QTimer watch;
    // The timer polls every 10 ms for the recovery box, records its text, and raises the signal
    // while the box is open.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = box->text();
            watch.stop();
            ::raise(SIGTERM);
        }
    });
    watch.start(10);
    form->show();
    QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 10000);
    EXPECT_TRUE(asked.contains(SessionText::RecoverQuestion)) << asked.toStdString();
    // Closing the box by termination counts as No, so the copy is neither loaded nor removed.
    EXPECT_TRUE(QFileInfo::exists(CopyPath())) << "the copy stays for the next start";
    form.reset();

    TMainSession next(AutosaveFolder());
    EXPECT_EQ(next.Autosave().Path(), CopyPath());
    EXPECT_FALSE(next.IsSaved()) << "and is offered there";
}
