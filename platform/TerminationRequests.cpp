/*
 * Turns SIGTERM into a call of onRequest on the event loop through a socket pair. The handler
 * writes one byte into one end, and a socket notifier on the other end wakes the loop, which
 * drains the bytes and runs the callback. The constructor installs the handler and keeps the
 * earlier disposition; the destructor puts that disposition back before it closes the pair.
 */
#include "platform/TerminationRequests.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// [0] written by the handler, [1] read on the event loop.
int g_wake[2] = {-1, -1};
// The disposition SIGTERM had before the constructor, restored by the destructor.
struct sigaction g_previous {};

void OnSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    // Nothing but async-signal-safe calls here; a full socket already holds a wake-up.
    [[maybe_unused]] const ssize_t written = ::write(g_wake[0], &byte, 1);
    errno = saved;
}

}  // namespace

TerminationRequests::TerminationRequests(std::function<void()> onRequest, QObject* parent)
    : QObject(parent), m_onRequest(std::move(onRequest))
{
    // A valid g_wake also marks a living object, so a second constructor throws before it touches
    // the first one's pair.
    if (g_wake[0] >= 0)
        throw std::logic_error("termination requests are already taken");
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_wake) != 0)
        throw std::runtime_error("no socket pair for termination requests");
    m_notifier = new QSocketNotifier(g_wake[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // Reads until the non-blocking socket is empty, so several signals before the loop runs
        // give one call and the notifier stops firing.
        while (::read(g_wake[1], bytes, sizeof bytes) > 0) {
        }
        if (m_onRequest)
            m_onRequest();
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &g_previous);
}

TerminationRequests::~TerminationRequests()
{
    ::sigaction(SIGTERM, &g_previous, nullptr);
    // Deleted after the handler is gone and before its descriptor closes.
    delete m_notifier;
    ::close(g_wake[0]);
    ::close(g_wake[1]);
    // Marks the pair free again, so a later object can be made.
    g_wake[0] = g_wake[1] = -1;
}
