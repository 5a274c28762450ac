#pragma once

#include "platform/Busy.h"
#include "platform/Progress.h"
#include "platform/forms/Cursor.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>

class QAbstractButton;
class QProgressBar;

// A long command on the window's thread: the hourglass, the progress bar, and
// the event queue pumped so the window keeps painting and its timers run.
// While any scope is open, user input is dropped (not queued for later) except
// for the Cancel buttons of the open scopes and for dialogs opened meanwhile,
// and requests to close a window are refused and ask the running command to
// stop (BusyState::RequestCancel). A dialog whose own command runs (the one
// showing the scope's bar or Cancel) is not closed at once, however it is
// asked (Escape, OK, its close box, the program): its command is asked to
// stop, and the dialog closes as asked when its last scope ends.
class BusyScope final : public ProgressReporter {
public:
    explicit BusyScope(BusyState& state, QProgressBar* bar = nullptr, QAbstractButton* cancel = nullptr);
    ~BusyScope() override;
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    void SetRange(int minimum, int maximum) override;
    // Moves the bar and pumps the queue when the last pump is a moment ago.
    void SetPosition(int position) override;
    bool CancelRequested() const override { return m_state.CancelRequested(); }

    // Handles what is waiting in the queue now.
    void Pump();

    // Whether a long command runs in any window.
    static bool AnyRunning();
    // Asks every running command to stop, as their Cancel buttons do.
    static void CancelAll();

private:
    BusyState& m_state;
    BusyGuard m_guard;
    WaitCursor m_cursor;
    QPointer<QProgressBar> m_bar;
    QPointer<QAbstractButton> m_cancel;
    QMetaObject::Connection m_cancelClicked;
    QElapsedTimer m_sincePump;
};
