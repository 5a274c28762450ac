/*
 * Checks the UBC export, which writes a data file headed by a ! line with its own path, plus a
 * topography file named by UbcTopographyName. It returns the names it wrote, followed by any
 * warnings or Cannot create messages. The fixture exports every record of an in-memory TKytral
 * into a temporary folder. The command tests go through TExportCommands, whose DC and IP handlers
 * ask for the file name, report the created files and ask before replacing an existing topography
 * file.
 */
#include "exports/UbcExport.h"

#include "common/TKytral.h"
#include "exports/ExportCommands.h"
#include "tests/exports/ExportRows.h"
#include "tests/exports/ExportTestHost.h"
#include "tests/support/ScriptedDialog.h"
#include "tests/support/ScriptedInteraction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

class UbcExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        data.SetServices({&ui, nullptr, nullptr});
    }

    QStringList Export(bool ip = false) { return ExportUbc(data, KeepAll(data), file, ip); }
    QByteArray DataLines(bool ip = false)
    {
        Export(ip);
        return Contents(file).mid(header.size());
    }

    QTemporaryDir dir;
    // dir is declared first, so it already exists when these paths are built from it.
    const QString file = dir.filePath(QStringLiteral("line1.dat"));
    const QString topography = dir.filePath(QStringLiteral("line1_topo.dat"));
    const QByteArray header = "!" + file.toLocal8Bit() + "\r\n";
    ScriptedInteraction ui;
    TKytral data;
};

}  // namespace

TEST(UbcTopography, TheExtensionOfTheFileNameBecomesTheSuffix)
{
    const struct {
        const char* data;
        const char* topography;
    } cases[] = {
        {"a.b/line1.dat", "a.b/line1_topo.dat"},
        {"a.b/line1", "a.b/line1_topo.dat"},
        {"line1.v2.dat", "line1.v2_topo.dat"},
        {"C:\\d.v\\line1", "C:\\d.v\\line1_topo.dat"},
    };
    // The last extension of the last path component gives way to _topo.dat. A dot in a folder name
    // is left alone, and a name without an extension gets the suffix too.
    for (const auto& c : cases)
        EXPECT_EQ(UbcTopographyName(QString::fromLatin1(c.data)), QString::fromLatin1(c.topography)) << c.data;
}

TEST_F(UbcExport, WritesDistancesFromTheFirstElectrodeAndItsTopography)
{
    TQuintMesure& r = AppendRow(data, {0, 5, 10, 15});
    r.Dev = -0.5f;
    r.zB = 1.25f;
    r.M = 3.5f;
    EXPECT_EQ(Export(), QStringList({file, topography}));
    // Dev -0.5 is written as 0.5 in the last field.
    EXPECT_EQ(Contents(file), header + "0 5 10 15 0.2 0.5\r\n");
    // The topography starts with the electrode count, 4, then gives each electrode's distance with
    // its z, so 5 carries zB 1.25.
    EXPECT_EQ(Contents(topography), "4 0\r\n0 0\r\n5 1.25\r\n10 0\r\n15 0\r\n");
    // The IP form puts M, 3.5, where the DC form wrote 0.2.
    EXPECT_EQ(DataLines(true), "0 5 10 15 3.5 0.5\r\n");
}

TEST_F(UbcExport, DistancesAndValuesInTheStreamsGeneralForm)
{
    const struct {
        const char* name;
        std::array<float, 4> x;
        float y;  // y of every electrode equals its x times this
        const char* line;
    } cases[] = {
        {"far electrode", {0, 1234567.5f, 10, 15}, 0, "0 1.23457e+06 10 15 0.2 0\r\n"},
        {"a line at 45 degrees", {0, 1, 2, 3}, 1, "0 1.41421 2.82843 4.24264 0.2 0\r\n"},
        {"B and N at one remote point", {0, 99999, 10, 99999}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty record list, so only its own row is written.
        data.ClearRecords();
        TQuintMesure& r = AppendRow(data, c.x);
        r.yA = r.xA * c.y;
        r.yB = r.xB * c.y;
        r.yM = r.xM * c.y;
        r.yN = r.xN * c.y;
        // Distances are measured from A along the line: at 45 degrees, x values 1, 2 and 3 give
        // 1.41421, 2.82843 and 4.24264. They print in the stream's general form with six
        // significant digits, so 1234567.5 becomes 1.23457e+06. B and N at the same far point give
        // no line.
        EXPECT_EQ(DataLines(), c.line);
    }
}

TEST_F(UbcExport, WarnsOfNegativeResistivityAndLeavesOutRowsWithoutCurrent)
{
    AppendRow(data, {0, 5, 10, 15}).Rho = -3.2f;
    TQuintMesure& dead = AppendRow(data, {5, 10, 15, 20});
    dead.In = 0.0f;
    dead.M = 4.0f;
    AppendRow(data, {10, 15, 20, 25}).In = -0.0001f;
    EXPECT_EQ(Export(), QStringList({file, topography, QStringLiteral("\nWarning : Negative resistivity exported"),
                                     QStringLiteral("\nWarning : 2 rows with zero current skipped")}));
    EXPECT_EQ(Contents(file), header + "0 5 10 15 0.2 0\r\n");
    // The chargeability needs no current; negative values are no matter there.
    EXPECT_EQ(Export(true), QStringList({file, topography}));
    // The IP export keeps all three rows, with M 0, 4 and 0, and warns of nothing.
    EXPECT_EQ(Contents(file), header + "0 5 10 15 0 0\r\n5 10 15 20 4 0\r\n10 15 20 25 0 0\r\n");
}

TEST_F(UbcExport, WithoutAKeptRowOnlyTheHeadersAreWritten)
{
    AppendRow(data, {0, 5, 10, 15});
    EXPECT_EQ(ExportUbc(data, TRowKeepList{{false, {}}}, file, false), QStringList({file, topography}));
    EXPECT_EQ(Contents(file), header);
    // With nothing kept, the topography holds only its count line, 0 0.
    EXPECT_EQ(Contents(topography), "0 0\r\n");
}

TEST_F(UbcExport, AFileThatCannotBeCreatedIsReportedAndNotListed)
{
    AppendRow(data, {0, 5, 10, 15});
    QFile blocker(dir.filePath(QStringLiteral("folder")));
    // A plain file named folder sits where the folder would be, so neither file can be created.
    // Both are reported and neither is listed.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString inside = dir.filePath(QStringLiteral("folder/line1.dat"));
    EXPECT_EQ(ExportUbc(data, KeepAll(data), inside, false),
              QStringList({QStringLiteral("Cannot create ") + inside,
                           QStringLiteral("Cannot create ") + dir.filePath(QStringLiteral("folder/line1_topo.dat"))}));
}

namespace {

class UbcCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        auto data = std::make_unique<TKytral>();
        AppendRow(*data, {0, 5, 10, 15});
        host.Load(std::move(data));
        host.saved = false;
    }

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("line1.dat"));
    const QString topography = dir.filePath(QStringLiteral("line1_topo.dat"));
    ExportTestHost host;
    ScriptedDialog<TSoundingEntries> soundingDialog;
    TExportCommands commands{host, soundingDialog};
};

}  // namespace

TEST_F(UbcCommand, AsksForTheFileAndListsWhatItWrote)
{
    host.dataFileText = dir.filePath(QStringLiteral("survey.bin"));
    host.ui.ExpectSave(file);
    // The message lists each created file on its own line after the heading.
    host.ui.Expect(QStringLiteral("Created file : \n") + file + QStringLiteral("\n") + topography + QStringLiteral("\n"));
    commands.IPINV2D1Click();
    EXPECT_TRUE(host.ui.AllAnswered());
    // The save dialog opens in the folder of the current data file, with a trailing slash, and
    // prompts before overwriting.
    EXPECT_EQ(host.ui.FileDialogsShown().back().folder, dir.path() + QLatin1Char('/'));
    EXPECT_TRUE(host.ui.FileDialogsShown().back().overwritePrompt);
    EXPECT_EQ(Contents(file), "!" + file.toLocal8Bit() + "\r\n0 5 10 15 0 0\r\n");
    EXPECT_FALSE(host.saved);
    EXPECT_TRUE(host.statusChanges.isEmpty());

    // Without a current file in an existing folder the dialog opens in the documents.
    for (const QString& current : {QString(), dir.filePath(QStringLiteral("gone/survey.bin"))}) {
        host.dataFileText = current;
        // The save dialog is scripted to return no file name.
        host.ui.ExpectSave(std::nullopt);
        commands.DCINV2D1Click();
        EXPECT_EQ(host.ui.FileDialogsShown().back().folder,
                  QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    }
    EXPECT_TRUE(host.ui.AllAnswered());
}

TEST_F(UbcCommand, AnExistingTopographyFileIsReplacedOnlyOnYes)
{
    // No is tried before Yes. The data file is removed each time, so its existence shows whether
    // this run wrote it.
    for (const int answer : {IdNo, IdYes}) {
        SCOPED_TRACE(answer);
        QFile::remove(file);
        QFile old(topography);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        host.ui.ExpectSave(file);
        host.ui.Expect(topography + QStringLiteral(" already exists.\nDo you want to replace it?"), answer);
        if (answer == IdYes)
            host.ui.Expect(QStringLiteral("Created file : \n"));
        commands.DCINV2D1Click();
        EXPECT_TRUE(host.ui.AllAnswered());
        EXPECT_EQ(QFileInfo::exists(file), answer == IdYes);
        // No leaves the old topography and writes no data file. Yes writes both files and shows
        // the created-files message.
        EXPECT_EQ(Contents(topography), answer == IdYes ? QByteArray("4 0\r\n0 0\r\n5 0\r\n10 0\r\n15 0\r\n") : "old");
    }
}
