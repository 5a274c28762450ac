#include "platform/forms/MainFormPlacement.h"

#include "platform/WindowPlacement.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace {

QPointer<QWidget>& TheMainForm()
{
    static QPointer<QWidget> form;
    return form;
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
    const QScreen* screen = owner ? owner->screen() : window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect ownerFrame = owner && owner->isVisible() ? owner->frameGeometry() : available;
    // The window has no frame of its own before it is first shown: it will
    // get the one the window manager gave the main form.
    const QSize frameExtra = owner ? owner->frameGeometry().size() - owner->geometry().size() : QSize();
    const QRect frame = CentredRect(ownerFrame, window.size() + frameExtra, available);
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
