#pragma once

#include <functional>

// Whether a long command is running. While it is, the window keeps painting
// but takes no commands: the commands that work on the data are off, the
// autosave tick does nothing, a request to close the window is refused, and
// only the Cancel button reaches the command (through RequestCancel).
class BusyState {
public:
    bool IsBusy() const { return m_depth > 0; }

    bool DataCommandsAllowed() const { return !IsBusy(); }
    bool AutosaveAllowed() const { return !IsBusy(); }
    bool CloseAllowed() const { return !IsBusy(); }

    // Asked by the Cancel button; seen by the running command through
    // CancelRequested until the outermost busy scope ends.
    void RequestCancel();
    bool CancelRequested() const { return m_cancel; }

    // Called with true when the first scope begins and with false when the
    // last one ends (the window switches its commands with it).
    void SetListener(std::function<void(bool busy)> listener) { m_listener = std::move(listener); }
    // Called when a running command is asked to stop (the window clears the
    // flag its long loops test).
    void SetCancelListener(std::function<void()> listener) { m_cancelListener = std::move(listener); }

    // Scopes nest: only the outermost one changes the state.
    void Enter();
    void Leave();

private:
    int m_depth = 0;
    bool m_cancel = false;
    std::function<void(bool)> m_listener;
    std::function<void()> m_cancelListener;
};

// Marks the state busy for its lifetime.
class BusyGuard {
public:
    explicit BusyGuard(BusyState& state) : m_state(state) { m_state.Enter(); }
    ~BusyGuard() { m_state.Leave(); }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    BusyState& m_state;
};
