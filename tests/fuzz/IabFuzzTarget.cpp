// A receiver current file: its samples, and the pulses of every duration in them.
#include "tests/fuzz/FuzzTargets.h"

#include "positioning/CurrentFile.h"

#include <cstdlib>

int FuzzIab(const uint8_t* data, std::size_t size)
{
    static TPulseTables tables;
    const std::optional<TCurrentSamples> samples =
        ReadIabSamples(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!samples)
        return 0;
    for (int p = 0; p < PulseDuration::kCount; ++p) {
        TPulseTable& table = tables[std::size_t(p)];
        AnalyseCurrent(*samples, p, table);
        // Pulses lie 2T apart, give or take the 3 samples a start may move.
        if (table.size() * std::size_t(2 * PulseDuration::Samples(p) - 3) > std::size_t(samples->Count()))
            std::abort();
    }
    return 0;
}
