/*
 * Answers each byte 7 with the next store's frame, numbered from 1, and stays mute for good after
 * a fault or past the memory size. Other bytes are only counted by the base class.
 */
#include "tests/support/sims/StoreSims.h"

StoreSim::StoreSim(int frameSize, QList<QByteArray> stores, int memorySize, Faults faults)
    : m_frameSize(frameSize), m_stores(std::move(stores)), m_memorySize(memorySize), m_faults(faults)
{
}

void StoreSim::OnByte(quint8 b, qint64 nowUs)
{
    if (b != kNextStore || m_mute)
        return;
    const int store = m_next++;
    if (store == m_faults.hangUpAt) {
        m_mute = true;
        HangUp();
        return;
    }
    // Example: with 3 stores and memory 5, requests 4 and 5 get zero frames, and the sixth mutes
    // the sim.
    if (store == m_faults.silentFrom || store > m_memorySize) {
        m_mute = true;
        return;
    }
    QByteArray frame = store <= m_stores.size() ? m_stores[store - 1] : QByteArray(m_frameSize, '\0');
    frame.resize(m_frameSize, '\0');
    if (store == m_faults.partialAt) {
        m_mute = true;
        frame.truncate(m_frameSize / 2);
    }
    Send(frame, nowUs);
}
