#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class Interaction;

// The two kinds of file the converter reads: comma-separated values, one
// measurement a line, and the instruments' '#'-keyed text, one measurement a
// record of "name = value" fields.
enum class InputKind { Csv, KeyedText };

// CSV when the file's extension, upper-cased, is ".CSV"; keyed text otherwise.
InputKind InputKindOf(const QString& path);

// Input columns beyond this many are ignored: the column map has one entry each.
inline constexpr int kMaxInputColumns = 256;

// Larger input is refused rather than read: 64000 lines of 256 columns fit.
inline constexpr qint64 kMaxInputFileBytes = 256 * 1024 * 1024;

// What the readers show for input they cannot use.
QString InvalidFileText();

// The whole of an input file; a file that cannot be read, or one larger than
// kMaxInputFileBytes, is told to the user and gives nothing.
std::optional<QByteArray> LoadInputFile(const QString& path, Interaction& ui);

// Input text decoded by its byte-order mark (UTF-8, UTF-16), as Windows-1252
// without one.
QString DecodeInputText(const QByteArray& bytes);
