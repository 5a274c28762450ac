#include "platform/forms/ModalStacking.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

bool StaysOnTop(const QWindow& window)
{
    return window.flags().testFlag(Qt::WindowStaysOnTopHint);
}

// A window of the program the user sees above every other one. Menus and
// tips come and go by themselves and do not count.
bool IsShownOnTop(const QWindow& window)
{
    const Qt::WindowType type = window.type();
    return (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool) && window.isVisible() &&
           !window.windowStates().testFlag(Qt::WindowMinimized) && StaysOnTop(window);
}

bool AnyOtherShownOnTop(const QWindow& modal)
{
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window != &modal && IsShownOnTop(*window))
            return true;
    }
    return false;
}

// True when the window manager already keeps the modal window above a window
// on top: it belongs to one, directly or through another dialog.
bool BelongsToOnTopWindow(const QWindow& modal)
{
    for (const QWindow* owner = modal.transientParent(); owner; owner = owner->transientParent()) {
        if (IsShownOnTop(*owner))
            return true;
    }
    return false;
}

// How the modal window came up before it was placed over the windows on top,
// so that it comes up so again once none is shown. It lives with the window.
class OriginalStacking : public QObject {
public:
    explicit OriginalStacking(QWindow& modal)
        : QObject(&modal), transientParent(modal.transientParent()), flags(modal.flags())
    {
    }

    const QPointer<QWindow> transientParent;
    const Qt::WindowFlags flags;
};

}  // namespace

void ModalStacking::PlaceModalWindow(QWindow& modal)
{
    auto* original = modal.findChild<OriginalStacking*>(QString(), Qt::FindDirectChildrenOnly);
    if (!AnyOtherShownOnTop(modal)) {
        if (original) {
            modal.setFlags(original->flags);
            modal.setTransientParent(original->transientParent);
            delete original;
        }
        return;
    }
    if (!original)
        original = new OriginalStacking(modal);
    modal.setFlags(original->flags | Qt::WindowStaysOnTopHint);
    // A window manager raises a dialog together with the window it belongs
    // to: one that belongs to the main window stays below the windows on top
    // whatever its own layer. One that belongs to no window belongs to the
    // whole program and stays above all of its windows. A dialog modal to one
    // window only is blocking that window through this link, so it keeps it.
    if (modal.modality() == Qt::ApplicationModal && !BelongsToOnTopWindow(modal))
        modal.setTransientParent(nullptr);
}

bool ModalStacking::eventFilter(QObject* watched, QEvent* event)
{
    // The show event comes before the window is mapped, which is when the
    // window manager reads how to stack it; one from the window system (a
    // minimised window coming back) comes too late and changes nothing.
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->isWindow() && widget->isModal() && widget->windowHandle())
            PlaceModalWindow(*widget->windowHandle());
    }
    return QObject::eventFilter(watched, event);
}
