#include "platform/StringList.h"

#include "platform/Cp1252.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <utility>

namespace StringList {

namespace {

// Calls addLine(start, length) for each line of text[0 .. size - 1];
// nextBreak(from) is the index of the first CR or LF from there on, or size.
template <typename Char, typename NextBreak, typename AddLine>
void ForEachLine(const Char* text, qsizetype size, NextBreak nextBreak, AddLine addLine)
{
    qsizetype start = 0;
    while (start < size) {
        const qsizetype i = nextBreak(start);
        if (i >= size) {
            addLine(start, size - start);
            return;
        }
        addLine(start, i - start);
        const bool crLf = text[i] == Char('\r') && i + 1 < size && text[i + 1] == Char('\n');
        start = i + (crLf ? 2 : 1);
    }
}

// The line breaks of 8-bit text, found by the C library's memchr rather than
// byte by byte; the next CR and the next LF are each looked for again only
// once passed.
class ByteBreaks {
public:
    ByteBreaks(const char* text, qsizetype size) : m_text(text), m_size(size) {}

    qsizetype operator()(qsizetype from)
    {
        if (m_cr < from)
            m_cr = Find('\r', from);
        if (m_lf < from)
            m_lf = Find('\n', from);
        return std::min(m_cr, m_lf);
    }

private:
    qsizetype Find(char c, qsizetype from) const
    {
        const void* found = std::memchr(m_text + from, c, std::size_t(m_size - from));
        return found ? static_cast<const char*>(found) - m_text : m_size;
    }

    const char* m_text;
    qsizetype m_size;
    qsizetype m_cr = -1;
    qsizetype m_lf = -1;
};

}  // namespace

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    const QChar* data = text.constData();
    const qsizetype size = text.size();
    const auto nextBreak = [&](qsizetype i) {
        while (i < size && data[i] != u'\r' && data[i] != u'\n')
            ++i;
        return i;
    };
    ForEachLine(data, size, nextBreak, [&](qsizetype start, qsizetype length) {
        lines.append(text.mid(start, length));
    });
    return lines;
}

void ForEachCp1252Line(const QByteArray& text, const std::function<bool(const QString&)>& visit)
{
    const char* data = text.constData();
    bool going = true;
    ForEachLine(data, text.size(), ByteBreaks(data, text.size()), [&](qsizetype start, qsizetype length) {
        if (going)
            going = visit(Cp1252::Decode(data + start, length));
    });
}

void AppendCp1252Lines(QStringList& lines, const QByteArray& text)
{
    // The lines' slots are made at once and filled in place: a report of
    // thousands of lines would otherwise grow the list a line at a time. Only
    // a lone CR makes a line that the count of LFs leaves out.
    qsizetype used = lines.size();
    lines.resize(used + text.count('\n') + 1);
    const char* data = text.constData();
    ForEachLine(data, text.size(), ByteBreaks(data, text.size()), [&](qsizetype start, qsizetype length) {
        QString line = Cp1252::Decode(data + start, length);
        if (used < lines.size())
            lines.data()[used] = std::move(line);
        else
            lines.append(std::move(line));
        ++used;
    });
    lines.resize(used);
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

namespace {

// Comma text with the given delimiter; blanks around it belong to it and
// separate fields when blanksSeparate, and are field text otherwise.
QStringList SplitFields(const QString& text, QChar delimiter, bool blanksSeparate)
{
    QStringList fields;
    const qsizetype size = text.size();
    qsizetype i = 0;
    const auto isBlank = [&](qsizetype at) { return blanksSeparate && IsBlank(text[at]); };
    const auto skipBlanks = [&] {
        while (i < size && isBlank(i))
            ++i;
    };
    skipBlanks();
    while (i < size) {
        if (text[i] == u'"') {
            fields.append(ReadQuoted(text, i));
        } else {
            const qsizetype start = i;
            while (i < size && !isBlank(i) && text[i] != delimiter)
                ++i;
            fields.append(text.mid(start, i - start));
        }
        skipBlanks();
        if (i < size && text[i] == delimiter) {
            ++i;
            skipBlanks();
            if (i == size)
                fields.append(QString());
        }
    }
    return fields;
}

}  // namespace

QStringList SplitCommaText(const QString& text)
{
    return SplitFields(text, u',', true);
}

QStringList SplitDelimitedText(const QString& text, QChar delimiter)
{
    return SplitFields(text, delimiter, false);
}

QString DelimitedField(const QString& text, QChar delimiter)
{
    const bool plain = std::none_of(text.begin(), text.end(), [delimiter](QChar c) {
        return c == delimiter || c == u'"' || c == u'\r' || c == u'\n';
    });
    if (plain)
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

std::optional<QString> DecodeMarkedText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringDecoder::Utf16);
        return utf16(bytes);
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    return std::nullopt;
}

void AppendFileLines(QStringList& lines, const QByteArray& bytes)
{
    if (const std::optional<QString> text = DecodeMarkedText(bytes))
        lines.append(SplitLines(*text));
    else
        AppendCp1252Lines(lines, bytes);
}

}  // namespace StringList
