#include "processing/ProcessingCommands.h"

#include "tests/support/HeadlessHost.h"
#include "tests/support/SurveyBuilder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Rows 0 and 1 are overloaded and far off, the others alike.
std::unique_ptr<TKytral> Survey()
{
    return SurveyBuilder()
        .Electrodes(12, 5.0f)
        .Levels(3)
        .Each([](int row, TQuintMesure& r) {
            if (row == 0)
                r.Status.SetOverload(true);
            if (row == 1)
                r.Rho = 6000.0f;
        })
        .Build();
}

class AutomaticFiltering : public ::testing::Test {
protected:
    AutomaticFiltering()
    {
        host.programFolder = folder.path();
        host.Load(Survey());
    }

    void WriteFilterIni(const QByteArray& text)
    {
        QFile file(folder.filePath(QStringLiteral("Filter.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    bool Kept(int row) const { return host.data->Record(row)->Ignored == 0; }

    QTemporaryDir folder;
    HeadlessHost host;
    TProcessingCommands commands{host};
};

TEST_F(AutomaticFiltering, WithoutAFileEveryStageRunsWithTheDefaults)
{
    commands.Oskaaverage1Click();
    EXPECT_FALSE(Kept(0)) << "overloaded";
    EXPECT_FALSE(host.data->FChanged[0]) << "rejected rows are not marked";
    EXPECT_FALSE(Kept(1)) << "Rho above 5000";
    EXPECT_TRUE(Kept(2));
    EXPECT_EQ(host.refreshes, 3);
    EXPECT_EQ(host.longRuns, 1);
    EXPECT_FALSE(host.saved);
}

TEST_F(AutomaticFiltering, SettingsOfTheFileSwitchStagesOff)
{
    WriteFilterIni("[RejectOverload]\r\nExecute=0\r\n[Median]\r\nNbSpacing=0\r\n[Slice]\r\nNbSpacing=0\r\n");
    host.data->Record(5)->Rho = 150.0f;
    commands.Oskaaverage1Click();
    EXPECT_TRUE(Kept(0)) << "overload rejection off";
    EXPECT_FALSE(Kept(1));
    EXPECT_EQ(host.data->Record(5)->Rho, 150.0f) << "both passes off";
    EXPECT_EQ(host.refreshes, 2);
    EXPECT_FALSE(host.saved);
}

TEST_F(AutomaticFiltering, TheMeanPassSmoothsAndMarksWithAWideWindow)
{
    WriteFilterIni("[Median]\nNbSpacing=0\n[Slice]\nNbSpacing=3\n");
    host.data->Record(5)->Rho = 150.0f;
    commands.Oskaaverage1Click();
    EXPECT_LT(host.data->Record(5)->Rho, 150.0f);
    EXPECT_TRUE(host.data->FChanged[5]);
}

TEST_F(AutomaticFiltering, AnEditOfTheFileCountsAtTheNextRun)
{
    WriteFilterIni("[Filter]\nRhoMax=7000\n[Median]\nNbSpacing=0\n[Slice]\nNbSpacing=0\n");
    commands.Oskaaverage1Click();
    EXPECT_TRUE(Kept(1));
    WriteFilterIni("[Filter]\nRhoMax=5500\n[Median]\nNbSpacing=0\n[Slice]\nNbSpacing=0\n");
    commands.Oskaaverage1Click();
    EXPECT_FALSE(Kept(1));
}

TEST(AutomaticFilteringGuard, NothingWithoutADataSet)
{
    HeadlessHost host;
    TProcessingCommands commands{host};
    commands.Oskaaverage1Click();
    EXPECT_EQ(host.longRuns, 0);
    EXPECT_TRUE(host.saved);
}

}  // namespace
