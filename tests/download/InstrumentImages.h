#pragma once

#include "common/TKytral.h"

#include <QByteArray>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Byte images of the small instruments' transfers, for tests, fuzz seeds and
// benchmarks.

template <typename T>
QByteArray BytesOf(const T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return QByteArray(reinterpret_cast<const char*>(&value), qsizetype(sizeof value));
}

// Bytes from hex text; blanks and line breaks are ignored.
inline QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', "").replace('\n', ""));
}

// The head a meter sends: a version word below the one with the comment, and
// the device type.
inline QByteArray MeterHead(uint8_t deviceType, uint32_t version = 1)
{
    return BytesOf(version) + BytesOf(deviceType);
}

// The head of every image the program writes: version, type, 1024-byte comment.
inline QByteArray DataFileHead(uint8_t deviceType, const QByteArray& comment)
{
    QByteArray text = comment.left(TKytral::kCommentSize - 1);
    text.append(TKytral::kCommentSize - text.size(), '\0');
    return BytesOf(DataFileVersion::Standard) + BytesOf(deviceType) + text;
}

// A small meter's transfer: its head, then records of array code 1 whose
// resistivity counts up from 100.
template <typename TStored>
QByteArray MeterTransfer(uint8_t deviceType, int records)
{
    QByteArray image = MeterHead(deviceType);
    for (int i = 0; i < records; ++i) {
        TStored stored;
        std::memset(&stored, 0, sizeof stored);
        stored.ArrayCode = 1;
        stored.Rho = 100.0f + float(i);
        image += BytesOf(stored);
    }
    return image;
}
