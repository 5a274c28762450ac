/*
 * Serves a simulated instrument on the master side of a raw pseudo-terminal. A thread runs session
 * after session until Stop sets the stop flag and joins it.
 */
#include "tests/support/sims/PtyLink.h"

#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

int PtyLink::OpenRawMaster(QString& slavePath)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0)
        return -1;
    // The slave cannot be opened until it is granted and unlocked.
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        ::close(master);
        return -1;
    }
    termios raw {};
    if (::tcgetattr(master, &raw) == 0) {
        ::cfmakeraw(&raw);
        ::tcsetattr(master, TCSANOW, &raw);
    }
    slavePath = QString::fromLocal8Bit(::ptsname(master));
    return master;
}

PtyLink::PtyLink(SimInstrument& sim, SimLinkOptions options) : m_sim(sim), m_options(options)
{
    m_master = OpenRawMaster(m_slavePath);
    if (m_master < 0)
        throw std::runtime_error("no pseudo-terminal");
    m_thread = std::thread([this] { Serve(); });
}

PtyLink::~PtyLink()
{
    Stop();
    ::close(m_master);
}

void PtyLink::Stop()
{
    m_control.stop = true;
    // The check lets Stop run again from the destructor.
    if (m_thread.joinable())
        m_thread.join();
}

void PtyLink::Serve()
{
    while (!m_control.stop) {
        RunSimSession(m_sim, m_master, m_master, m_options, m_control);
        // The slave side is not open (yet, or any more).
        ::usleep(20000);
    }
}
