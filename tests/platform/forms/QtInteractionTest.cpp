/*
 * Drives QtInteraction's modal dialogs from Google Test. Before each blocking call, a callback is
 * registered with WhenModalShown. That callback inspects the box the call opens and answers or
 * closes it, and only then does the call return its result. The callback must be registered before
 * the call, because a modal call does not return while its dialog is open. The tests cover message
 * result codes, which window owns a box, box width, the cursor while a dialog is up, input text,
 * and the state that file and folder dialogs carry in and out.
 */
#include "platform/forms/QtInteraction.h"
#include "platform/forms/Cursor.h"
#include "tests/support/ModalDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

TEST(QtInteraction, MessageBoxesAnswerWithTheClassicCodes)
{
    QtInteraction ui;
    // The box is still open when the callback runs, so its default button can be checked before
    // Yes is clicked. Passing IdNo as the last Message field is expected to make No the default
    // button.
    WhenModalShown([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(ui.Message({QStringLiteral("Quit without saving ?"), QStringLiteral("Data not stored"),
                          MessageIcon::Warning, MessageButtons::YesNo, IdNo}),
              IdYes);
    // Closing an OkCancel box without pressing a button is expected to give IdCancel.
    WhenModalShown([](QWidget* w) { w->close(); });
    EXPECT_EQ(ui.Message({QStringLiteral("Send ?"), QString(), MessageIcon::None, MessageButtons::OkCancel, 0}),
              IdCancel);
}

// A window that stays on top would hide a box over the main window.
TEST(QtInteraction, ABoxOpensOverTheWindowTheUserWorksIn)
{
    QWidget main;
    // Main is passed as the owner, yet the test expects the box to be parented to whichever window
    // is active.
    QtInteraction ui(&main);
    main.show();
    QWidget map(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    map.show();
    map.activateWindow();
    // Without this wait, main could still be the active window when the box opens, and the owner
    // check would depend on timing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&map));
    QWidget* owner = nullptr;
    WhenModalShown([&](QWidget* box) {
        owner = box->parentWidget();
        box->close();
    });
    ui.ShowMessage(QStringLiteral("Remote not define"));
    EXPECT_EQ(owner, &map);

    // Once the topmost window is hidden and main is active again, the box should go back to main
    // as its parent.
    map.hide();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    WhenModalShown([&](QWidget* box) {
        owner = box->parentWidget();
        box->close();
    });
    ui.ShowMessage(QStringLiteral("Unvalid file"));
    EXPECT_EQ(owner, &main);
}

TEST(QtInteraction, AMessageBoxIsWideEnoughForItsCaption)
{
    QtInteraction ui;
    for (const QString& caption : {QStringLiteral("Data not stored"),
                                   QStringLiteral("Delete ignored data (not checked)"),
                                   QStringLiteral("Version available Vorlex III : 4.3.0")}) {
        int width = 0;
        WhenModalShown([&](QWidget* w) {
            width = w->width();
            w->close();
        });
        ui.Message({QStringLiteral("Yes ?"), caption, MessageIcon::Question, MessageButtons::YesNo, IdNo});
        // The expected minimum is the caption's advance in the title-bar font plus 100 pixels. A
        // caption 200 pixels wide therefore needs a box at least 300 wide.
        EXPECT_GE(width, QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(caption) + 100)
            << caption.toStdString();
    }
}

TEST(QtInteraction, DialogsShowTheArrowOverAnHourglass)
{
    QtInteraction ui;
    // WaitCursor puts the hourglass override in place for this scope. The dialog should show the
    // arrow while it is open and leave the wait cursor on top once it closes.
    WaitCursor busy;
    // BlankCursor works as a sentinel: if the callback never runs, the comparison with ArrowCursor
    // fails.
    Qt::CursorShape shown = Qt::BlankCursor;
    WhenModalShown([&](QWidget* w) {
        shown = QGuiApplication::overrideCursor()->shape();
        w->close();
    });
    ui.ShowMessage(QStringLiteral("x"));
    EXPECT_EQ(shown, Qt::ArrowCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

TEST(QtInteraction, InputBoxReturnsTheEditedText)
{
    QtInteraction ui;
    WhenModalShown([](QWidget* w) {
        auto* input = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(input, nullptr);
        // The first InputQuery argument is expected as the window title, and the initial reference
        // value as the prefilled text.
        EXPECT_EQ(input->windowTitle(), QStringLiteral("IP address ex:192.168.1.15"));
        EXPECT_EQ(input->textValue(), QStringLiteral("10.0.0.1"));
        input->setTextValue(QStringLiteral("10.0.0.9"));
        input->accept();
    });
    QString address = QStringLiteral("10.0.0.1");
    // InputQuery returns true on accept and writes the edited text back through its reference
    // argument.
    EXPECT_TRUE(ui.InputQuery(QStringLiteral("IP address ex:192.168.1.15"), QStringLiteral("Enter IP address"), address));
    EXPECT_EQ(address, QStringLiteral("10.0.0.9"));

    // Rejecting InputBox is expected to give back the default text unchanged.
    WhenModalShown([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(ui.InputBox(QStringLiteral("Adjust"), QStringLiteral("Enter"), QStringLiteral("0")), QStringLiteral("0"));
}

TEST(QtInteraction, FileDialogOpensWithItsStateAndReturnsTheChosenType)
{
    QTemporaryDir dir;
    QtInteraction ui;
    FileDialog dialog(FileDialog::Kind::Save);
    // The filter is a list of description|pattern pairs. fileTypeIndex counts these pairs from 1,
    // so 2 selects Spreadsheet, and choosing the first filter later reads back as 1.
    dialog.SetFilter(QStringLiteral("Binary  (*.bin)|*.bin|Spreadsheet (*.txt)|*.txt|All (*.*)|*.*"));
    // The first type has two blanks, as the commands spell it; the dialog gives it back with one.
    dialog.fileTypeIndex = 2;
    // The chosen filter is Binary, yet the returned name takes this default extension: export
    // becomes export.txt.
    dialog.defaultExtension = QStringLiteral("txt");
    dialog.folder = dir.path();
    dialog.fileName = QStringLiteral("line1");
    WhenModalShown([&](QWidget* w) {
        auto* files = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(QDir(files->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
        EXPECT_EQ(files->selectedNameFilter(), QStringLiteral("Spreadsheet (*.txt)"));
        // The *.* pattern is expected to reach Qt as *, appended in parentheses after the
        // description.
        EXPECT_EQ(files->nameFilters().last(), QStringLiteral("All (*.*) (*)"));
        files->selectNameFilter(files->nameFilters().first());
        files->findChild<QLineEdit*>()->setText(QStringLiteral("export"));
        qobject_cast<QDialog*>(w)->accept();
    });
    ASSERT_TRUE(dialog.Execute(ui));
    EXPECT_EQ(dialog.fileTypeIndex, 1);
    EXPECT_EQ(QFileInfo(dialog.fileName).fileName(), QStringLiteral("export.txt"));
    // Canonical paths are compared because the temporary directory path may contain symbolic
    // links.
    EXPECT_EQ(QDir(dialog.LastFolder()).canonicalPath(), QDir(dir.path()).canonicalPath());
}

TEST(QtInteraction, FolderDialogReturnsTheFolder)
{
    QTemporaryDir dir;
    QtInteraction ui;
    FolderDialog dialog;
    dialog.folder = dir.path();
    // Accepting without picking anything is expected to keep the starting folder as the result.
    WhenModalShown([](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); });
    ASSERT_TRUE(dialog.Execute(ui));
    EXPECT_EQ(QDir(dialog.folder).canonicalPath(), QDir(dir.path()).canonicalPath());
}
