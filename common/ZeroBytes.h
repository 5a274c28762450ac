#pragma once

#include <cstddef>
#include <cstring>

// The length of bytes[0 .. count - 1] once the zeros at its end are left out,
// compared by the C library 4096 bytes at a time: file tables are mostly the
// zeros of unused slots, and a byte-by-byte loop over hundreds of kilobytes
// is what a file open would otherwise spend its time on.
inline std::size_t LengthWithoutTrailingZeros(const char* bytes, std::size_t count)
{
    static constexpr std::size_t kPart = 4096;
    static constexpr char kZeros[kPart] = {};
    while (count > 0) {
        const std::size_t part = count % kPart != 0 ? count % kPart : kPart;
        if (std::memcmp(bytes + count - part, kZeros, part) != 0)
            break;
        count -= part;
    }
    return count;
}

inline bool AllBytesZero(const char* bytes, std::size_t count)
{
    return LengthWithoutTrailingZeros(bytes, count) == 0;
}
