/*
 * Tests ConverterSession, which opens a CSV or keyed text file, maps its columns and writes a .bin
 * data file. Each test uses a temporary folder and a ScriptedInteraction that supplies the answers
 * to messages and save dialogs. When started from the command line, the session writes its output
 * beside the input without a dialog; otherwise the save dialog proposes the input's name.
 */
#include "converter/ConverterSession.h"
#include "platform/FileDialog.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder, and Write and Read resolve names inside it.
class Session : public testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes) { return WriteTestFile(folder, name, bytes); }
    QByteArray Read(const QString& name) const { return ReadTestFile(folder, name); }

    QTemporaryDir folder;
    ScriptedInteraction ui;
    // The session reports to ui, so its messages and dialogs take the scripted answers.
    ConverterSession session{DataSetServices{&ui, nullptr, nullptr}};
    FileDialog saveDialog{FileDialog::Kind::Save};
};

// One CSV record after a header line, with CRLF endings.
const QByteArray kCsv = "#,El-array,xA(m),Rho (Ohm.m)\r\n1,Dipole Dipole,2.5,100\r\n";
// Two keyed text records, so the written file holds two records.
const QByteArray kKeyed = "#1 Spa.1 = 0 Rho = 12.3\r\n#2 Spa.1 = 1 Rho = 13\r\n";

TEST_F(Session, RefusesAMissingCommandLineFile)
{
    ui.Expect(QStringLiteral("Invalid file"));
    session.OpenFromCommandLine({folder.filePath(QStringLiteral("line 1.csv"))});
    EXPECT_FALSE(session.IsReady());
    EXPECT_TRUE(session.IsCommandLine());
    // Nothing was opened, so nothing is written.
    EXPECT_FALSE(session.Create(saveDialog));
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(Session, WritesBesideTheCommandLineInputWithoutADialog)
{
    session.OpenFromCommandLine({Write(QStringLiteral("line 1.csv"), kCsv)});
    ASSERT_TRUE(session.IsReady());
    EXPECT_EQ(session.Mapping().Entry(0), 1);
    EXPECT_EQ(session.Mapping().Entry(1), 5);
    EXPECT_EQ(session.ArrayCode(), 10);
    ASSERT_TRUE(session.Create(saveDialog));
    const QByteArray written = Read(QStringLiteral("line 1.bin"));
    // The file starts with version 0x80000002 in little-endian order and device type 9, the values
    // a new Vorlex data set holds.
    EXPECT_EQ(written.left(5), QByteArray("\x02\x00\x00\x80\x09", 5));
    // 4 version bytes, 1 device byte, 1024 further bytes and one record of 304 bytes.
    EXPECT_EQ(written.size(), 4 + 1 + 1024 + 304);
    EXPECT_TRUE(ui.FileDialogsShown().empty());
}

TEST_F(Session, AsksBeforeReplacingTheDataFileBesideTheInput)
{
    Write(QStringLiteral("line1.bin"), "original");
    session.OpenFromCommandLine({Write(QStringLiteral("line1.csv"), kCsv)});
    // No leaves the existing file untouched, and Yes then replaces it.
    ui.Expect(QStringLiteral("line1.bin\" already exists"), IdNo);
    EXPECT_FALSE(session.Create(saveDialog));
    EXPECT_EQ(Read(QStringLiteral("line1.bin")), QByteArray("original"));
    ui.Expect(QStringLiteral("Replace it ?"), IdYes);
    EXPECT_TRUE(session.Create(saveDialog));
    EXPECT_EQ(Read(QStringLiteral("line1.bin")).size(), 4 + 1 + 1024 + 304);
}

TEST_F(Session, ReadsByTheUpperCasedExtension)
{
    // ".Csv" is read as CSV although it is not lower case.
    ASSERT_TRUE(session.Open(Write(QStringLiteral("data.Csv"), kCsv)));
    EXPECT_EQ(session.Mapping().ColumnText(0), QStringLiteral("2.5"));
    ASSERT_TRUE(session.Open(Write(QStringLiteral("data.txt"), kKeyed)));
    EXPECT_EQ(session.Mapping().ColumnText(0), QStringLiteral("Spa.1 = 0"));
    // InputText holds the first record's line, ended by LF instead of CRLF.
    EXPECT_EQ(session.InputText(), QStringLiteral("#1 Spa.1 = 0 Rho = 12.3\n"));
}

TEST_F(Session, WritesNothingForKeyedTextWithTheMixedArrayOnNo)
{
    // Keyed text keeps the mixed array unless another is set, and Create asks for confirmation
    // first; No stops before the save dialog.
    ASSERT_TRUE(session.Open(Write(QStringLiteral("data.txt"), kKeyed)));
    ui.Expect(QStringLiteral("Are you sure ?"), IdNo);
    EXPECT_FALSE(session.Create(saveDialog));
    EXPECT_TRUE(ui.FileDialogsShown().empty());
}

TEST_F(Session, LeavesKeyedTextRefusedAtCreate)
{
    const QString path = Write(QStringLiteral("data.txt"), kKeyed);
    ASSERT_TRUE(session.Open(path));
    // With array code 6 set, Create asks no confirmation here.
    session.SetArrayCode(6);
    // The file changes on disk after opening; Create reads it again and refuses it.
    Write(QStringLiteral("data.txt"), "#1 Rho = 1\n#2 Rho #3 = 2");
    ui.Expect(QStringLiteral("Invalid file"));
    EXPECT_FALSE(session.Create(saveDialog));
    EXPECT_FALSE(session.IsReady());
    // Nothing is left to convert until another file is opened.
    EXPECT_FALSE(session.Create(saveDialog));
    // Only the one "Invalid file" message was shown, and no save dialog.
    EXPECT_EQ(ui.Shown().size(), 1u);
    EXPECT_TRUE(ui.FileDialogsShown().empty());
    // Open accepts the same file again, and the session is ready once more.
    ASSERT_TRUE(session.Open(path));
    EXPECT_TRUE(session.IsReady());
}

TEST_F(Session, ProposesTheInputsNameInTheSaveDialog)
{
    ASSERT_TRUE(session.Open(Write(QStringLiteral("data.txt"), kKeyed)));
    session.SetArrayCode(6);
    // A cancelled save dialog writes nothing.
    ui.ExpectSave(std::nullopt);
    EXPECT_FALSE(session.Create(saveDialog));
    ASSERT_EQ(ui.FileDialogsShown().size(), 1u);
    const FileDialog& shown = ui.FileDialogsShown()[0];
    EXPECT_EQ(shown.ProposedName(), QStringLiteral("data.bin"));
    EXPECT_EQ(shown.fileTypes, (std::vector<FileType>{{"Binary data file (*.bin)", "*.bin"}}));
    const QString chosen = folder.filePath(QStringLiteral("chosen.bin"));
    ui.ExpectSave(chosen);
    EXPECT_TRUE(session.Create(saveDialog));
    // Two keyed records give two 304-byte records after the same 1029 leading bytes.
    EXPECT_EQ(Read(QStringLiteral("chosen.bin")).size(), 4 + 1 + 1024 + 2 * 304);
}

}  // namespace
