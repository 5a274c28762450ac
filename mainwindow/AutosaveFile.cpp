#include "mainwindow/AutosaveFile.h"

#include "platform/AppError.h"
#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

QString TAutosaveFile::DefaultFolder()
{
    return UserDataFolder(kFolderName);
}

TAutosaveFile::TAutosaveFile(const QString& folder) : m_folder(QDir::cleanPath(folder)) {}

TAutosaveFile::~TAutosaveFile() = default;

QString TAutosaveFile::Path() const
{
    return QDir(m_folder).filePath(kFileName);
}

bool TAutosaveFile::MakeFolder() const
{
    // Unsaved survey data are nobody else's business.
    return EnsurePrivateFolder(m_folder).has_value();
}

bool TAutosaveFile::Claim()
{
    if (Owned())
        return true;
    if (!MakeFolder())
        return false;
    auto lock = std::make_unique<QLockFile>(Path() + QStringLiteral(".lock"));
    // Held as long as the instance runs, however long that is: only a lock
    // whose process is gone counts as stale.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    m_lock = std::move(lock);
    return true;
}

bool TAutosaveFile::Owned() const
{
    return m_lock && m_lock->isLocked();
}

bool TAutosaveFile::Exists() const
{
    return Owned() && QFileInfo(Path()).isFile();
}

void TAutosaveFile::Remove()
{
    if (Owned())
        QFile::remove(Path());
}

void TAutosaveFile::PrepareFolder() const
{
    if (!MakeFolder())
        throw FileError(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(m_folder)));
}
