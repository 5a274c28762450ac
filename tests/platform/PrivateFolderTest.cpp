/*
 * Tests that EnsurePrivateFolder creates a folder, with its missing parents, or closes an existing
 * one to everyone but its owner. In both cases it returns the path as given. It must refuse a
 * symbolic link, a plain file and an empty path, each with a filled error text, and must leave the
 * folder behind a link unchanged.
 */
#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Returns only the permission bits. lstat inspects a link itself rather than what it points to.
mode_t Mode(const QString& path)
{
    struct stat info {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0);
    return info.st_mode & 0777;
}

}  // namespace

TEST(PrivateFolder, CreatedOrClosedToOthers)
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("cache/Kytral/Updates"));
    // Three folder levels are missing here, and the deepest one is checked for mode 0700.
    ASSERT_EQ(EnsurePrivateFolder(fresh), fresh);
    EXPECT_EQ(Mode(fresh), 0700u);

    const QString open = dir.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkdir(open));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    // A trailing slash is accepted and kept in the returned path, and the mode 0777 is narrowed to
    // 0700.
    EXPECT_EQ(EnsurePrivateFolder(open + QStringLiteral("/")), open + QStringLiteral("/"));
    EXPECT_EQ(Mode(open), 0700u);
}

TEST(PrivateFolder, LinksAndFilesAreRefused)
{
    QTemporaryDir dir;
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkdir(elsewhere));
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0755), 0);
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(elsewhere, link));
    const QString file = dir.filePath(QStringLiteral("file"));
    QFile(file).open(QIODevice::WriteOnly);

    // The link with a trailing slash must be refused too, so the slash must not lead to following
    // the link into elsewhere.
    for (const QString& path : {link, link + QStringLiteral("/"), file, QString()}) {
        QString error;
        EXPECT_FALSE(EnsurePrivateFolder(path, &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(Mode(elsewhere), 0755u) << "the folder behind the link is left as it was";
}
