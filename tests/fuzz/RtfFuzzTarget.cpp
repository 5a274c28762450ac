/*
 * Reads the bytes as rich text, writes it back and reads that again, aborting unless the plain
 * text matches.
 */
#include "tests/fuzz/RtfFuzzTarget.h"

#include "plots/RichText.h"

#include <cstdlib>

int FuzzRtf(const uint8_t* data, std::size_t size)
{
    const TRichText text = Rtf::Read(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    // Control characters other than breaks and tabs are not written.
    QString shown;
    for (QChar c : text.PlainText()) {
        // For example, a carriage return (0x0D) is dropped from the expected text, while newline
        // and tab are kept.
        if (c.unicode() >= 0x20 || c == u'\n' || c == u'\t')
            shown += c;
    }
    if (Rtf::Read(Rtf::Write(text)).PlainText() != shown)
        std::abort();
    return 0;
}
