#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>

// The 8-bit text of data files, instrument records and exports: Windows-1252.
// The five bytes that code page leaves undefined map to the C1 controls of the
// same value, so every byte sequence survives a decode and encode unchanged.
namespace Cp1252 {

QString Decode(const char* bytes, qsizetype count);
inline QString Decode(const QByteArray& bytes) { return Decode(bytes.constData(), bytes.size()); }

// Characters outside the code page become '?'.
QByteArray Encode(const QString& text);
// One UTF-16 unit; '?' when the code page lacks it.
char EncodeChar(QChar c);

// The bytes of a fixed-size text field up to its first NUL, never reading past
// the field (a field may be full, without NUL).
QByteArray FieldBytes(const char* field, std::size_t size);
inline QString FieldText(const char* field, std::size_t size) { return Decode(FieldBytes(field, size)); }

// Fills a fixed-size field with the text and zero bytes after it; the text is
// cut so that at least one NUL remains when keepTerminator is set.
void SetField(char* field, std::size_t size, const QByteArray& bytes, bool keepTerminator = true);

}  // namespace Cp1252
