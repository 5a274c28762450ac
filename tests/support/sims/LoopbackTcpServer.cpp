/*
 * Runs a simulated instrument as a TCP server on the loopback address. The constructor binds and
 * listens, then starts a thread that accepts one connection at a time. The thread hands each
 * socket to RunSimSession with the shared control flags. The destructor sets the stop flag and
 * joins the thread.
 */
#include "tests/support/sims/LoopbackTcpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A listening socket on 127.0.0.1 and the given port (0: an ephemeral one,
// stored back); never any other address.
int ListenOnLoopback(quint16& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("no socket for the loopback instrument");
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    socklen_t size = sizeof address;
    // getsockname reads back the port the system chose when 0 was asked for.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(fd);
        throw std::runtime_error("the loopback instrument cannot listen");
    }
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

LoopbackTcpServer::LoopbackTcpServer(SimInstrument& sim, SimLinkOptions options, quint16 port)
    : m_sim(sim), m_options(options), m_port(port)
{
    m_listenFd = ListenOnLoopback(m_port);
    m_thread = std::thread([this] { Serve(); });
}

LoopbackTcpServer::~LoopbackTcpServer()
{
    m_control.stop = true;
    const int fd = m_connectionFd.load();
    // Shutting the open connection down cuts it off on this side too before the thread is joined.
    if (fd >= 0)
        ::shutdown(fd, SHUT_RDWR);
    m_thread.join();
    ::close(m_listenFd);
}

void LoopbackTcpServer::Serve()
{
    while (!m_control.stop) {
        pollfd p{m_listenFd, POLLIN, 0};
        // The 20 ms poll lets the stop flag be seen between connections.
        if (::poll(&p, 1, 20) <= 0)
            continue;
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // Kept here for the destructor, which may shut it down from another thread.
        m_connectionFd = fd;
        ++m_connections;
        RunSimSession(m_sim, fd, fd, m_options, m_control);
        m_connectionFd = -1;
        ::close(fd);
    }
}

quint16 LoopbackTcpServer::RefusingPort()
{
    quint16 port = 0;
    ::close(ListenOnLoopback(port));
    return port;
}
