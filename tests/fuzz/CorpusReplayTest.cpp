#include "tests/fuzz/DataFileFuzzTarget.h"
#include "tests/fuzz/InstrumentFuzzTargets.h"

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

TEST(FuzzCorpus, InstrumentSeedsPassTheirTargets)
{
    struct Target {
        const char* folder;
        int (*run)(const uint8_t*, std::size_t);
    };
    for (const Target& target : {Target{"tavik10", FuzzTavik10Dump}, Target{"tiko", FuzzTikoImage},
                                 Target{"tiko1_1", FuzzTiko1_1Image}, Target{"mx4", FuzzMx4Transfer}}) {
        const QDir corpus(QStringLiteral(VORLEX_FUZZ_CORPUS "/") + QLatin1String(target.folder));
        const QStringList seeds = corpus.entryList(QDir::Files);
        ASSERT_FALSE(seeds.isEmpty()) << corpus.path().toStdString();
        for (const QString& seed : seeds) {
            SCOPED_TRACE((corpus.dirName() + QLatin1Char('/') + seed).toStdString());
            QFile file(corpus.filePath(seed));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            EXPECT_EQ(target.run(reinterpret_cast<const uint8_t*>(bytes.constData()), std::size_t(bytes.size())), 0);
        }
    }
}
