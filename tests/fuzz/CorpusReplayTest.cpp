#include "tests/fuzz/DataFileFuzzTarget.h"
#include "tests/fuzz/UpdateFilesFuzzTarget.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// Every seed of the fuzz corpus goes through the fuzz target in each test run.
TEST(FuzzCorpus, DataFileSeedsRoundTrip)
{
    const QDir corpus(QStringLiteral(VORLEX_FUZZ_CORPUS "/datafile"));
    const QStringList seeds = corpus.entryList(QDir::Files);
    ASSERT_FALSE(seeds.isEmpty()) << corpus.path().toStdString();
    for (const QString& seed : seeds) {
        SCOPED_TRACE(seed.toStdString());
        QFile file(corpus.filePath(seed));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(FuzzDataFile(reinterpret_cast<const uint8_t*>(bytes.constData()), std::size_t(bytes.size())), 0);
    }
}

TEST(FuzzCorpus, UpdateFileSeedsAreRead)
{
    const QDir corpus(QStringLiteral(VORLEX_FUZZ_CORPUS "/updatefiles"));
    const QStringList seeds = corpus.entryList(QDir::Files);
    ASSERT_FALSE(seeds.isEmpty()) << corpus.path().toStdString();
    for (const QString& seed : seeds) {
        SCOPED_TRACE(seed.toStdString());
        QFile file(corpus.filePath(seed));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(FuzzUpdateFiles(reinterpret_cast<const uint8_t*>(bytes.constData()), std::size_t(bytes.size())), 0);
    }
}
