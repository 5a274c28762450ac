#include "platform/forms/GuardedCommand.h"

#include "platform/CommandGuard.h"
#include "platform/Interaction.h"
#include "platform/forms/ModalStacking.h"
#include "platform/forms/QtInteraction.h"

#include <algorithm>
#include <vector>

namespace {

// Window thread only, as every command.
std::vector<const CommandEndWatch*>& Watches()
{
    static std::vector<const CommandEndWatch*> watches;
    return watches;
}

int g_commandDepth = 0;

void TellCommandEnd(Interaction& ui)
{
    // A watch may go while another is told (a window that closes): each is
    // looked up again before it is told.
    const std::vector<const CommandEndWatch*> watches = Watches();
    for (const CommandEndWatch* watch : watches) {
        const std::vector<const CommandEndWatch*>& current = Watches();
        if (std::find(current.begin(), current.end(), watch) != current.end())
            RunGuarded(ui, [watch] { watch->CommandEnded(); });
    }
}

}  // namespace

CommandEndWatch::CommandEndWatch(std::function<void()> onEnd) : m_onEnd(std::move(onEnd))
{
    Watches().push_back(this);
}

CommandEndWatch::~CommandEndWatch()
{
    std::vector<const CommandEndWatch*>& watches = Watches();
    watches.erase(std::remove(watches.begin(), watches.end(), this), watches.end());
}

bool RunCommand(Interaction& ui, const std::function<void()>& handler)
{
    const int depth = CursorDepth();
    ++g_commandDepth;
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
    // Still counted as running, so that a command the watches let run (by
    // pumping events) does not tell them again from inside.
    if (g_commandDepth == 1) {
        TellCommandEnd(ui);
        RestoreCursorDepth(depth);
    }
    --g_commandDepth;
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
