#pragma once

#include "common/TKytral.h"
#include "common/RowKeep.h"

#include <QByteArray>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstring>

// A data set's file image and the harness's copies of images each keep their
// own memory from one input to the next. Were an image shared between the two,
// the next save would copy it into fresh memory, and fresh memory (never
// reused at once under the address sanitizer) costs a page fault per page.

// The bytes become the data set's image, in the image's own memory.
inline void LoadImage(TKytral& data, const void* bytes, std::size_t size)
{
    data.FStream.SetSize(0);
    data.FStream.Write(bytes, qint64(size));
    data.FStream.Rewind();
}

inline void LoadImage(TKytral& data, const QByteArray& image)
{
    LoadImage(data, image.constData(), std::size_t(image.size()));
}

// kept becomes a copy of bytes, in its own memory.
inline void KeepCopy(QByteArray& kept, const QByteArray& bytes)
{
    kept.resize(bytes.size());
    if (!bytes.isEmpty())
        std::memcpy(kept.data(), bytes.constData(), std::size_t(bytes.size()));
}

inline QByteArray InputBytes(const uint8_t* data, std::size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Reports every row, as the report window does. The keep list and the report
// keep their memory from one input to the next; the report's lines are freed
// before the input ends, since an input that ends with more blocks allocated
// than it began with is run again by the fuzzer to look for a leak.
inline void ReportAllRows(TKytral& data)
{
    static const QByteArray label("1");
    static TRowKeepList rows;
    rows.assign(std::size_t(data.RecordCount()), TRowKeepEntry{true, label});
    static QStringList report;
    data.ReportRecords(report, rows, {}, nullptr);
    report.clear();
}
