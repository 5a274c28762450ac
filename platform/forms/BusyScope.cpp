#include "platform/forms/BusyScope.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QProgressBar>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr qint64 kPumpIntervalMs = 40;

// Installed on the application while any busy scope is open.
class InputFilter final : public QObject {
public:
    std::vector<QPointer<QAbstractButton>> cancelButtons;
    // The states of the open scopes: a refused close asks their commands to stop.
    std::vector<BusyState*> states;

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
            if (Allowed(watched))
                return false;
            event->ignore();
            for (BusyState* state : states)
                state->RequestCancel();
            return true;
        default:
            return false;
        }
    }

private:
    bool Allowed(QObject* watched) const
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            // A window passes its input on to its widgets, where it is judged.
            return qobject_cast<QWindow*>(watched) != nullptr;
        for (const QPointer<QAbstractButton>& cancel : cancelButtons) {
            if (cancel && (cancel == widget || cancel->isAncestorOf(widget)))
                return true;
        }
        for (QWidget* open : {QApplication::activeModalWidget(), QApplication::activePopupWidget()}) {
            if (open && (open == widget || open->isAncestorOf(widget)))
                return true;
        }
        return false;
    }
};

InputFilter* g_filter = nullptr;
int g_scopes = 0;

}  // namespace

BusyScope::BusyScope(BusyState& state, QProgressBar* bar, QAbstractButton* cancel)
    : m_state(state), m_guard(state), m_bar(bar), m_cancel(cancel)
{
    if (g_scopes++ == 0) {
        g_filter = new InputFilter;
        qApp->installEventFilter(g_filter);
    }
    g_filter->states.push_back(&m_state);
    if (cancel) {
        g_filter->cancelButtons.push_back(cancel);
        BusyState* s = &m_state;
        m_cancelClicked = QObject::connect(cancel, &QAbstractButton::clicked, [s] { s->RequestCancel(); });
    }
    m_sincePump.start();
}

BusyScope::~BusyScope()
{
    QObject::disconnect(m_cancelClicked);
    auto& buttons = g_filter->cancelButtons;
    buttons.erase(std::remove(buttons.begin(), buttons.end(), m_cancel), buttons.end());
    auto& states = g_filter->states;
    states.erase(std::find(states.begin(), states.end(), &m_state));
    if (--g_scopes == 0) {
        qApp->removeEventFilter(g_filter);
        delete g_filter;
        g_filter = nullptr;
    }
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
