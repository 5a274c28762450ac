#pragma once

#include "converter/ColumnMapping.h"

#include <QByteArray>
#include <QString>
#include <optional>

class Interaction;

// A map profile: the electrode array chosen (byte 0) and the low byte of each
// of the column map's entries (byte 1 + k for column k), 257 bytes in all.
inline constexpr int kMapProfileSize = 1 + kMaxInputColumns;

QByteArray MapProfileBytes(int arrayCode, const TColumnMap& map);

// Writes a profile whole (atomically); throws FileError when it cannot.
void SaveMapProfile(const QString& path, int arrayCode, const TColumnMap& map);

// Sets the entries that the profile holds, as they stand (a short profile
// leaves the others), and returns its array code. A code above 79 counts as
// 0. A profile without a converter's array code in byte 0 changes nothing and
// is refused ("Invalid file").
std::optional<int> ApplyMapProfile(const QByteArray& bytes, ColumnMapping& mapping, Interaction& ui);

// The same for a profile file; one that cannot be read is told to the user.
std::optional<int> LoadMapProfile(const QString& path, ColumnMapping& mapping, Interaction& ui);
