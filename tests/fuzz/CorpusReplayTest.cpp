#include "tests/fuzz/FuzzTargets.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QDir Corpora()
{
    return QDir(QStringLiteral(VORLEX_FUZZ_CORPUS));
}

class FuzzCorpus : public testing::TestWithParam<FuzzTarget> {};

// Every seed of a target's corpus goes through the target in each test run.
TEST_P(FuzzCorpus, EverySeedPassesItsTarget)
{
    const QDir corpus(Corpora().filePath(QLatin1String(GetParam().name)));
    const QStringList seeds = corpus.entryList(QDir::Files);
    ASSERT_FALSE(seeds.isEmpty()) << corpus.path().toStdString();
    for (const QString& seed : seeds) {
        SCOPED_TRACE(seed.toStdString());
        QFile file(corpus.filePath(seed));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(GetParam().function(reinterpret_cast<const uint8_t*>(bytes.constData()), std::size_t(bytes.size())),
                  0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, testing::ValuesIn(kFuzzTargets),
                         [](const testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });

// The build makes a fuzzer for each corpus folder, from the target of its name.
TEST(FuzzCorpusFolders, EachHasItsTarget)
{
    const QStringList folders = Corpora().entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_FALSE(folders.isEmpty()) << Corpora().path().toStdString();
    for (const QString& folder : folders)
        EXPECT_NE(FindFuzzTarget(folder.toStdString()), nullptr) << folder.toStdString();
}

}  // namespace
