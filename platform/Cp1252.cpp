#include "platform/Cp1252.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Unicode of the bytes 0x80-0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Unicode of every byte: a decode is one look-up per byte, however long the
// text (reports decode hundreds of thousands of lines).
constexpr std::array<char16_t, 256> kUnicode = [] {
    std::array<char16_t, 256> table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte)
        table[byte] = byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : char16_t(byte);
    return table;
}();

char FromUnicode(char16_t unit)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return char(unit);
    const auto found = std::find(kHighControls.begin(), kHighControls.end(), unit);
    if (found != kHighControls.end())
        return char(0x80 + (found - kHighControls.begin()));
    return '?';
}

}  // namespace

namespace Cp1252 {

QString Decode(const char* bytes, qsizetype count)
{
    if (count <= 0)
        return QString();
    // Latin-1 by Qt's vector code; only bytes 0x80-0x9F then differ, and
    // they are looked for eight at a time (reports are mostly ASCII).
    QString text = QString::fromLatin1(bytes, count);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    const auto correct = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i)
            out[i] = kUnicode[static_cast<unsigned char>(bytes[i])];
    };
    qsizetype i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        if ((word & 0x8080808080808080u) != 0)
            correct(i, i + 8);
    }
    correct(i, count);
    return text;
}

QByteArray Encode(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A surrogate pair is one character that the code page lacks.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        bytes.append(FromUnicode(c.unicode()));
    }
    return bytes;
}

char EncodeChar(QChar c)
{
    return FromUnicode(c.unicode());
}

QByteArray FieldBytes(const char* field, std::size_t size)
{
    const void* nul = std::memchr(field, '\0', size);
    const std::size_t length = nul ? std::size_t(static_cast<const char*>(nul) - field) : size;
    return QByteArray(field, qsizetype(length));
}

void SetField(char* field, std::size_t size, const QByteArray& bytes, bool keepTerminator)
{
    if (size == 0)
        return;
    const std::size_t room = keepTerminator ? size - 1 : size;
    const std::size_t length = std::min<std::size_t>(room, std::size_t(bytes.size()));
    std::memcpy(field, bytes.constData(), length);
    std::memset(field + length, 0, size - length);
}

}  // namespace Cp1252
