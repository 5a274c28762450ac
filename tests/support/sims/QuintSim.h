#pragma once

#include "tests/support/sims/XbtSims.h"

#include <QByteArray>
#include <QList>
#include <map>
#include <memory>
#include <mutex>

// One store the current-generation instrument holds: its number, the date
// word of version 3, and the stored record (236 or 272 bytes).
struct QuintStore {
    qint32 number = 1;
    quint32 dateWord = 0;
    QByteArray record;
};

// What goes wrong on the current-generation instrument's side.
struct QuintSimFaults {
    // Silent after the identification; after the dump version.
    bool silentAtVersion = false;
    bool silentAtSize = false;
    // Store index (from 0) → the wrong check word sent, and how often (-1: always).
    std::map<int, std::pair<quint32, int>> wrongCheck;
    // Store index → times its frame is cut after half its bytes.
    std::map<int, int> cutFrame;
    // Answers nothing once asked for this store index.
    int silentAtStore = -1;
    // After the dump version and size, sends filler bytes without end, as
    // fast as the link takes them.
    bool floodAfterHeader = false;
};

// The current-generation instrument: it answers the poll with its two
// identification lines, and in link mode (the modem or serial path) with four
// greeting bytes and the prompt ":>", then waits for command 38. It sends its
// dump version and record size, takes the first and last store numbers, and
// then either serves its stores one by one (0x0F: send again, 0x55: next;
// after the last the number -1), after the selection text up to its zero
// byte or 11 bytes, or sends its block dump as a C transfer. Afterwards 0x55
// erases, answered by one byte per store of the range, 0x81 does not; in link
// mode the prompt follows and command 27 ends the session.
class QuintSim : public SimInstrument {
public:
    struct Options {
        quint32 version = 3;
        // The record size announced; -1: the version's own (224 or 260).
        qint64 size = -1;
        bool linkMode = false;
        QByteArray where = "Field station 3";
        QByteArray name = "QUINT SIM 2.1";
        QList<QuintStore> stores;
        // The block dump of versions 0x40000003 and 0x50000003.
        QByteArray dump;
        XbtCFaults blockFaults;
        QuintSimFaults faults;
    };

    explicit QuintSim(Options options);
    ~QuintSim() override;

    // What the host sent: the range, the selection bytes, the commands
    // accepted, and the byte that followed the transfer (-1: none yet).
    qint32 First() const { return m_first; }
    qint32 Last() const { return m_last; }
    QByteArray Selection() const;
    QByteArray Commands() const { return m_commands.Commands(); }
    int EndByte() const { return m_endByte; }
    // The index of the store last sent (-1 before the first).
    int StoreSent() const { return m_storeIndex; }

    static QByteArray Frame(const QuintStore& store, quint32 version, quint32 check);
    static quint32 CheckWord(const QByteArray& record, quint32 version);

protected:
    void OnByte(quint8 b, qint64 nowUs) override;
    void OnTaken(qint64 nowUs) override;

private:
    enum class Phase { Identify, StartCommand, Range, Selection, Stores, Blocks, Finished, EndCommand };

    void Forward(SimInstrument& inner, quint8 b, qint64 nowUs, int* frameSize = nullptr);
    void SendHeader(qint64 nowUs);
    void OnStoreRequest(quint8 b, qint64 nowUs);
    void SendStore(qint64 nowUs);
    void Finish(quint8 b, qint64 nowUs);
    bool AtEnd() const;
    int RecordSize() const;

    Options m_options;
    CommandSim m_commands;
    std::unique_ptr<XbtCSim> m_blocks;
    Phase m_phase = Phase::Identify;
    bool m_flooding = false;
    QByteArray m_range;
    std::atomic<qint32> m_first{0};
    std::atomic<qint32> m_last{0};
    mutable std::mutex m_mutex;
    QByteArray m_selection;
    std::atomic<int> m_storeIndex{-1};
    std::atomic<int> m_endByte{-1};
    bool m_blocksSynced = false;
    // Stores at or above the first asked for, in order.
    QList<QuintStore> m_served;
};
