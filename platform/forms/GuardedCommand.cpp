#include "platform/forms/GuardedCommand.h"

#include "platform/CommandGuard.h"
#include "platform/Interaction.h"
#include "platform/forms/ModalStacking.h"
#include "platform/forms/QtInteraction.h"

bool RunCommand(Interaction& ui, const std::function<void()>& handler)
{
    const int depth = CursorDepth();
    // The error box gets the arrow: the hourglass the handler left goes first.
    const bool ok = RunGuarded(ui, [&] {
        try {
            handler();
        } catch (...) {
            RestoreCursorDepth(depth);
            throw;
        }
    });
    RestoreCursorDepth(depth);
    return ok;
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    installEventFilter(new ModalStacking(this));
}

GuardedApplication::~GuardedApplication() = default;

void ReportDeliveryFailure(Interaction* ui, std::exception_ptr error, int cursorDepth)
{
    RestoreCursorDepth(cursorDepth);
    QtInteraction fallback;
    ReportException(ui ? *ui : fallback, error);
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    return DeliverGuarded(m_ui, [&] { return QApplication::notify(receiver, event); });
}
