#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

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

// Comma text: fields are separated by a comma or by blanks (any character up
// to the space) outside double quotes, blanks around a comma belonging to it.
// A field in double quotes may hold commas and blanks, "" standing for one
// quote. Two commas in a row, or a comma with only blanks after it, give an
// empty field.
QStringList SplitCommaText(const QString& text);

}  // namespace StringList
