#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

// A polite request to end the program (SIGTERM, as at logout or shutdown),
// handed to the event loop: the signal handler only wakes the loop, and
// onRequest runs there like any other event. One object at a time; while it
// lives, the signal no longer ends the process at once.
class TerminationRequests : public QObject {
public:
    explicit TerminationRequests(std::function<void()> onRequest, QObject* parent = nullptr);
    ~TerminationRequests() override;
    TerminationRequests(const TerminationRequests&) = delete;
    TerminationRequests& operator=(const TerminationRequests&) = delete;

private:
    std::function<void()> m_onRequest;
    QSocketNotifier* m_notifier = nullptr;
};
