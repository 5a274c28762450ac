/*
 * Tests the automatic filtering command on a headless host whose program folder is a temporary
 * directory. On every run the command reads Filter.ini there, rejects overloaded rows, applies the
 * value limits, and runs the median and slice passes unless their NbSpacing is 0. Results show in
 * each row's Ignored flag, the FChanged marks, and the host's counts of refreshes and long runs.
 * Faulty filter values are reported in a single message, and some of them stop the run.
 */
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
    // The survey has twelve electrodes 5 m apart on three levels. Row 0 is overloaded and row 1
    // has Rho 6000, above the default maximum of 5000.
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
        // The folder is set before loading, so the command looks for Filter.ini in the temporary
        // directory.
        host.programFolder = folder.path();
        host.Load(Survey());
    }

    void WriteFilterIni(const QByteArray& text)
    {
        QFile file(folder.filePath(QStringLiteral("Filter.ini")));
        // ASSERT here only leaves this helper, and the test then runs on without the file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    bool Kept(int row) const { return host.data->Record(row)->Ignored == 0; }

    QTemporaryDir folder;
    HeadlessHost host;
    // Declared after host, so it is built once host is ready.
    TProcessingCommands commands{host};
};

TEST_F(AutomaticFiltering, WithoutAFileEveryStageRunsWithTheDefaults)
{
    commands.Oskaaverage1Click();
    EXPECT_FALSE(Kept(0)) << "overloaded";
    EXPECT_FALSE(host.data->FChanged[0]) << "rejected rows are not marked";
    EXPECT_FALSE(Kept(1)) << "Rho above 5000";
    EXPECT_TRUE(Kept(2));
    // With the defaults there are three refreshes; with both passes switched off there are two.
    EXPECT_EQ(host.refreshes, 3);
    EXPECT_EQ(host.longRuns, 1);
    EXPECT_FALSE(host.saved);
}

TEST_F(AutomaticFiltering, SettingsOfTheFileSwitchStagesOff)
{
    // Lines ending in CRLF are read the same as plain LF lines.
    WriteFilterIni("[RejectOverload]\r\nExecute=0\r\n[Median]\r\nNbSpacing=0\r\n[Slice]\r\nNbSpacing=0\r\n");
    // Among rows of Rho 100, a value of 150 would be changed by either pass, so finding it
    // unchanged shows both passes were skipped.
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
    // Only the slice pass runs, with a window three spacings wide; it lowers row 5's 150 and marks
    // the row changed.
    WriteFilterIni("[Median]\nNbSpacing=0\n[Slice]\nNbSpacing=3\n");
    host.data->Record(5)->Rho = 150.0f;
    commands.Oskaaverage1Click();
    EXPECT_LT(host.data->Record(5)->Rho, 150.0f);
    EXPECT_TRUE(host.data->FChanged[5]);
}

// The file is read again on each run: RhoMax 7000 keeps the Rho 6000 row, and 5500 then rejects
// it.
TEST_F(AutomaticFiltering, AnEditOfTheFileCountsAtTheNextRun)
{
    WriteFilterIni("[Filter]\nRhoMax=7000\n[Median]\nNbSpacing=0\n[Slice]\nNbSpacing=0\n");
    commands.Oskaaverage1Click();
    EXPECT_TRUE(Kept(1));
    WriteFilterIni("[Filter]\nRhoMax=5500\n[Median]\nNbSpacing=0\n[Slice]\nNbSpacing=0\n");
    commands.Oskaaverage1Click();
    EXPECT_FALSE(Kept(1));
}

// Each case uses a fresh folder, host and command, with both passes off before its [Filter] lines.
// An inverted pair or a negative maximum is reported and nothing runs, so even the overloaded row
// stays. Unreadable values are named as falling back to defaults, and filtering goes ahead.
TEST(AutomaticFilteringFile, ProblemsOfTheFileAreNamedBeforeFiltering)
{
    const struct {
        const char* what;
        const char* filter;  // the [Filter] lines
        const char* told;    // nullptr: nothing
        bool filtered, rhoOutlierKept;
    } cases[] = {
        {"an inverted pair", "Rhomin=100\nRhoMax=10\n", "Rhomin/RhoMax", false, true},
        {"a negative Dev maximum", "DevMax=-1\n", "DevMax", false, true},
        {"nan", "RhoMax=nan\n", "defaults are used: RhoMax.", true, false},
        {"an empty value", "RhoMax=\nVMin=x\n", "defaults are used: VMin, RhoMax.", true, false},
        {"a value beyond any number", "RhoMax=1e999\n", "RhoMax", true, false},
        {"a huge value bounds nothing", "RhoMax=1e300\n", nullptr, true, true},
        {"a huge minimum rejects all", "Rhomin=1e300\nRhoMax=1e300\n", nullptr, true, false},
    };
    for (const auto& c : cases) {
        QTemporaryDir folder;
        HeadlessHost host;
        host.programFolder = folder.path();
        host.Load(Survey());
        {
            QFile file(folder.filePath(QStringLiteral("Filter.ini")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("[Median]\nNbSpacing=0\n[Slice]\nNbSpacing=0\n[Filter]\n") + c.filter);
        }
        // The scripted interaction then expects exactly this message; AllAnswered checks that it
        // was shown.
        if (c.told)
            host.ui.Expect(QLatin1String(c.told));
        TProcessingCommands commands{host};
        commands.Oskaaverage1Click();
        EXPECT_TRUE(host.ui.AllAnswered()) << c.what;
        EXPECT_EQ(host.ui.Shown().size(), c.told ? 1u : 0u) << c.what << ": one message at most";
        EXPECT_EQ(host.longRuns, c.filtered ? 1 : 0) << c.what;
        EXPECT_EQ(host.data->Record(0)->Ignored == 0, !c.filtered) << c.what << ": the overloaded row";
        EXPECT_EQ(host.data->Record(1)->Ignored == 0, c.rhoOutlierKept) << c.what << ": Rho 6000";
    }
}

// Without a loaded data set the command starts no long run.
TEST(AutomaticFilteringGuard, NothingWithoutADataSet)
{
    HeadlessHost host;
    TProcessingCommands commands{host};
    commands.Oskaaverage1Click();
    EXPECT_EQ(host.longRuns, 0);
    EXPECT_TRUE(host.saved);
}

}  // namespace
