/*
 * Tests the I-PELIDROME current import. The fixture loads a dipole line into a HeadlessHost, sets
 * the times of three rows, and writes one receiver IAB file with sample blocks. Import scripts the
 * open-file dialog with a chosen path and the values dialog with an answer function, then runs the
 * command, which sets the currents of matching rows. The tests check what the dialog shows, which
 * rows get the file's current and a rescaled Rho, how the typed time difference shifts the match,
 * the rejection of a non-number, cancelling, and the cases where nothing is shown.
 */
#include "positioning/PelidromeImport.h"

#include "common/PackedDate.h"
#include "platform/FileDialog.h"
#include "processing/CorrectionCommands.h"
#include "tests/processing/DipoleLine.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/IabWriter.h"
#include "tests/support/RegionalText.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ScriptedDialog.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// kStart is a count of seconds since 1990, as FirstPulse passes it to SecondsSince1990ToDateTime.
// kSecond is one second as a fraction of a day, the unit DateTime uses.
constexpr uint32_t kStart = 1000000000;
constexpr double kSecond = 1.0 / 86400.0;
constexpr float kCurrent = 2.5f;

// Three dipole rows of 2000 ms pulses, Stack 4, In 100, whose pulses a
// receiver recorded: ten pulses of 2.5 from kStart + 4 s on, 4 s apart. A row
// expects its first pulse 4 s + 4 (4 s - 1 s) = 16 s after its time.
class PelidromeImportTest : public ::testing::Test {
protected:
    // Each row's DateTime is placed 16 s before the first pulse, which works out to kStart - 12 s.
    PelidromeImportTest()
    {
        host.Load(DipoleLine());
        for (int row = 0; row < 3; ++row) {
            TQuintMesure& r = Row(row);
            r.Time = 2000.0f;
            r.Stack = 4.0f;
            r.DateTime = FirstPulse() - 16.0 * kSecond;
        }
        m_file = Write(QStringLiteral("receiver.iab"),
                       Iab::SampleBlocks(kStart, Iab::SquareWave(200, kCurrent, 12, 400)));
    }

    // kStart + 4 s, expressed in days.
    static double FirstPulse() { return SecondsSince1990ToDateTime(int32_t(kStart)) + 4.0 * kSecond; }
    TQuintMesure& Row(int row) { return *host.data->Record(row); }

    QString Write(const QString& name, const QByteArray& bytes) { return WriteTestFile(m_dir, name, bytes); }

    // The command with the file chosen and the dialog answered.
    void Import(const QString& file, std::function<bool(TPelidromeValues&)> answer)
    {
        host.ui.ExpectOpen(QStringList{file});
        dialog.answer = std::move(answer);
        command.ImportIPELIDROME1Click();
        EXPECT_TRUE(host.ui.AllAnswered());
    }

    static bool Ok(TPelidromeValues&) { return true; }

    QTemporaryDir m_dir;
    QString m_file;
    HeadlessHost host;
    FileDialog openDialog;
    ScriptedDialog<TPelidromeValues> dialog;
    // Members are constructed in declaration order, so host, openDialog and dialog already exist
    // when command takes them by reference.
    TPelidromeImport command{host, openDialog, dialog};
};

TEST_F(PelidromeImportTest, TheDialogShowsThePulsesOfEachDuration)
{
    // The answer returns false (cancel), but the values offered are still recorded for inspection.
    Import(m_file, [](TPelidromeValues&) { return false; });
    const TPelidromeValues& shown = dialog.Offered();
    EXPECT_EQ(shown.fileName, m_file);
    EXPECT_EQ(shown.dateAdjust, QStringLiteral("0"));
    // The entry at index 2 counts the file's ten pulses, and a start time follows the fixed text.
    EXPECT_TRUE(shown.pulses[2].startsWith(QStringLiteral("10 datas, started at ")));
    EXPECT_GT(shown.pulses[2].size(), QStringLiteral("10 datas, started at ").size());
    const std::vector<FileDialog>& files = host.ui.FileDialogsShown();
    ASSERT_EQ(files.size(), 1u);
    const std::vector<FileType> types = {{QStringLiteral("I-PELIDROME (*iab)"), QStringLiteral("*.iab")},
                                         {QStringLiteral("All (*.*)"), QStringLiteral("*.*")}};
    EXPECT_EQ(files[0].fileTypes, types);
}

TEST_F(PelidromeImportTest, AFileWithoutSamplesShowsNoPulse)
{
    // The file has two 'C' blocks and no sample blocks, so each entry counts 0 with no start time,
    // and OK leaves row 0's current at 100.
    Import(Write(QStringLiteral("setup.iab"), Iab::Block('C', kStart) + Iab::Block('C', kStart)), Ok);
    for (const QString& text : dialog.Offered().pulses)
        EXPECT_EQ(text, QStringLiteral("0 datas, started at "));
    EXPECT_EQ(Row(0).In, 100.0f);
}

TEST_F(PelidromeImportTest, OkSetsTheCurrentsOfTheKeptRowsThatFindTheirPulses)
{
    // Row 1 is not kept and row 2 has a Stack of 0, so neither should take the file's current.
    // Only row 0 stays eligible.
    host.rows[1].Kept = false;
    Row(2).Stack = 0.0f;
    // A negative voltage gives a negative Rho, made positive.
    Row(0).Vp = -50.0f;
    const float rho0 = Row(0).Rho;
    const float rho2 = Row(2).Rho;
    Import(m_file, Ok);
    EXPECT_FLOAT_EQ(Row(0).In, kCurrent);
    // The old current over the new one, 100 / 2.5 = 40, scales Rho fortyfold. The tolerance is 0.1
    // % of the expected value.
    EXPECT_NEAR(Row(0).Rho, rho0 * 100.0f / kCurrent, 1e-3f * rho0 * 40.0f);
    EXPECT_EQ(Row(1).In, 100.0f);
    EXPECT_EQ(Row(2).In, 100.0f);
    EXPECT_EQ(Row(2).Rho, rho2);
    EXPECT_EQ(ChangedMarks(*host.data), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(host.Ignored(1));
    // The import changes rows but leaves saving to the user.
    EXPECT_FALSE(host.saved);
}

TEST_F(PelidromeImportTest, TheTimeDifferenceMovesTheExpectedPulses)
{
    struct Case {
        const char* what;
        double rowShiftSeconds;
        QString difference;
        float in;
    };
    // rowShiftSeconds moves the row off the pulse train, and difference is the text typed into the
    // dialog. In the 3.5 s case, 1 s remains after the correction and the pulse is still found. In
    // the last case, -3 doubles the gap to 6 s, so no pulse is found and In stays 100.
    const Case cases[] = {
        {"3 s late", -3.0, QStringLiteral("3"), kCurrent},
        {"3 s early", 3.0, QStringLiteral("-3"), kCurrent},
        {"3.5 s late, 2.5 s said: 1 s off", -3.5, Regional("2.5"), kCurrent},
        {"not said", -3.0, QStringLiteral("0"), 100.0f},
        {"3 s late, said the other way", -3.0, QStringLiteral("-3"), 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The line is reloaded for each case, so a current set in one case does not carry into the
        // next.
        host.Load(DipoleLine());
        Row(0).Time = 2000.0f;
        Row(0).Stack = 4.0f;
        Row(0).DateTime = FirstPulse() - 16.0 * kSecond + c.rowShiftSeconds * kSecond;
        Import(m_file, [&](TPelidromeValues& values) {
            values.dateAdjust = c.difference;
            return true;
        });
        EXPECT_FLOAT_EQ(Row(0).In, c.in);
    }
}

TEST_F(PelidromeImportTest, ATimeDifferenceThatIsNoNumberKeepsTheDialog)
{
    // The check callback runs while the dialog is up. With "x" it must fail and show NotANumber,
    // which the host is told to expect before the call. With "0" it passes, so OK goes through.
    Import(m_file, [this](TPelidromeValues& values) {
        values.dateAdjust = QStringLiteral("x");
        host.ui.Expect(CorrectionText::NotANumber);
        EXPECT_FALSE(values.check(values));
        values.dateAdjust = QStringLiteral("0");
        return values.check(values);
    });
    EXPECT_FLOAT_EQ(Row(0).In, kCurrent);
}

TEST_F(PelidromeImportTest, CancelChangesNoCurrentButLeavesTheDataUnsaved)
{
    // Cancelling still refreshes the view once and leaves the data marked unsaved.
    Import(m_file, [](TPelidromeValues&) { return false; });
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(Row(row).In, 100.0f);
    EXPECT_FALSE(host.saved);
    EXPECT_EQ(host.refreshes, 1);
}

TEST_F(PelidromeImportTest, NothingWithoutADataSetFromAFileOrADownload)
{
    // A bare TKytral with one record: the command returns before offering the values dialog and
    // leaves saved set.
    auto plain = std::make_unique<TKytral>();
    plain->AppendRecord()->In = 100.0f;
    host.Load(std::move(plain));
    Import(m_file, nullptr);
    EXPECT_TRUE(dialog.shown.empty());
    EXPECT_TRUE(host.saved);

    host.Load(DipoleLine());
    // A cancelled file choice also ends the command before the values dialog.
    host.ui.ExpectOpen(std::nullopt);
    command.ImportIPELIDROME1Click();
    EXPECT_TRUE(dialog.shown.empty());
    EXPECT_TRUE(host.saved);
}

}  // namespace
