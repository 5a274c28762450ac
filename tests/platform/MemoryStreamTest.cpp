/*
 * Tests for an in-memory byte stream that reads and writes at a movable position. The tests cover
 * partial and typed reads, growing and shrinking, and saving to and loading from files. Each test
 * builds a fresh MemoryStream, writes bytes, and moves the position with Seek, SetSize or Rewind.
 * It then checks Read results, Bytes() and Position() against exact byte arrays. The file tests
 * run in a QTemporaryDir. They expect failures to surface as a thrown FileError, and a bounded
 * load to return false without touching the stream.
 */
#include "platform/MemoryStream.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(MemoryStream, ReadsWhatIsLeftAtTheEnd)
{
    MemoryStream s;
    s.Write("abcdef", 6);
    s.Seek(4);
    char buffer[8] = {};
    // After Seek(4) on six bytes only two remain, so Read returns 2 instead of the 8 asked for.
    // The position then sits at 6, where a second read returns 0.
    EXPECT_EQ(s.Read(buffer, 8), 2);
    EXPECT_EQ(QByteArray(buffer, 2), QByteArray("ef"));
    EXPECT_EQ(s.Read(buffer, 8), 0);
    EXPECT_EQ(s.Position(), 6);

    s.Seek(100);
    EXPECT_EQ(s.Read(buffer, 8), 0) << "a position past the end reads nothing";
}

TEST(MemoryStream, ReadValueFailsOnAPartialValue)
{
    MemoryStream s;
    s.Write("\x01\x02\x03", 3);
    s.Rewind();
    uint32_t value = 99;
    // Three bytes cannot fill a four-byte uint32_t, so the read fails and the output is expected
    // to be reset to 0 rather than left at its starting 99.
    EXPECT_FALSE(s.ReadValue(value));
    EXPECT_EQ(value, 0u);
}

TEST(MemoryStream, WritesGrowAndOverwrite)
{
    MemoryStream s;
    s.Write("hello", 5);
    s.Seek(1);
    s.Write("EL", 2);
    EXPECT_EQ(s.Bytes(), QByteArray("hELlo"));
    // Seeking to 7 on a five-byte stream and writing one byte grows it to 8 bytes. Bytes 5 and 6
    // must come out as zeros.
    s.Seek(7);
    s.Write("!", 1);
    EXPECT_EQ(s.Bytes(), QByteArray("hELlo\0\0!", 8)) << "a gap is zero-filled";
}

TEST(MemoryStream, SetSizeTruncatesAndGrowsWithZeros)
{
    MemoryStream s;
    s.Write("abcdef", 6);
    s.SetSize(3);
    EXPECT_EQ(s.Bytes(), QByteArray("abc"));
    EXPECT_EQ(s.Position(), 3) << "pulled back to the new end";
    s.Seek(1);
    // Growing from 3 to 5 adds two zero bytes at the end and does not move the position, which was
    // set to 1 just before.
    s.SetSize(5);
    EXPECT_EQ(s.Bytes(), QByteArray("abc\0\0", 5));
    EXPECT_EQ(s.Position(), 1) << "growing keeps the position";
}

TEST(MemoryStream, SavesAtomicallyAndReportsFailures)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.bin"));
    MemoryStream s;
    s.Write("first", 5);
    // SaveToFile has no return value to check, so success is proven by loading the file back into
    // a second stream.
    s.SaveToFile(path);

    MemoryStream loaded;
    loaded.LoadFromFile(path);
    EXPECT_EQ(loaded.Bytes(), QByteArray("first"));
    // Loading replaces the content and leaves the position at the start, not at the end of the
    // loaded bytes.
    EXPECT_EQ(loaded.Position(), 0);

    // A missing parent folder on save and a missing file on load both throw FileError rather than
    // returning a status.
    EXPECT_THROW(s.SaveToFile(dir.filePath(QStringLiteral("missing/data.bin"))), FileError);
    EXPECT_THROW(loaded.LoadFromFile(dir.filePath(QStringLiteral("absent.bin"))), FileError);

    // A directory in the file's place cannot be replaced: the error is reported.
    QDir(dir.path()).mkdir(QStringLiteral("taken.bin"));
    try {
        s.SaveToFile(dir.filePath(QStringLiteral("taken.bin")));
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.Text().contains(QStringLiteral("taken.bin")));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("data.bin")})
        << "no temporary file is left behind";
}

// A bounded read takes a file up to the bound and nothing beyond, also from a
// device that tells no size.
TEST(MemoryStream, BoundedLoadRefusesLargerFilesUnread)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.bin"));
    MemoryStream s;
    s.Write("0123456789", 10);
    s.SaveToFile(path);

    const struct {
        qint64 bound;
        bool read;
    } cases[] = {{10, true}, {11, true}, {9, false}, {0, false}};
    for (const auto& c : cases) {
        MemoryStream loaded;
        loaded.Write("old", 3);
        EXPECT_EQ(loaded.LoadFromFile(path, c.bound), c.read) << c.bound;
        EXPECT_EQ(loaded.Bytes(), c.read ? QByteArray("0123456789") : QByteArray("old")) << c.bound;
    }
    // /dev/zero tells no size and never ends, so only the bound of 1 << 20 bytes stops the read.
    // The load must return false and leave the stream empty. The check is skipped where the device
    // does not exist.
    if (QFile::exists(QStringLiteral("/dev/zero"))) {
        MemoryStream endless;
        EXPECT_FALSE(endless.LoadFromFile(QStringLiteral("/dev/zero"), 1 << 20));
        EXPECT_EQ(endless.Size(), 0);
    }
}
