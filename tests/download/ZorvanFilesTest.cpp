/*
 * Tests opening files of this instrument family through TDataFileCommands, with the family's
 * readers and classes registered, into a fake window whose rows, caption, file name and save state
 * are then checked. The file kinds are an image written from a decoded data set, a raw transfer
 * file, a raw file with a refused header, and a block dump that is converted, offered for saving
 * as .bin and reread from disk.
 */
#include "download/InstrumentFamilies.h"
#include "download/TKytralZorvan.h"
#include "mainwindow/DataFileCommands.h"

#include "tests/mainwindow/FakeDataFileWindow.h"
#include "tests/support/QuintEncoder.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

namespace enc = QuintEncoder;

// Members are built in declaration order, so the window, readers and classes exist before commands
// takes them; the families are registered in the body before any test runs.
class ZorvanFilesTest : public ::testing::Test {
protected:
    ZorvanFilesTest() : commands(window, readers, classes) { RegisterInstrumentFamilies(readers, classes); }

    QString Path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    FakeDataFileWindow window;
    TRawFileReaders readers;
    TDataSetClasses classes;
    TDataFileCommands commands;
};

}  // namespace

TEST_F(ZorvanFilesTest, DataFilesOfTheFamilyOpenWithItsClass)
{
    // The class registry must build this family's data set for DeviceType::Zorvan.
    EXPECT_NE(dynamic_cast<TKytralZorvan*>(classes.Create(DeviceType::Zorvan).get()), nullptr);

    TKytralZorvan source;
    source.DecodeRecords(enc::BlockDump(enc::Samples(3)));
    const QString file = WriteFile(Path(QStringLiteral("quint.bin")), ImageOf(source));

    ASSERT_TRUE(commands.LoadFile(file, true));
    EXPECT_NE(dynamic_cast<TKytralZorvan*>(window.data.get()), nullptr);
    EXPECT_EQ(window.rows.size(), 3u);
    EXPECT_EQ(window.caption, QStringLiteral("KYTRAL Quint/ TAVIK Quint"));
}

TEST_F(ZorvanFilesTest, RawTransferFileOpens)
{
    const QString file = WriteFile(Path(QStringLiteral("survey.qnt")), enc::QntFile(enc::Samples(4)));

    ASSERT_TRUE(commands.LoadFile(file, true));

    ASSERT_NE(dynamic_cast<TKytralZorvan*>(window.data.get()), nullptr);
    EXPECT_EQ(window.rows.size(), 4u);
    EXPECT_EQ(window.data->Record(3)->Rho, enc::Sample(3).rho);
    EXPECT_EQ(window.data->Record(3)->Kind, 3);
    EXPECT_EQ(window.fileNameText, file);
    // A raw transfer file leaves no save path, so Save cannot write over it.
    EXPECT_TRUE(commands.SavePath().isEmpty()) << "\"Save\" must not write over the raw file";
    EXPECT_TRUE(window.ui.AllAnswered());
}

TEST_F(ZorvanFilesTest, RefusedRawTransferFileSaysWhy)
{
    // A version 2 header with size 224 is refused: LoadFile still returns true, the message tells
    // why and no row is shown.
    const QString file = WriteFile(Path(QStringLiteral("old.qnt")), enc::QntHeader(2, 224) + QByteArray(300, 'x'));

    window.ui.Expect(ZorvanText::BadVersion);
    ASSERT_TRUE(commands.LoadFile(file, true));

    EXPECT_EQ(window.rows.size(), 0u);
    EXPECT_TRUE(window.ui.AllAnswered());
}

TEST_F(ZorvanFilesTest, BlockDumpOpensAndIsOfferedForSaving)
{
    std::vector<QuintReading> readings = enc::Samples(3);
    const QByteArray dump = enc::Block(readings[0]) + enc::Block(readings[1], 'R') + enc::Block(readings[2]);
    const QString file = WriteFile(Path(QStringLiteral("dump.vmn")), dump);

    // The save dialog is answered with a path without extension, and the file is written as
    // dump.bin; the dump's 'R' block holds no reading, so two rows come from three blocks.
    window.ui.ExpectSave(Path(QStringLiteral("dump")));
    ASSERT_TRUE(commands.LoadFile(file, true));

    ASSERT_NE(dynamic_cast<TKytralZorvan*>(window.data.get()), nullptr);
    EXPECT_EQ(window.rows.size(), 2u);
    EXPECT_EQ(window.data->Record(1)->NameBytes(), QByteArray("L2"));
    const QString written = Path(QStringLiteral("dump.bin"));
    EXPECT_EQ(window.lastFile, written);
    EXPECT_EQ(window.fileNameText, written);
    EXPECT_TRUE(window.saved);
    EXPECT_EQ(window.viewerRuns, 1);

    TKytralZorvan reread;
    // Reading back the written file checks that the saved image holds the two readings.
    reread.FStream.LoadFromFile(written);
    reread.LoadFromStream();
    EXPECT_EQ(reread.RecordCount(), 2);
    EXPECT_EQ(reread.Record(0)->Rho, readings[0].rho);
    EXPECT_TRUE(window.ui.AllAnswered());
}
