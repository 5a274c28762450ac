#include "converter/CsvReader.h"

#include "converter/ConverterInput.h"
#include "platform/Interaction.h"
#include "platform/StringList.h"

#include <algorithm>

namespace {

constexpr QChar kNoBreakSpace(0x00A0);

// The blanks of a line by the rule of SplitCsvLine.
QString WithBlanksReplaced(const QString& line, QChar separator)
{
    // A line without a plain space comes back as it is, with no copy.
    if (!line.contains(u' '))
        return line;
    QString result;
    result.reserve(line.size());
    const qsizetype size = line.size();
    std::optional<QChar> before;
    for (qsizetype i = 0; i < size;) {
        if (line[i] != u' ') {
            before = line[i];
            result.append(line[i++]);
            continue;
        }
        qsizetype end = i;
        while (end < size && line[end] == u' ')
            ++end;
        // A run of blanks goes when the last kept character is the separator, when the run ends
        // the line, or when the separator follows it. With ";" the line "a b ; c" gives "a", a
        // no-break space, then "b;c". A leading run has nothing before it and is kept unless the
        // line ends or the separator follows.
        const bool dropped = before == separator || end == size || line[end] == separator;
        if (!dropped)
            result.append(QString(end - i, kNoBreakSpace));
        i = end;
    }
    return result;
}

bool HasNumberAfterFirstField(const QStringList& fields)
{
    // Field 0 never counts, so a one-field line is never data; min keeps an empty list in range.
    return std::any_of(fields.begin() + std::min<qsizetype>(1, fields.size()), fields.end(),
                       [](const QString& field) { return BeginsWithNumber(field); });
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsScanBlank(QChar c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

}  // namespace

QChar CsvSeparator(const QString& line)
{
    if (line.contains(u';'))
        return u';';
    if (line.contains(u'\t'))
        return u'\t';
    return u',';
}

QStringList SplitCsvLine(const QString& line)
{
    return SplitCsvLine(line, CsvSeparator(line));
}

QStringList SplitCsvLine(const QString& line, QChar separator)
{
    return StringList::SplitDelimitedText(WithBlanksReplaced(line, separator), separator);
}

bool BeginsWithNumber(QStringView field)
{
    qsizetype i = 0;
    while (i < field.size() && IsScanBlank(field[i]))
        ++i;
    if (i < field.size() && (field[i] == u'+' || field[i] == u'-'))
        ++i;
    // Only a sign and then one point may come before the digit: "+.5" begins a number, "..5" and
    // "e3" do not.
    if (i < field.size() && field[i] == u'.')
        ++i;
    return i < field.size() && IsDigit(field[i]);
}

std::optional<CsvColumns> ReadCsvColumns(const QByteArray& bytes, Interaction& ui)
{
    CsvColumns csv;
    StringList::AppendFileLines(csv.lines, bytes);
    QStringList header;
    QStringList data;
    bool found = false;
    for (qsizetype i = 0; i < csv.lines.size() && !found; ++i) {
        QStringList fields = SplitCsvLine(csv.lines[i]);
        if (HasNumberAfterFirstField(fields)) {
            csv.firstDataLine = int(i);
            data = std::move(fields);
            found = true;
        } else if (i == 0) {
            if (fields.size() < 2) {
                ui.ShowMessage(QStringLiteral("Invalid file, please set Comma as spreadsheet separator"));
                return std::nullopt;
            }
            csv.elArray = fields[1] == u"El-array";
            header = std::move(fields);
        }
    }
    if (!found) {
        ui.ShowMessage(InvalidFileText());
        return std::nullopt;
    }
    if (csv.firstDataLine == 0)
        csv.elArray = false;

    csv.fieldCount = int(data.size());
    const int first = csv.FirstColumnField();
    // Fields before the first column and columns past 256 are not listed; a data line shorter than
    // the first column lists none.
    const int columns = std::clamp(int(data.size()) - first, 0, kMaxInputColumns);
    for (int k = 0; k < columns; ++k) {
        csv.columnTexts.append(data[first + k]);
        csv.fieldNames.append(first + k < header.size() ? header[first + k] : QString());
    }
    // The memo joins every line up to and including the first data line with LF.
    csv.memo = csv.lines.mid(0, csv.firstDataLine + 1).join(u'\n');
    return csv;
}
