#include "platform/forms/BusyScope.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QProgressBar>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

constexpr qint64 kPumpIntervalMs = 40;

struct OpenScope {
    const BusyScope* scope = nullptr;
    BusyState* state = nullptr;
    QPointer<QAbstractButton> cancel;
    // The window the command runs in: the one that shows its bar or Cancel.
    QPointer<QWidget> window;
};

// A request to close a dialog while its command runs, carried out once the
// command has stopped.
struct HeldClose {
    QPointer<QDialog> dialog;
    // The result of the dialog's own done() (OK, Escape, a Cancel that
    // closes); none for a close of its window (the close box, the program).
    std::optional<int> result;
    QMetaObject::Connection finished;

    void CarryOut() const
    {
        QObject::disconnect(finished);
        if (!dialog)
            return;
        if (result)
            dialog->done(*result);
        else
            dialog->close();
    }
};

// Installed on the application while any busy scope is open.
class InputFilter final : public QObject {
public:
    std::vector<OpenScope> scopes;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return !Allowed(watched);
        case QEvent::Close:
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && RunsCommand(dialog)) {
                event->ignore();
                Hold(*dialog);
                return true;
            }
            if (Allowed(watched))
                return false;
            event->ignore();
            Cancel();
            return true;
        default:
            return false;
        }
    }

    // Asks the commands that run in the window to stop, or all of them.
    void Cancel(const QWidget* window = nullptr) const
    {
        // A listener may end a scope: the states are taken first.
        std::vector<BusyState*> states;
        for (const OpenScope& open : scopes) {
            if (!window || open.window == window)
                states.push_back(open.state);
        }
        for (BusyState* state : states)
            state->RequestCancel();
    }

    // Forgets the scope; the close held for its window, once no other
    // command runs there, is handed back to be carried out.
    std::optional<HeldClose> Leave(const BusyScope* scope)
    {
        const auto open =
            std::find_if(scopes.begin(), scopes.end(), [&](const OpenScope& s) { return s.scope == scope; });
        const QPointer<QWidget> window = open->window;
        scopes.erase(open);
        const auto held = FindHeld(window);
        if (!window || RunsCommand(window) || held == m_held.end())
            return std::nullopt;
        HeldClose release = *held;
        m_held.erase(held);
        return release;
    }

private:
    bool RunsCommand(const QWidget* window) const
    {
        return std::any_of(scopes.begin(), scopes.end(), [&](const OpenScope& s) { return s.window == window; });
    }

    std::vector<HeldClose>::iterator FindHeld(const QWidget* window)
    {
        return std::find_if(m_held.begin(), m_held.end(), [&](const HeldClose& h) { return h.dialog == window; });
    }

    // The first request tells the dialog's commands to stop.
    void Hold(QDialog& dialog)
    {
        if (FindHeld(&dialog) != m_held.end())
            return;
        HeldClose held;
        held.dialog = &dialog;
        // done() asks the window to close first and tells its result once
        // that was refused; the last one given is the one to close with.
        held.finished = connect(&dialog, &QDialog::finished, this, [this, &dialog](int result) {
            if (const auto pending = FindHeld(&dialog); pending != m_held.end())
                pending->result = result;
        });
        m_held.push_back(held);
        Cancel(&dialog);
    }

    bool Allowed(QObject* watched) const
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            // A window passes its input on to its widgets, where it is judged.
            return qobject_cast<QWindow*>(watched) != nullptr;
        for (const OpenScope& open : scopes) {
            if (open.cancel && (open.cancel == widget || open.cancel->isAncestorOf(widget)))
                return true;
        }
        for (QWidget* open : {QApplication::activeModalWidget(), QApplication::activePopupWidget()}) {
            if (open && (open == widget || open->isAncestorOf(widget)))
                return true;
        }
        return false;
    }

    std::vector<HeldClose> m_held;
};

InputFilter* g_filter = nullptr;
int g_scopes = 0;

QWidget* WindowOf(QProgressBar* bar, QAbstractButton* cancel)
{
    if (bar)
        return bar->window();
    return cancel ? cancel->window() : nullptr;
}

}  // namespace

BusyScope::BusyScope(BusyState& state, QProgressBar* bar, QAbstractButton* cancel)
    : m_state(state), m_guard(state), m_bar(bar), m_cancel(cancel)
{
    if (g_scopes++ == 0) {
        g_filter = new InputFilter;
        qApp->installEventFilter(g_filter);
    }
    g_filter->scopes.push_back({this, &m_state, cancel, WindowOf(bar, cancel)});
    if (cancel) {
        BusyState* s = &m_state;
        m_cancelClicked = QObject::connect(cancel, &QAbstractButton::clicked, [s] { s->RequestCancel(); });
    }
    m_sincePump.start();
}

BusyScope::~BusyScope()
{
    QObject::disconnect(m_cancelClicked);
    const std::optional<HeldClose> held = g_filter->Leave(this);
    if (--g_scopes == 0) {
        qApp->removeEventFilter(g_filter);
        delete g_filter;
        g_filter = nullptr;
    }
    if (held)
        held->CarryOut();
}

bool BusyScope::AnyRunning()
{
    return g_scopes > 0;
}

void BusyScope::CancelAll()
{
    if (g_filter)
        g_filter->Cancel();
}

void BusyScope::SetRange(int minimum, int maximum)
{
    if (!m_bar)
        return;
    // An empty range (a file of no record) is nothing to do, not an operation
    // of unknown length: Qt would show its endless busy bar.
    if (maximum <= minimum) {
        m_bar->setRange(0, 1);
        m_bar->setValue(0);
        return;
    }
    m_bar->setRange(minimum, maximum);
}

void BusyScope::SetPosition(int position)
{
    const bool pump = m_sincePump.elapsed() >= kPumpIntervalMs;
    if (m_bar) {
        // A thousandth of the range is less than a pixel of any bar, and
        // moving the bar for each of 64000 rows costs more than some of the
        // loops that report them: smaller steps wait for the next pump.
        const qint64 range = qint64(m_bar->maximum()) - m_bar->minimum();
        const qint64 step = std::abs(qint64(position) - m_bar->value());
        if (pump || step * 1000 >= range)
            m_bar->setValue(position);
    }
    if (pump)
        Pump();
}

void BusyScope::Pump()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    m_sincePump.restart();
}
