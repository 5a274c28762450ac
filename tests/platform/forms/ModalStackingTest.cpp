#include "platform/forms/ModalStacking.h"

#include <QApplication>
#include <QDialog>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

struct Stacking {
    bool onTop;
    QWindow* owner;
};

// How the window manager is asked to stack the dialog when it comes up.
Stacking StackingOnShow(QDialog& dialog)
{
    dialog.show();
    const Stacking shown{dialog.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint),
                         dialog.windowHandle()->transientParent()};
    dialog.hide();
    return shown;
}

class ModalStackingTest : public ::testing::Test {
protected:
    ModalStackingTest()
    {
        qApp->installEventFilter(&m_stacking);
        main.show();
    }

    ModalStacking m_stacking;
    QWidget main;
    QWidget onTop{nullptr, Qt::Window | Qt::WindowStaysOnTopHint};
};

TEST_F(ModalStackingTest, AModalWindowComesUpAboveTheWindowsOnTop)
{
    enum class OnTop { Hidden, Shown, Minimised };
    const struct {
        const char* name;
        OnTop state;
        bool askedByTheWindowOnTop;
        Qt::WindowModality modality;
        bool onTop;
        bool ownedByItsWindow;
    } cases[] = {
        {"no window on top", OnTop::Hidden, false, Qt::ApplicationModal, false, true},
        // Owned by the main window, it would be stacked with it, below.
        {"a window on top", OnTop::Shown, false, Qt::ApplicationModal, true, false},
        {"asked by the window on top", OnTop::Shown, true, Qt::ApplicationModal, true, true},
        // Owned by the whole program, it would go with the window if it were minimised.
        {"the window on top minimised", OnTop::Minimised, false, Qt::ApplicationModal, false, true},
        // Its owner is the window it blocks.
        {"modal to its window alone", OnTop::Shown, false, Qt::WindowModal, true, true},
    };
    for (const auto& c : cases) {
        onTop.setVisible(c.state != OnTop::Hidden);
        onTop.setWindowState(c.state == OnTop::Minimised ? Qt::WindowMinimized : Qt::WindowNoState);
        QWidget& owner = c.askedByTheWindowOnTop ? onTop : main;
        QDialog dialog(&owner);
        dialog.setWindowModality(c.modality);
        const Stacking shown = StackingOnShow(dialog);
        EXPECT_EQ(shown.onTop, c.onTop) << c.name;
        EXPECT_EQ(shown.owner, c.ownedByItsWindow ? owner.windowHandle() : nullptr) << c.name;
    }
}

TEST_F(ModalStackingTest, AModalWindowComesUpAsBeforeOnceNoWindowIsOnTop)
{
    QDialog dialog(&main);
    dialog.setModal(true);
    onTop.show();
    ASSERT_TRUE(StackingOnShow(dialog).onTop);
    onTop.hide();
    const Stacking shown = StackingOnShow(dialog);
    EXPECT_FALSE(shown.onTop);
    EXPECT_EQ(shown.owner, main.windowHandle());
}

// A box asked by a dialog over the windows on top stays with that dialog.
TEST_F(ModalStackingTest, ABoxOfADialogOnTopStaysWithIt)
{
    onTop.show();
    QDialog dialog(&main);
    dialog.setModal(true);
    dialog.show();
    QDialog box(&dialog);
    box.setModal(true);
    const Stacking shown = StackingOnShow(box);
    EXPECT_TRUE(shown.onTop);
    EXPECT_EQ(shown.owner, dialog.windowHandle());
}

}  // namespace
