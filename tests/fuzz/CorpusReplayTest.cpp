#include "tests/fuzz/DataFileFuzzTarget.h"
#include "tests/fuzz/RtfFuzzTarget.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Every seed of a fuzz corpus goes through its fuzz target in each test run.
void ReplayCorpus(const char* name, int (*target)(const uint8_t*, std::size_t))
{
    const QDir corpus(QStringLiteral(VORLEX_FUZZ_CORPUS "/") + QLatin1String(name));
    const QStringList seeds = corpus.entryList(QDir::Files);
    ASSERT_FALSE(seeds.isEmpty()) << corpus.path().toStdString();
    for (const QString& seed : seeds) {
        SCOPED_TRACE(seed.toStdString());
        QFile file(corpus.filePath(seed));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(target(reinterpret_cast<const uint8_t*>(bytes.constData()), std::size_t(bytes.size())), 0);
    }
}

}  // namespace

TEST(FuzzCorpus, DataFileSeedsRoundTrip) { ReplayCorpus("datafile", FuzzDataFile); }
TEST(FuzzCorpus, RtfSeedsRoundTrip) { ReplayCorpus("rtf", FuzzRtf); }
