#include "tests/fuzz/K3mFuzzTarget.h"

#include "download/TKytralK4SequoraII.h"
#include "platform/MemoryStream.h"
#include "tests/fuzz/FuzzDoubles.h"

#include <QByteArray>
#include <algorithm>
#include <cstdlib>

namespace {

struct Harness {
    Harness() { data.SetSequenceSource(sequence); }
    InputSequence sequence;
    TKytralK4SequoraII data;
};

Harness& Shared()
{
    static Harness harness;
    return harness;
}

}  // namespace

int FuzzK3m(const uint8_t* data, std::size_t size)
{
    Harness& h = Shared();
    const char* bytes = reinterpret_cast<const char*>(data);
    const std::size_t start = TakeSequence(h.sequence, data, size);
    MemoryStream raw;
    // The reader only reads: the stream can stand on the input's own bytes.
    raw.Assign(QByteArray::fromRawData(bytes + start, qsizetype(size - start)));
    h.data.LoadRawDump(raw, QStringLiteral("/fuzz"));

    const int rows = h.data.RecordCount();
    if (rows > kK3mMaxEntries || h.data.FStream.Size() != TKytral::kHeaderSize + qint64(rows) * 248)
        std::abort();
    // The array code is the sequence's own, whatever its value: one code for
    // every record of the dump.
    for (int row = 1; row < rows; ++row) {
        if (h.data.Record(row)->ElArray != h.data.Record(0)->ElArray)
            std::abort();
    }
    return 0;
}
