/*
 * Checks that the data-file commands open multi-electrode files through the families that
 * RegisterInstrumentFamilies adds: a saved image reopens as TKytralK4SequoraII, and a raw .k3m
 * transfer is converted using the sequence files in the window's Kytral folder. The fixture builds
 * the commands over a fake window, reader table and class table, then registers the families and
 * points the window's sequoraIIFolder at a temporary folder before any test loads a file.
 */
#include "download/InstrumentFamilies.h"
#include "download/TKytralK4SequoraII.h"
#include "mainwindow/DataFileCommands.h"

#include "tests/mainwindow/FakeDataFileWindow.h"
#include "tests/support/SequoraEncoder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

namespace enc = SequoraEncoder;

class K4SequoraFilesTest : public ::testing::Test {
protected:
    // commands takes window, readers and classes, which are declared before it and so are built
    // first; the families are registered after that but before any LoadFile.
    K4SequoraFilesTest() : commands(window, readers, classes)
    {
        RegisterInstrumentFamilies(readers, classes);
        QDir(dir.path()).mkpath(QStringLiteral("Kytral"));
        window.sequoraIIFolder = dir.path();
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    FakeDataFileWindow window;
    TRawFileReaders readers;
    TDataSetClasses classes;
    TDataFileCommands commands;
};

}  // namespace

TEST_F(K4SequoraFilesTest, DataFilesOfTheFamilyOpenWithItsClass)
{
    TKytralK4SequoraII source;
    AddRecords(source, 2);
    const QString file = WriteFile(Path(QStringLiteral("multi.bin")), ImageOf(source));

    ASSERT_TRUE(commands.LoadFile(file, true));
    EXPECT_NE(dynamic_cast<TKytralK4SequoraII*>(window.data.get()), nullptr);
    EXPECT_EQ(window.rows.size(), 2u);
}

TEST_F(K4SequoraFilesTest, TransferFileOpensWithTheWindowsSequenceFolder)
{
    const SequoraDataFile dataFile = enc::SampleFile(5);
    WriteFile(Path(QStringLiteral("Kytral/") + QString::fromLatin1(enc::SqxName(dataFile))),
              enc::Sqx(enc::SequenceFor(dataFile)));
    const QString file = WriteFile(Path(QStringLiteral("survey.k3m")), enc::K3m({dataFile}));
    window.fileNameText = QStringLiteral("earlier.bin");
    // The one save dialog the conversion shows is answered with no choice, and AllAnswered at the
    // end confirms it was asked.
    window.ui.ExpectSave(std::nullopt);

    ASSERT_TRUE(commands.LoadFile(file, true));

    ASSERT_NE(dynamic_cast<TKytralK4SequoraII*>(window.data.get()), nullptr);
    EXPECT_EQ(window.rows.size(), 5u) << "the refresh reads the image again";
    EXPECT_EQ(window.data->Record(4)->ElArray, 7);
    EXPECT_EQ(window.fileNameText, QStringLiteral("earlier.bin"));
    EXPECT_TRUE(commands.SavePath().isEmpty()) << "\"Save\" must not write over the raw file";
    EXPECT_TRUE(window.ui.AllAnswered());
}
