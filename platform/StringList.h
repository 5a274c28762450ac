#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Text split the way the program's string lists read it.
namespace StringList {

// The lines of a text broken at CR LF, LF or CR; a break at the very end opens
// no further line.
QStringList SplitLines(const QString& text);
// The lines of 8-bit text, split by the same rule, each decoded on its own and
// appended to lines (no copy of the whole text is decoded at once).
void AppendCp1252Lines(QStringList& lines, const QByteArray& text);
// The same lines handed to visit one at a time, so that no list of them is
// ever held; visit returns false to stop.
void ForEachCp1252Line(const QByteArray& text, const std::function<bool(const QString& line)>& visit);

// Text that starts with a byte-order mark, decoded as UTF-8 or UTF-16 (either
// byte order) without its mark; nothing for text without one.
std::optional<QString> DecodeMarkedText(const QByteArray& bytes);
// The lines of a text file as the string lists load it: decoded by its
// byte-order mark when it has one, as Windows-1252 otherwise; appended to lines.
void AppendFileLines(QStringList& lines, const QByteArray& bytes);

// Comma text: fields are separated by a comma or by blanks (any character up
// to the space) outside double quotes, blanks around a comma belonging to it.
// A field in double quotes may hold commas and blanks, "" standing for one
// quote. Two commas in a row, or a comma with only blanks after it, give an
// empty field.
QStringList SplitCommaText(const QString& text);
// The same quoting with another delimiter and blanks kept in the fields: only
// the delimiter separates.
QStringList SplitDelimitedText(const QString& text, QChar delimiter);
// A text field of a delimited file as CSV readers (and SplitDelimitedText)
// take it back whole: in double quotes, each inner quote doubled, when it
// holds the delimiter, a double quote or a line break; as it stands
// otherwise.
QString DelimitedField(const QString& text, QChar delimiter);

}  // namespace StringList
