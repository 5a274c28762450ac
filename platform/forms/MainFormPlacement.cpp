#include "platform/forms/MainFormPlacement.h"

#include "platform/WindowPlacement.h"

#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace {

QPointer<QWidget>& TheMainForm()
{
    static QPointer<QWidget> form;
    return form;
}

const QScreen* ScreenOr(const QWidget* window)
{
    const QScreen* screen = window ? window->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

QSize FrameExtra(const QWidget& window)
{
    return window.frameGeometry().size() - window.geometry().size();
}

// What the window manager adds around the window: the frame it has, or, before
// it was first shown, the one the window manager gave the main form.
QSize ExpectedFrameExtra(const QWidget& window)
{
    const QSize own = FrameExtra(window);
    const QWidget* main = MainForm();
    return own.isNull() && main ? FrameExtra(*main) : own;
}

}  // namespace

void SetMainForm(QWidget* form)
{
    TheMainForm() = form;
}

QWidget* MainForm()
{
    return TheMainForm().data();
}

void CentreOnMainForm(QWidget& window)
{
    const QWidget* owner = MainForm();
    const QScreen* screen = ScreenOr(owner ? owner : &window);
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect ownerFrame = owner && owner->isVisible() ? owner->frameGeometry() : available;
    // The window has no frame of its own before it is first shown: it will
    // get the one the window manager gave the main form.
    const QSize frameExtra = owner ? FrameExtra(*owner) : QSize();
    const QRect frame = CentredRect(ownerFrame, window.size() + frameExtra, available);
    window.resize(frame.size() - frameExtra);
    window.move(frame.topLeft());
}

void ResizeAroundCentre(QWidget& window, QSize size, const QRect& from)
{
    const QScreen* screen = ScreenOr(&window);
    if (!screen) {
        window.resize(size);
        return;
    }
    const QPoint frameOffset = window.geometry().topLeft() - window.frameGeometry().topLeft();
    const QRect fromFrame(from.topLeft() - frameOffset, from.size() + FrameExtra(window));
    // The size the window will take, not the one asked: a window that refuses
    // to shrink must not walk away from its centre. A hidden window's layout
    // has not yet taken in the controls shown or hidden since.
    if (QLayout* layout = window.layout())
        layout->activate();
    const QSize taken =
        size.expandedTo(window.minimumSize().expandedTo(window.minimumSizeHint())).boundedTo(window.maximumSize());
    const QSize frameExtra = ExpectedFrameExtra(window);
    const QRect frame = CentredRect(fromFrame, taken + frameExtra, screen->availableGeometry());
    window.resize(frame.size() - frameExtra);
    window.move(frame.topLeft());
}

void ShowInFront(QWidget& window)
{
    window.show();
    // Qt counts a minimised window as shown, so show() leaves it minimised,
    // and a window manager need not bring it back to raise or activate it.
    if (window.isMinimized())
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.raise();
    window.activateWindow();
}

void ShowCentredOnMainForm(QWidget& window)
{
    if (!window.isVisible())
        CentreOnMainForm(window);
    ShowInFront(window);
}
