#pragma once

#include <QString>
#include <optional>

// A folder only this user may enter: created with its parents when missing,
// then checked to be a real folder (not a link) owned by this user, with every
// permission of group and others taken away. The folder, or nothing with the
// reason in error.
std::optional<QString> EnsurePrivateFolder(const QString& folder, QString* error = nullptr);

// name below the user's cache folder (the location for files the program can
// fetch again).
QString UserCacheFolder(const QString& name);
// name below the user's data folder (shared by the user's programs, usually
// ~/.local/share).
QString UserDataFolder(const QString& name);

// The program's own folder in the user's data folder: the autosave copy and
// the modem's phone book live there.
inline const QString kProgramDataFolderName = QStringLiteral("VorlexII");
