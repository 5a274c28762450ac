#include "platform/StringList.h"

#include "platform/Cp1252.h"

namespace StringList {

namespace {

// Calls addLine(start, length) for each line of text[0 .. size - 1].
template <typename Char, typename AddLine>
void ForEachLine(const Char* text, qsizetype size, AddLine addLine)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const Char c = text[i];
        if (c != Char('\r') && c != Char('\n'))
            continue;
        addLine(start, i - start);
        if (c == Char('\r') && i + 1 < size && text[i + 1] == Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < size)
        addLine(start, size - start);
}

}  // namespace

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    ForEachLine(text.constData(), text.size(), [&](qsizetype start, qsizetype length) {
        lines.append(text.mid(start, length));
    });
    return lines;
}

void AppendCp1252Lines(QStringList& lines, const QByteArray& text)
{
    const char* data = text.constData();
    ForEachLine(data, text.size(), [&](qsizetype start, qsizetype length) {
        lines.append(Cp1252::Decode(data + start, length));
    });
}

namespace {

bool IsBlank(QChar c)
{
    return c.unicode() <= u' ';
}

// Reads a quoted field starting at the opening quote; stops after the closing
// quote, or at the end of the text when the quote is never closed.
QString ReadQuoted(const QString& text, qsizetype& i)
{
    QString field;
    for (++i; i < text.size(); ++i) {
        if (text[i] != u'"') {
            field.append(text[i]);
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == u'"') {
            field.append(u'"');
            ++i;
            continue;
        }
        ++i;
        break;
    }
    return field;
}

}  // namespace

QStringList SplitCommaText(const QString& text)
{
    QStringList fields;
    const qsizetype size = text.size();
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < size && IsBlank(text[i]))
            ++i;
    };
    skipBlanks();
    while (i < size) {
        if (text[i] == u'"') {
            fields.append(ReadQuoted(text, i));
        } else {
            const qsizetype start = i;
            while (i < size && !IsBlank(text[i]) && text[i] != u',')
                ++i;
            fields.append(text.mid(start, i - start));
        }
        skipBlanks();
        if (i < size && text[i] == u',') {
            ++i;
            skipBlanks();
            if (i == size)
                fields.append(QString());
        }
    }
    return fields;
}

}  // namespace StringList
