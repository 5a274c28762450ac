/*
 * Tests the file dialog helpers and the FileDialog and FolderDialog wrappers against a
 * ScriptedInteraction, which plays back queued user answers and records each dialog as it was
 * shown. The pure helpers come first: splitting a pipe-separated filter into name and pattern
 * pairs, and adding a default extension. The wrapper tests then check what Execute copies back on
 * OK and what it leaves untouched on cancel. They also check which folder, name and type index the
 * next showing starts from.
 */
#include "platform/FileDialog.h"
#include "tests/support/ScriptedInteraction.h"

#include <gtest/gtest.h>

TEST(FileDialog, FilterTextSplitsIntoTypes)
{
    // The filter alternates name and pattern; doubled blanks inside a name are kept as they stand.
    EXPECT_EQ(ParseFileTypes(QStringLiteral("Binary  (*.bin)|*.bin|Batch File (*.ini)|*.ini")),
              (std::vector<FileType>{{QStringLiteral("Binary  (*.bin)"), QStringLiteral("*.bin")},
                                     {QStringLiteral("Batch File (*.ini)"), QStringLiteral("*.ini")}}));
    // A pattern holding several globs separated by ';' stays one pattern.
    EXPECT_EQ(ParseFileTypes(QStringLiteral("Data|*.csv;*.txt")),
              (std::vector<FileType>{{QStringLiteral("Data"), QStringLiteral("*.csv;*.txt")}}));
    // A lone name with no pattern is given the pattern "*".
    EXPECT_EQ(ParseFileTypes(QStringLiteral("All")), (std::vector<FileType>{{QStringLiteral("All"), QStringLiteral("*")}}));
    EXPECT_TRUE(ParseFileTypes(QString()).empty());
}

TEST(FileDialog, DefaultExtensionOnlyForANameWithoutOne)
{
    // The forms "Dat", "*.bin" and ".txt" all end up as a single dot plus the bare extension. A
    // name that already has an extension, an empty extension and an empty name are left alone. A
    // dot in a folder name does not count, whichever slash separates the folders.
    struct Case {
        const char* name;
        const char* extension;
        const char* expected;
    } cases[] = {
        {"/data/line1", "Dat", "/data/line1.Dat"},  {"/data/line1", "*.bin", "/data/line1.bin"},
        {"/data/line1", ".txt", "/data/line1.txt"}, {"/data/line1.dat", "bin", "/data/line1.dat"},
        {"/data.d/line1", "bin", "/data.d/line1.bin"}, {"C:\\data.d\\line1", "bin", "C:\\data.d\\line1.bin"},
        {"/data/line1", "", "/data/line1"},          {"", "bin", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyDefaultExtension(QString::fromLatin1(c.name), QString::fromLatin1(c.extension)),
                  QString::fromLatin1(c.expected))
            << c.name << " " << c.extension;
}

TEST(FileDialog, KeepsTypeNameAndFolderBetweenUses)
{
    ScriptedInteraction ui;
    FileDialog dialog(FileDialog::Kind::Save);
    dialog.SetFilter(QStringLiteral("Binary  (*.bin)|*.bin|Res2dinv / Res3dinv  (*.dat)|*.dat|All (*.*)|*.*"));
    dialog.defaultExtension = QStringLiteral("Dat");
    dialog.fileTypeIndex = 2;
    dialog.fileName = QStringLiteral("line1");
    dialog.folder = QStringLiteral("/survey/");

    // The user picks a bare name in another folder with type 3; Execute adds defaultExtension,
    // giving /survey/out/line1.Dat, and keeps type 3.
    ui.ExpectSave(QStringLiteral("/survey/out/line1"), 3);
    ASSERT_TRUE(dialog.Execute(ui));
    EXPECT_EQ(dialog.fileName, QStringLiteral("/survey/out/line1.Dat"));
    EXPECT_EQ(dialog.fileNames, QStringList{QStringLiteral("/survey/out/line1.Dat")});
    EXPECT_EQ(dialog.fileTypeIndex, 3);
    // LastFolder is the chosen file's folder without a trailing separator.
    EXPECT_EQ(dialog.LastFolder(), QStringLiteral("/survey/out"));

    // What the dialog was shown with the first time.
    ASSERT_EQ(ui.FileDialogsShown().size(), 1u);
    const FileDialog& shown = ui.FileDialogsShown()[0];
    EXPECT_EQ(shown.fileTypeIndex, 2);
    EXPECT_EQ(shown.InitialFolder(), QStringLiteral("/survey/"));
    EXPECT_EQ(shown.ProposedName(), QStringLiteral("line1"));

    // Next use without a folder: it opens where the last file was chosen.
    dialog.folder.clear();
    // std::nullopt scripts a cancel.
    ui.ExpectSave(std::nullopt);
    EXPECT_FALSE(dialog.Execute(ui));
    EXPECT_EQ(ui.FileDialogsShown()[1].InitialFolder(), QStringLiteral("/survey/out/"));
    EXPECT_EQ(ui.FileDialogsShown()[1].fileTypeIndex, 3);
    // Cancel changes nothing.
    EXPECT_EQ(dialog.fileName, QStringLiteral("/survey/out/line1.Dat"));
    EXPECT_EQ(dialog.fileTypeIndex, 3);

    // A bare proposed name opens in the last folder.
    dialog.fileName = QStringLiteral("line2");
    EXPECT_EQ(dialog.InitialFolder(), QStringLiteral("/survey/out"));
}

TEST(FileDialog, OpenWithSeveralFilesKeepsTheirOrder)
{
    ScriptedInteraction ui;
    FileDialog dialog;
    dialog.SetFilter(QStringLiteral("Binary  (*.bin)|*.bin"));
    dialog.allowMultiple = true;
    // The files are chosen in reverse order; fileName takes the first of them.
    ui.ExpectOpen(QStringList{QStringLiteral("/d/b.bin"), QStringLiteral("/d/a.bin")});
    ASSERT_TRUE(dialog.Execute(ui));
    EXPECT_EQ(dialog.fileNames, (QStringList{QStringLiteral("/d/b.bin"), QStringLiteral("/d/a.bin")}));
    EXPECT_EQ(dialog.fileName, QStringLiteral("/d/b.bin"));
    // With a single filter entry the index is 1, so type indices count from 1.
    EXPECT_EQ(dialog.fileTypeIndex, 1);
}

TEST(FileDialog, FolderDialogTakesTheChoiceOnlyOnOk)
{
    ScriptedInteraction ui;
    FolderDialog dialog;
    dialog.folder = QStringLiteral("/opt/vorlex");
    // Two answers are queued: cancel, then OK. The second showing still starts at the folder kept
    // through the cancel.
    ui.ExpectFolder(std::nullopt).ExpectFolder(QStringLiteral("/opt/res2dinv"));
    EXPECT_FALSE(dialog.Execute(ui));
    EXPECT_EQ(dialog.folder, QStringLiteral("/opt/vorlex"));
    EXPECT_TRUE(dialog.Execute(ui));
    EXPECT_EQ(dialog.folder, QStringLiteral("/opt/res2dinv"));
    EXPECT_EQ(ui.FolderDialogsShown()[1].folder, QStringLiteral("/opt/vorlex"));
}
