#pragma once

#include "tests/support/sims/SimInstrument.h"

#include <QList>
#include <map>
#include <mutex>

// The frames of the block framings, built as an instrument builds them.
// An A/B block: header (sequence in bits 7-6, count in 5-0), 32 payload bytes
// (data, then filler), check; count is data.size() unless given.
QByteArray EncodeXbtBlock(quint8 seq, const QByteArray& data, int count = -1, bool badCheck = false);
// A C block: echo, length word, payload, check over the payload's own length.
QByteArray EncodeXbtCBlock(quint16 number, quint16 word, const QByteArray& payload, bool badCheck = false);
QByteArray LittleEndian32(qint32 value);

// An instrument's command handshake: asleep it ignores the first polls and
// answers poll k (and every later one while asleep) with 0x40 and, if asked,
// its identification lines; awake it echoes 0x40. Any other byte starts a
// command pair: the complement makes it answer (the command, 0xFF while
// rejections are left, or a chosen other byte); a wrong complement gets 0xFF.
// Command 27 puts it back to sleep.
class CommandSim : public SimInstrument {
public:
    struct Options {
        int firstEchoAtPoll = 1;
        bool identify = true;
        QByteArray where = "Field station 3";
        QByteArray name = "KYTRAL SIM 1.0";
        QByteArray lineEnd = "\r\n";
        int rejections = 0;
        int otherReply = -1;
    };
    explicit CommandSim(Options options) : m_options(std::move(options)) {}

    int Polls() const { return m_polls; }
    // Each command accepted, in order.
    QByteArray Commands() const;
    // Command pairs received (accepted or not).
    int Pairs() const { return m_pairs; }
    // The poll numbers (from 1) after which each command pair began.
    QList<int> PairsAfterPoll() const;

protected:
    void OnByte(quint8 b, qint64 nowUs) override;

private:
    Options m_options;
    std::atomic<int> m_polls{0};
    std::atomic<int> m_pairs{0};
    bool m_awake = false;
    int m_pending = -1;
    mutable std::mutex m_mutex;
    QByteArray m_commands;
    QList<int> m_pairPolls;
};

// What goes wrong in an A or B transfer, by block index (from 0).
struct XbtSenderFaults {
    std::map<int, int> badCheck;      // block index → times sent with a bad check
    std::map<int, int> wrongSeq;      // block index → times sent with wrong sequence bits
    std::map<int, int> countAbove32;  // block index → times sent claiming 40 bytes
    std::map<int, QByteArray> strayBefore;  // block index → bytes sent before it, once
    int ignoreSizeRequests = 0;
};

// The instrument's side of an A transfer (or B, with the size first) over a
// given dump, with switches for what goes wrong on a line.
class XbtSenderSim : public SimInstrument {
public:
    using Faults = XbtSenderFaults;
    XbtSenderSim(QByteArray dump, bool sizeFirst, Faults faults = {})
        : m_dump(std::move(dump)), m_sizeFirst(sizeFirst), m_faults(std::move(faults))
    {
    }
    // The sequence bytes the host sent, in order.
    QByteArray Requests() const;

protected:
    void OnByte(quint8 b, qint64 nowUs) override;

private:
    void Serve(qint64 nowUs);
    static bool Take(std::map<int, int>& counts, int block);

    QByteArray m_dump;
    bool m_sizeFirst;
    Faults m_faults;
    bool m_sized = false;
    int m_lastSeq = -1;
    int m_block = 0;
    qint64 m_offset = 0;
    mutable std::mutex m_mutex;
    QByteArray m_requests;
};

// What goes wrong in a C transfer, by block index (from 0).
struct XbtCFaults {
    bool sendTotal = true;
    std::optional<qint32> total;              // announced instead of the dump's size
    std::map<int, quint16> word;             // block index → length word sent
    std::map<int, int> badCheck;             // block index → times sent with a bad check
    int wrongEchoOnceAt = -1;                // block index answered once with a wrong echo
    int silentAfterBlocks = -1;              // answers nothing after this many good blocks
    quint16 lowBits = 0x15;                  // bits 5-0 of every length word
};

// The instrument's side of a C transfer over a given dump.
class XbtCSim : public SimInstrument {
public:
    using Faults = XbtCFaults;
    XbtCSim(QByteArray dump, Faults faults = {}) : m_dump(std::move(dump)), m_faults(std::move(faults)) {}
    // The block numbers the host asked for, in order (the end exchange last).
    QList<int> Requests() const;

protected:
    void OnByte(quint8 b, qint64 nowUs) override;

private:
    void Answer(quint16 number, qint64 nowUs);

    QByteArray m_dump;
    Faults m_faults;
    bool m_synced = false;
    int m_low = -1;
    int m_lastNumber = -1;
    int m_block = -1;
    qint64 m_offset = 0;
    int m_lastLen = 0;
    mutable std::mutex m_mutex;
    QList<int> m_requests;
};
