// Serves a simulated instrument for demonstrations and for trying the program
// as a user would, without hardware:
//   sim_instrument [--family F] [--records N] [--baud N] --tcp [PORT] (127.0.0.1 only)
//   sim_instrument [--family F] [--records N] [--baud N] --stdio      (for socat)
//   sim_instrument [--family F] [--records N] [--baud N] --pty        (prints the terminal's path)
// The multi-electrode meter's sequence files go where --sequences says.
#include "download/TcpConnector.h"
#include "tests/support/sims/LoopbackTcpServer.h"
#include "tests/support/sims/PtyLink.h"
#include "tests/support/sims/SimSession.h"
#include "tests/support/sims/TrialFamilies.h"

#include <QByteArray>
#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// Set by the signal handler and polled every 50 ms by the watcher thread and by ServeTcp's loop;
// it is atomic so the handler's write is seen across threads.
std::atomic<bool> g_stop{false};
// At namespace scope because the watching thread is detached and may still
// run after main's frame is gone.
SimSessionControl g_control;

// Installed for SIGINT and SIGTERM, it only sets the flag and leaves all shutdown work to the
// loops that poll it.
void OnSignal(int)
{
    g_stop = true;
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: sim_instrument [--family F] [--records N] [--baud N] [--sequences DIR]\n"
                 "                      (--tcp [PORT] | --stdio | --pty)\n"
                 "  --family F      one of %s (default poll)\n"
                 "  --records N     readings or stores the instrument holds (default 20)\n"
                 "  --baud N        paces the line (default the family's rate; 0 at once)\n"
                 "  --sequences DIR writes the multi-electrode sequence files into DIR/Kytral\n"
                 "  --tcp [PORT]    listen on 127.0.0.1:PORT as the wireless box (default %u,\n"
                 "                  the box's own port; 0 picks a free port)\n"
                 "  --stdio         talk on standard input and output\n"
                 "  --pty           talk on a new pseudo-terminal\n",
                 TrialFamilyNames(), unsigned(kSkyletTcpPort));
    // Exit status 2 marks a usage error, apart from the 1 returned when serving fails.
    return 2;
}

// Carries the signal flag over to g_control.stop, which the session runners read; with a 50 ms
// check, a stop lands up to about 50 ms after the signal.
void WatchStop()
{
    std::thread([] {
        while (!g_stop)
            ::usleep(50000);
        g_control.stop = true;
    }).detach();
}

int ServeTcp(SimInstrument& sim, const SimLinkOptions& options, int port)
{
    // Checked here because --tcp accepts any argument starting with a digit, so "--tcp 70000"
    // reaches this point and ends in the usage text.
    if (port < 0 || port > 65535)
        return Usage();
    try {
        // The server lives only inside the try block, so it is destroyed when the loop ends on a
        // stop; if its constructor throws, the message is printed and the status is 1.
        LoopbackTcpServer server(sim, options, quint16(port));
        // Port() is printed rather than the requested port, since 0 asks for any free one.
        std::fprintf(stderr, "sim_instrument: listening on 127.0.0.1:%u\n", unsigned(server.Port()));
        while (!g_stop)
            ::usleep(50000);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sim_instrument: %s\n", e.what());
        return 1;
    }
    return 0;
}
int ServePty(SimInstrument& sim, const SimLinkOptions& options, SimSessionControl& control)
{
    QString slavePath;
    const int master = PtyLink::OpenRawMaster(slavePath);
    if (master < 0) {
        std::perror("sim_instrument: pseudo-terminal");
        return 1;
    }
    std::fprintf(stderr, "sim_instrument: terminal %s\n", qPrintable(slavePath));
    // Each session ends when the terminal's other side closes, and the same master is reused for
    // the next one until a stop, so the printed path stays valid across users.
    while (!control.stop) {
        RunSimSession(sim, master, master, options, control);
        // The terminal's other side was closed; wait for the next user.
        ::usleep(100000);
    }
    ::close(master);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string family = "poll";
    std::string mode;
    int port = -1;
    int records = 20;
    int baud = -1;
    QString sequences;
    SimLinkOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A value-taking flag given last on the line falls through to Usage, since hasValue is
        // false.
        const bool hasValue = i + 1 < argc;
        if (arg == "--family" && hasValue)
            family = argv[++i];
        else if (arg == "--baud" && hasValue)
            baud = std::atoi(argv[++i]);
        else if (arg == "--records" && hasValue)
            records = std::atoi(argv[++i]);
        else if (arg == "--sequences" && hasValue)
            sequences = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--tcp") {
            mode = "tcp";
            port = kSkyletTcpPort;
            // Only a following argument whose first character is a digit is taken as the port, so
            // "--tcp --baud 9600" keeps the default port and still reads --baud.
            if (hasValue && std::isdigit(static_cast<unsigned char>(argv[i + 1][0])))
                port = std::atoi(argv[++i]);
        } else if (arg == "--stdio" || arg == "--pty")
            mode = arg.substr(2);
        else
            return Usage();
    }
    // A baud of -1 means the family's own rate; since atoi reads a non-numeric value as 0, such a
    // value passes this check.
    if (mode.empty() || records < 0 || baud < -1)
        return Usage();
    TrialFamily made = MakeTrialFamily(family, records, sequences, mode == "tcp");
    std::unique_ptr<SimInstrument> sim = std::move(made.sim);
    if (!sim)
        return Usage();
    // An explicit 0 is kept, which the usage text says sends at once.
    options.baud = baud >= 0 ? baud : made.baud;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    WatchStop();
    if (mode == "tcp")
        return ServeTcp(*sim, options, port);
    if (mode == "pty")
        return ServePty(*sim, options, g_control);
    // Standard input and output get a single session, and the program exits when it ends, unlike
    // the pty loop.
    RunSimSession(*sim, STDIN_FILENO, STDOUT_FILENO, options, g_control);
    return 0;
}
