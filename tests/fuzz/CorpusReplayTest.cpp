#include "tests/fuzz/DataFileFuzzTarget.h"
#include "tests/fuzz/RtfFuzzTarget.h"
#include "tests/fuzz/IniFileFuzzTarget.h"
#include "tests/fuzz/K3mFuzzTarget.h"
#include "tests/fuzz/ReceiverFuzzTargets.h"
#include "tests/fuzz/StoreDownloadFuzzTarget.h"
#include "tests/fuzz/UpdateFilesFuzzTarget.h"
#include "tests/fuzz/InstrumentFuzzTargets.h"
#include "tests/fuzz/XbtFuzzTarget.h"
#include "tests/fuzz/ZorvanFuzzTargets.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using FuzzTarget = int (*)(const uint8_t* data, std::size_t size);

// Every seed of a corpus folder through its fuzz target.
void ReplayCorpus(const char* folder, FuzzTarget target)
{
    SCOPED_TRACE(folder);
    const QDir corpus(QStringLiteral(VORLEX_FUZZ_CORPUS "/") + QString::fromLatin1(folder));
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

TEST(FuzzCorpus, ReceiverSeedsRoundTrip)
{
    ReplayCorpus("tavik6", FuzzTavik6);
    ReplayCorpus("tavik6_20", FuzzTavik6_20);
    ReplayCorpus("v9", FuzzKytralV9);
    ReplayCorpus("k3r", FuzzK3r);
}

// Every seed of the fuzz corpus goes through the fuzz target in each test run.
TEST(FuzzCorpus, DataFileSeedsRoundTrip)
{
    ReplayCorpus("datafile", FuzzDataFile);
}

TEST(FuzzCorpus, CurrentGenerationSeedsRebuild)
{
    ReplayCorpus("zorvan_dump", FuzzZorvanDump);
    ReplayCorpus("zorvan_qnt", FuzzZorvanQnt);
    ReplayCorpus("zorvan_records", FuzzZorvanRecords);
}

TEST(FuzzCorpus, MultiElectrodeSeedsRebuild)
{
    ReplayCorpus("k3m", FuzzK3m);
}

TEST(FuzzCorpus, UpdateFileSeedsAreRead)
{
    ReplayCorpus("updatefiles", FuzzUpdateFiles);
}

TEST(FuzzCorpus, SmallInstrumentSeedsPassTheirTargets)
{
    ReplayCorpus("tavik10", FuzzTavik10Dump);
    ReplayCorpus("tiko", FuzzTikoImage);
    ReplayCorpus("tiko1_1", FuzzTiko1_1Image);
    ReplayCorpus("mx4", FuzzMx4Transfer);
}

TEST(FuzzCorpus, BlockTransferSeedsEnd)
{
    ReplayCorpus("xbt", FuzzXbtTransfer);
}

TEST(FuzzCorpus, StoreDownloadSeedsEnd)
{
    ReplayCorpus("store_download", FuzzStoreDownload);
}

TEST(FuzzCorpus, IniFileSeedsParse)
{
    ReplayCorpus("inifile", FuzzIniFile);
}

TEST(FuzzCorpus, RtfSeedsRoundTrip)
{
    ReplayCorpus("rtf", FuzzRtf);
}
