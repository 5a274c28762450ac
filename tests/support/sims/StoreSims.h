#pragma once

#include "tests/support/sims/SimInstrument.h"

#include <QList>

// What goes wrong on a store instrument's line, by store number (from 1).
struct StoreSimFaults {
    // This store leaves in part (the first half), and nothing more follows.
    int partialAt = -1;
    // From this store on nothing is answered (the link stays up).
    int silentFrom = -1;
    // Asked for this store, the instrument cuts the link.
    int hangUpAt = -1;
};

// A receiver or V9 meter serving its memory one store per request: each byte
// 7 is answered with the next store's frame; after the stores it holds come
// empty stores (all zero, so flag 0) up to its memory size, then nothing. A
// byte 4 ends the download. The frames are the test's own, so any field
// (array codes beyond 9, a zero date) can be served.
class StoreSim : public SimInstrument {
public:
    using Faults = StoreSimFaults;
    static constexpr quint8 kNextStore = 7;
    static constexpr quint8 kEnd = 4;

    StoreSim(int frameSize, QList<QByteArray> stores, int memorySize, Faults faults = {});

    // Requests answered or not, and whether the host ended the download.
    int Requests() const { return ReceivedCount(kNextStore); }
    bool Ended() const { return ReceivedCount(kEnd) > 0; }

protected:
    void OnByte(quint8 b, qint64 nowUs) override;

private:
    int m_frameSize;
    QList<QByteArray> m_stores;
    int m_memorySize;
    Faults m_faults;
    int m_next = 1;
    bool m_mute = false;
};
