/*
 * Checks that an atomic write that runs out of space on a tiny tmpfs fails with a FileError naming
 * the system's reason. It also checks that the earlier content stays in place and that no
 * temporary file is left behind. SmallTmpfs mounts that disk over a temporary folder for the test
 * and detaches it on destruction, and ReadAll reads the result back.
 */
#include "platform/AppError.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/mount.h>

namespace {

// A file system of a few kilobytes, mounted for the test's lifetime.
class SmallTmpfs {
public:
    explicit SmallTmpfs(const QString& folder) : m_folder(folder)
    {
        // Mounting needs privileges the test may not have, so a failure only leaves m_mounted
        // false and the test skips.
        m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                            "size=64k,mode=0700") == 0;
    }
    ~SmallTmpfs()
    {
        // MNT_DETACH unmounts lazily, so the unmount does not fail while something in the folder
        // is still open.
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    bool Mounted() const { return m_mounted; }

private:
    QString m_folder;
    bool m_mounted = false;
};

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A missing or unopenable file reads as empty, so a deleted file fails the comparison with the
    // old content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(AtomicFile, AFullDiskNamesItsReasonAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    SmallTmpfs disk(dir.path());
    if (!disk.Mounted())
        GTEST_SKIP() << "mounting a small tmpfs is not allowed here";
    const QString path = QDir(dir.path()).filePath(QStringLiteral("line.bin"));
    const QByteArray old("the file as it was saved before");
    WriteFileAtomically(path, old);
    // Both sizes must fail: 64 KiB is the whole disk while the old file already takes space on it,
    // and 1 MiB is far past it.
    for (const qsizetype size : {qsizetype(64 * 1024), qsizetype(1 << 20)}) {
        try {
            WriteFileAtomically(path, QByteArray(size, 'x'));
            ADD_FAILURE() << size << " bytes fitted on a 64 KiB disk";
        } catch (const FileError& e) {
            EXPECT_TRUE(e.Text().contains(QStringLiteral("No space left on device"))) << e.Text().toStdString();
            EXPECT_FALSE(e.Text().contains(QStringLiteral("Unknown error"))) << e.Text().toStdString();
        }
        EXPECT_EQ(ReadAll(path), old) << size;
        // QDir::Hidden makes files whose names begin with a dot count too, so a leftover temporary
        // is seen whatever its name.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("line.bin")})
            << "no temporary file left";
    }
}
