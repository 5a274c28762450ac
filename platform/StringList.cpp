#include "platform/StringList.h"

namespace StringList {

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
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
