/*
 * Keeps one autosave copy per running instance in a private folder, each copy guarded by a lock
 * file named after it. Claim walks the copy names in order and keeps the first lock it gets.
 * LeftCopies, TakeOver and Discard then need that claim, and each takes a copy's own lock before
 * touching it, so that a copy held by another running instance is left alone.
 */
#include "mainwindow/AutosaveFile.h"

#include "platform/AppError.h"
#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace {

// The lock of a copy, held as long as the instance runs, however long that is:
// only a lock whose process is gone counts as stale.
std::unique_ptr<QLockFile> CopyLock(const QString& path)
{
    auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);
    return lock;
}

}  // namespace

QString TAutosaveFile::DefaultFolder()
{
    return UserDataFolder(kProgramDataFolderName);
}

QString TAutosaveFile::CopyName(int instance)
{
    // Instance 1, or any number below it, gives "tmp.bin"; instance 3 gives "tmp-3.bin".
    return instance <= 1 ? kFileName : QStringLiteral("tmp-%1.bin").arg(instance);
}

TAutosaveFile::TAutosaveFile(const QString& folder)
    : m_folder(QDir::cleanPath(folder)), m_path(QDir(m_folder).filePath(kFileName))
{
}

TAutosaveFile::~TAutosaveFile() = default;

QString TAutosaveFile::Path() const
{
    return m_path;
}

std::optional<QString> TAutosaveFile::MakeFolder(QString* error) const
{
    // Unsaved survey data are nobody else's business.
    return EnsurePrivateFolder(m_folder, error);
}

bool TAutosaveFile::Claim()
{
    if (Owned())
        return true;
    QString error;
    if (!MakeFolder(&error)) {
        m_problem = QStringLiteral("The autosave folder cannot be used. %1").arg(error);
        return false;
    }
    for (int instance = 1; instance <= kMaxCopies; ++instance) {
        const QString path = QDir(m_folder).filePath(CopyName(instance));
        std::unique_ptr<QLockFile> lock = CopyLock(path);
        // A zero timeout means a held name is skipped at once: with tmp.bin held by a running
        // instance, the next try is tmp-2.bin.
        if (lock->tryLock(0)) {
            m_lock = std::move(lock);
            m_path = path;
            m_problem.clear();
            return true;
        }
    }
    m_problem = QStringLiteral("%1 other running instances keep their autosave copies in %2.")
                    .arg(kMaxCopies)
                    .arg(QDir::toNativeSeparators(m_folder));
    return false;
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

void TAutosaveFile::Release()
{
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
}

QStringList TAutosaveFile::LeftCopies() const
{
    QStringList copies;
    if (!Owned())
        return copies;
    for (int instance = 1; instance <= kMaxCopies; ++instance) {
        const QString path = QDir(m_folder).filePath(CopyName(instance));
        if (path == m_path || !QFileInfo(path).isFile())
            continue;
        // The lock lives only for this expression, so a copy is listed when its lock is free, and
        // the lock is let go again at once.
        if (CopyLock(path)->tryLock(0))
            copies.append(path);
    }
    return copies;
}

bool TAutosaveFile::TakeOver(const QString& leftCopy)
{
    if (!Owned() || leftCopy == m_path)
        return Owned();
    const std::unique_ptr<QLockFile> lock = CopyLock(leftCopy);
    if (!lock->tryLock(0) || !QFileInfo(leftCopy).isFile())
        return false;
    // QFile::rename does not overwrite, so this instance's own file is deleted first; the left
    // copy's lock stays held until the function returns.
    QFile::remove(m_path);
    return QFile::rename(leftCopy, m_path);
}

void TAutosaveFile::Discard(const QString& copy)
{
    if (copy == m_path) {
        Remove();
        return;
    }
    const std::unique_ptr<QLockFile> lock = CopyLock(copy);
    // Without a claim nothing is deleted, and the lock is not even tried.
    if (Owned() && lock->tryLock(0))
        QFile::remove(copy);
}

void TAutosaveFile::PrepareFolder() const
{
    QString error;
    if (!MakeFolder(&error))
        throw FileError(QStringLiteral("Cannot create the folder %1. %2").arg(QDir::toNativeSeparators(m_folder), error));
}
