#pragma once

#include <QByteArray>
#include <QString>

// Writes bytes to a temporary file beside path and renames it over path only
// when everything was written: a failed save never leaves a half-written file.
// Throws FileError with the reason.
void WriteFileAtomically(const QString& path, const QByteArray& bytes);
