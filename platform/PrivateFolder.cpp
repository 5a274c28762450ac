#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<QString> EnsurePrivateFolder(const QString& folder, QString* error)
{
    auto fail = [&](const QString& reason) -> std::optional<QString> {
        if (error)
            *error = QStringLiteral("Folder \"%1\": %2").arg(folder, reason);
        return std::nullopt;
    };
    if (folder.isEmpty())
        return fail(QStringLiteral("no folder given"));
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("cannot be created"));
    // Checked and changed through one handle, so the folder cannot be swapped
    // for a link between the check and the change.
    const int fd = ::open(QFile::encodeName(QDir::cleanPath(folder)).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return fail(errno == ELOOP || errno == ENOTDIR ? QStringLiteral("not a folder of its own")
                                                       : QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info {};
    QString problem;
    if (::fstat(fd, &info) != 0)
        problem = QString::fromLocal8Bit(std::strerror(errno));
    else if (info.st_uid != ::geteuid())
        problem = QStringLiteral("owned by another user");
    else if ((info.st_mode & 0077) != 0 && ::fchmod(fd, 0700) != 0)
        problem = QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    if (!problem.isEmpty())
        return fail(problem);
    return folder;
}

namespace {

// name below a standard location of the user, or below the home folder's
// usual place for it when the system names none.
QString UserFolder(QStandardPaths::StandardLocation location, const QString& homeFallback, const QString& name)
{
    QString base = QStandardPaths::writableLocation(location);
    if (base.isEmpty())
        base = QDir::home().filePath(homeFallback);
    return QDir(base).filePath(name);
}

}  // namespace

QString UserCacheFolder(const QString& name)
{
    return UserFolder(QStandardPaths::CacheLocation, QStringLiteral(".cache"), name);
}

QString UserDataFolder(const QString& name)
{
    return UserFolder(QStandardPaths::GenericDataLocation, QStringLiteral(".local/share"), name);
}
