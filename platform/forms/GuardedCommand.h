#pragma once

#include "platform/forms/Cursor.h"

#include <QApplication>
#include <exception>
#include <functional>
#include <utility>

class Interaction;

// Runs a command handler under the command guard (platform/CommandGuard.h)
// and afterwards puts the override cursor back where it was when the handler
// began, whether it returned or failed. True when it returned normally.
// Once the command is over, every CommandEndWatch is told.
bool RunCommand(Interaction& ui, const std::function<void()>& handler);

// Told at the end of every command that RunCommand runs, whether it returned
// or failed, so that what shows the data (a status panel, a view) catches up
// with whatever the command did. A command run from inside another (a button
// of a window while the other waits in a dialog or a long operation) is part
// of that other: only the outermost end is told. What onEnd throws is shown
// as a command's failure.
class CommandEndWatch {
public:
    explicit CommandEndWatch(std::function<void()> onEnd);
    ~CommandEndWatch();
    CommandEndWatch(const CommandEndWatch&) = delete;
    CommandEndWatch& operator=(const CommandEndWatch&) = delete;

    void CommandEnded() const { m_onEnd(); }

private:
    std::function<void()> m_onEnd;
};

namespace guarded_slot_detail {
// The parameters of the handler, so the slot takes exactly those and Qt can
// match it to the signal.
template <typename Method>
struct Parameters;
template <typename C, typename R, typename... A>
struct Parameters<R (C::*)(A...) const> {
    template <typename F>
    static auto Wrap(Interaction& ui, F f)
    {
        return [&ui, f = std::move(f)](A... args) { RunCommand(ui, [&] { f(args...); }); };
    }
};
template <typename C, typename R, typename... A>
struct Parameters<R (C::*)(A...)> : Parameters<R (C::*)(A...) const> {};
}  // namespace guarded_slot_detail

// A slot for connect() that runs the handler (a lambda or function object),
// with the signal's arguments, under RunCommand.
template <typename F>
auto GuardedSlot(Interaction& ui, F f)
{
    return guarded_slot_detail::Parameters<decltype(&F::operator())>::Wrap(ui, std::move(f));
}

// Shows an exception that reached event delivery, through ui or, when it is
// null, a plain Qt message box, with the cursor back at the given depth.
void ReportDeliveryFailure(Interaction* ui, std::exception_ptr error, int cursorDepth);

// Delivers an event by calling deliver(); an exception is reported and the
// event counts as not handled. A template, as it runs for every event.
template <typename Deliver>
bool DeliverGuarded(Interaction* ui, Deliver&& deliver)
{
    const int depth = CursorDepth();
    try {
        return deliver();
    } catch (...) {
        ReportDeliveryFailure(ui, std::current_exception(), depth);
        return false;
    }
}

// The application object of the programs. An exception that a handler let
// escape is shown and stops at the event dispatch, so none ever crosses the
// event loop; command handlers still run under RunCommand, this is the last net.
// Its modal windows open where the user sees them (ModalStacking).
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    ~GuardedApplication() override;

    // Where the errors are shown; a plain Qt message box when none is set.
    void SetInteraction(Interaction* ui) { m_ui = ui; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    Interaction* m_ui = nullptr;
};
