// The line and comma-text splitters that every text import uses.
#include "tests/fuzz/FuzzTargets.h"

#include "platform/Cp1252.h"
#include "platform/StringList.h"

#include <QByteArray>
#include <cstdlib>

int FuzzCommaText(const uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    static QStringList lines;
    lines.clear();
    StringList::AppendCp1252Lines(lines, bytes);
    // Decoding line by line gives the lines of the decoded text.
    if (lines != StringList::SplitLines(Cp1252::Decode(bytes)))
        std::abort();
    for (const QString& line : lines) {
        const QStringList fields = StringList::SplitCommaText(line);
        // Every field comes from the line, so they cannot hold more characters.
        qsizetype characters = 0;
        for (const QString& field : fields)
            characters += field.size();
        if (characters > line.size())
            std::abort();
    }
    return 0;
}
