#pragma once

#include "tests/support/sims/SimSession.h"

#include <QString>
#include <thread>

// A simulated instrument on the master side of a new pseudo-terminal, served
// on its own thread; the port under test opens the slave side by its path.
// When the slave is closed the sim waits for the next user.
class PtyLink {
public:
    explicit PtyLink(SimInstrument& sim, SimLinkOptions options = {});
    ~PtyLink();
    PtyLink(const PtyLink&) = delete;
    PtyLink& operator=(const PtyLink&) = delete;

    QString SlavePath() const { return m_slavePath; }
    // Ends the sim's thread; the destructor does it too.
    void Stop();

    // A raw master side, the slave named in slavePath; -1 on failure.
    static int OpenRawMaster(QString& slavePath);

private:
    void Serve();

    SimInstrument& m_sim;
    SimLinkOptions m_options;
    int m_master = -1;
    QString m_slavePath;
    SimSessionControl m_control;
    std::thread m_thread;
};
