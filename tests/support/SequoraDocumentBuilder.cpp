/*
 * Lays out a sequence-program document as raw bytes in the host's byte order. Build sizes one
 * zeroed buffer for a 179-byte header, 16 bytes per electrode, 14 per quadripole and one reading
 * block per entry. It writes the header fields at fixed offsets, then the electrode table, the
 * quadripole table and the readings, in that order. Line fills a builder with a row of electrodes
 * and with entries whose values vary from row to row. Any byte no field covers stays zero.
 */
#include "tests/support/SequoraDocumentBuilder.h"

#include <algorithm>
#include <cstring>

namespace {

template <typename T>
void Put(QByteArray& bytes, qsizetype offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

void PutText(QByteArray& bytes, qsizetype offset, const QByteArray& text, qsizetype field)
{
    // At most field bytes are copied: shorter text leaves the rest of the field zero, and longer
    // text is cut off.
    std::memcpy(bytes.data() + offset, text.constData(), std::size_t(std::min(text.size(), field)));
}

}  // namespace

SequoraDocumentBuilder SequoraDocumentBuilder::Line(int electrodeCount, float spacing, int quadripoles)
{
    SequoraDocumentBuilder builder;
    for (int e = 0; e < electrodeCount; ++e)
        builder.electrodes.push_back({float(e) * spacing, 0.0f, 0.0f});
    for (int q = 0; q < quadripoles; ++q) {
        SequoraDocEntry entry;
        // first cycles through 1 to electrodeCount - 3, so first + 3 is still an electrode; max(1,
        // ...) keeps the modulus nonzero with fewer than four electrodes. With 10 electrodes and q
        // = 8, first is 1 + 8 % 7 = 2, giving A=2, B=5, M=3, N=4.
        const int16_t first = int16_t(1 + q % std::max(1, electrodeCount - 3));
        entry.abmn = {first, int16_t(first + 3), int16_t(first + 1), int16_t(first + 2)};
        entry.k = 6.28f * float(1 + q % 7);
        entry.vp = 100.0f + float(q % 50);
        entry.in = 50.0f;
        entry.dev = int16_t(q % 9);
        entry.windows = {int16_t(100 + q % 11), 80, 60, 40};
        builder.entries.push_back(entry);
    }
    return builder;
}

QByteArray SequoraDocumentBuilder::Build() const
{
    const bool ip = ipFlag == 1;
    // A reading holds Vp, In and dev in 10 bytes, and the IP flag 1 adds four 2-byte windows,
    // making 18; any other flag value writes no windows.
    const qsizetype readingSize = ip ? 18 : 10;
    QByteArray bytes(179 + 16 * qsizetype(electrodes.size()) + (14 + readingSize) * qsizetype(entries.size()), '\0');
    PutText(bytes, 0, magic, 5);
    PutText(bytes, 5, program, 7);
    PutText(bytes, 47, text1, 32);
    PutText(bytes, 79, text2, 48);
    Put(bytes, 143, ipFlag);
    Put(bytes, 149, stackMin);
    Put(bytes, 150, qmax);
    // A claimed count, when set, is written instead of the list size, so the header can disagree
    // with the tables that follow.
    Put(bytes, 151, electrodeCount.value_or(int16_t(electrodes.size())));
    Put(bytes, 153, pulseCode);
    Put(bytes, 155, stackMax);
    Put(bytes, 159, quadripoleCount.value_or(int16_t(entries.size())));
    PutText(bytes, 161, text3, 10);
    Put(bytes, 171, area);
    Put(bytes, 175, line);

    qsizetype offset = 179;
    for (const SequoraDocElectrode& electrode : electrodes) {
        // Each 16-byte electrode row holds x, y and z at +2, +6 and +10; its first two and last
        // two bytes stay zero.
        Put(bytes, offset + 2, electrode.x);
        Put(bytes, offset + 6, electrode.y);
        Put(bytes, offset + 10, electrode.z);
        offset += 16;
    }
    for (const SequoraDocEntry& entry : entries) {
        for (int e = 0; e < 4; ++e)
            Put(bytes, offset + 2 * e, entry.abmn[std::size_t(e)]);
        Put(bytes, offset + 10, entry.k);
        offset += 14;
    }
    for (const SequoraDocEntry& entry : entries) {
        Put(bytes, offset, entry.vp);
        Put(bytes, offset + 4, entry.in);
        Put(bytes, offset + 8, entry.dev);
        if (ip) {
            for (int w = 0; w < 4; ++w)
                Put(bytes, offset + 10 + 2 * w, entry.windows[std::size_t(w)]);
        }
        offset += readingSize;
    }
    return bytes;
}
