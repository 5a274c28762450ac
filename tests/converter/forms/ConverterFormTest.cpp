/*
 * Checks the converter's main form as the program starts it, with scripted dialogs and a recording
 * process launcher. Start builds the form from a ConverterFormSetup, shows it and calls
 * FormActivate, where a file given on the command line is read. The tests drive the form through
 * its buttons and combo box, then check the files written in a temporary folder, the messages and
 * file dialogs met, and whether mapping is enabled. The last test shrinks the form in several
 * states and checks its layout.
 */
#include "converter/forms/ColumnMappingModel.h"
#include "converter/forms/TMainFrm.h"
#include "platform/Interaction.h"
#include "tests/support/FormFit.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/RecordingProcessLauncher.h"
#include "tests/support/RenderReview.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TestFiles.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QByteArray kCsv = "#,El-array,xA(m),Rho (Ohm.m)\r\n1,Dipole Dipole,2.5,100\r\n";
// Lead bytes, a 1024-byte comment and one 304-byte record: the image of kCsv's single data line.
constexpr int kDataFileSize = 4 + 1 + 1024 + 304;

class ConverterForm : public testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes) { return WriteTestFile(folder, name, bytes); }
    QByteArray Read(const QString& name) const { return ReadTestFile(folder, name); }
    // The form started as the program starts it, with these arguments.
    TMainFrm& Start(const QStringList& arguments)
    {
        ConverterFormSetup setup;
        setup.arguments = arguments;
        setup.interaction = &ui;
        setup.launcher = &launcher;
        setup.mapFolder = folder.filePath(QStringLiteral("profiles/Map"));
        setup.helpFolder = folder.filePath(QStringLiteral("help"));
        form = std::make_unique<TMainFrm>(std::move(setup));
        form->show();
        form->FormActivate();
        return *form;
    }
    // The text is compared exactly, so the blanks in labels such as " Create" must be kept when a
    // test names a button.
    QAbstractButton* Button(const QString& text) const
    {
        for (auto* button : form->findChildren<QAbstractButton*>())
            if (button->text() == text || button->toolTip() == text)
                return button;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
    bool Checked(int row) const
    {
        auto* view = form->findChild<QTableView*>();
        return view->model()->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }

    QTemporaryDir folder;
    ScriptedInteraction ui;
    RecordingProcessLauncher launcher;
    std::unique_ptr<TMainFrm> form;
};

// The missing file is refused, yet the form stays open: the map folder is made, profiles can still
// be opened, and no file is written.
TEST_F(ConverterForm, AMissingCommandLineFileLeavesTheFormOpenWithNothingToDo)
{
    ui.Expect(QStringLiteral("Invalid file"));
    TMainFrm& frm = Start({folder.filePath(QStringLiteral("line 1.csv"))});
    EXPECT_TRUE(frm.isVisible());
    EXPECT_FALSE(frm.MappingEnabled());
    EXPECT_FALSE(Button(QStringLiteral("Open text data file"))->isEnabled());
    EXPECT_TRUE(Button(QStringLiteral(" Open map profile "))->isEnabled());
    EXPECT_TRUE(QDir(frm.MapFolder()).exists());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

// A command-line input is converted beside itself, with ".bin" in place of its extension and no
// save dialog. The form then hides and emits ConversionDone once.
TEST_F(ConverterForm, CreateFromTheCommandLineWritesBesideTheInputAndEnds)
{
    TMainFrm& frm = Start({Write(QStringLiteral("line 1.csv"), kCsv)});
    ASSERT_TRUE(frm.MappingEnabled());
    EXPECT_FALSE(Button(QStringLiteral("Open text data file"))->isEnabled());
    EXPECT_EQ(frm.findChild<QComboBox*>()->currentIndex(), 10);
    EXPECT_TRUE(Checked(0));
    QSignalSpy done(&frm, &TMainFrm::ConversionDone);
    Button(QStringLiteral(" Create"))->click();
    EXPECT_EQ(done.count(), 1);
    EXPECT_FALSE(frm.isVisible());
    EXPECT_EQ(Read(QStringLiteral("line 1.bin")).left(5), QByteArray("\x02\x00\x00\x80\x09", 5));
    EXPECT_TRUE(ui.FileDialogsShown().empty());
}

// Answering No leaves the old file and the form as they were, with no ConversionDone; only Yes
// writes the new image.
TEST_F(ConverterForm, AnExistingDataFileIsReplacedOnlyAfterYes)
{
    Write(QStringLiteral("line1.bin"), "original");
    TMainFrm& frm = Start({Write(QStringLiteral("line1.csv"), kCsv)});
    QSignalSpy done(&frm, &TMainFrm::ConversionDone);
    ui.Expect(QStringLiteral("Replace it ?"), IdNo);
    Button(QStringLiteral(" Create"))->click();
    EXPECT_EQ(Read(QStringLiteral("line1.bin")), QByteArray("original"));
    EXPECT_TRUE(frm.isVisible());
    EXPECT_TRUE(frm.MappingEnabled());
    EXPECT_EQ(done.count(), 0);
    ui.Expect(QStringLiteral("Replace it ?"), IdYes);
    Button(QStringLiteral(" Create"))->click();
    EXPECT_EQ(Read(QStringLiteral("line1.bin")).size(), kDataFileSize);
    EXPECT_EQ(done.count(), 1);
}

// Refusal at Create clears the data-file label to "-" and disables mapping, auto-map and the array
// box. The later direct call must add nothing to the two messages already shown.
TEST_F(ConverterForm, KeyedTextRefusedAtCreateLeavesNothingToCreate)
{
    // The first record reads well; the second has a record marker where a
    // field name is sought, which only " Create" meets.
    const QString input = Write(QStringLiteral("line1.txt"), "#1 Rho = 1\r\n#2 Rho #3 = 2\r\n");
    TMainFrm& frm = Start({input});
    ASSERT_TRUE(frm.MappingEnabled());
    auto* dataFile = frm.findChild<QLabel*>(QStringLiteral("StaticTextDataFile"));
    EXPECT_NE(dataFile->text().toStdString(), "-");
    QSignalSpy done(&frm, &TMainFrm::ConversionDone);
    ui.Expect(QStringLiteral("Are you sure ?"), IdYes);
    ui.Expect(QStringLiteral("Invalid file"));
    Button(QStringLiteral(" Create"))->click();
    EXPECT_EQ(dataFile->text().toStdString(), "-");
    EXPECT_FALSE(frm.MappingEnabled());
    EXPECT_FALSE(Button(QStringLiteral("  Auto-map fields   "))->isEnabled());
    EXPECT_FALSE(frm.findChild<QComboBox*>()->isEnabled());
    EXPECT_TRUE(frm.isVisible());
    // Even reached past its disabled button, " Create" has nothing to do: no
    // question, no message, no file.
    frm.SpdBtnSaveBinFileClick();
    EXPECT_EQ(done.count(), 0);
    EXPECT_FALSE(frm.MappingEnabled());
    EXPECT_EQ(ui.Shown().size(), 2u);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("line1.bin"))));
}

// The save dialog proposes the input's name with ".bin", though the input's extension was ".Csv".
// The form stays open after an interactive conversion.
TEST_F(ConverterForm, OpeningAFileInteractivelyReadsItAndProposesItsDataFile)
{
    TMainFrm& frm = Start({});
    EXPECT_FALSE(frm.MappingEnabled());
    const QString input = Write(QStringLiteral("data.Csv"), kCsv);
    ui.ExpectOpen(QStringList{input});
    Button(QStringLiteral("Open text data file"))->click();
    ASSERT_TRUE(frm.MappingEnabled());
    EXPECT_EQ(ui.FileDialogsShown().back().fileTypes.front().description,
              QStringLiteral("Comma separated values / text data file (*.csv *.txt)"));
    EXPECT_TRUE(Checked(1));
    ui.ExpectSave(folder.filePath(QStringLiteral("chosen.bin")));
    Button(QStringLiteral(" Create"))->click();
    EXPECT_EQ(ui.FileDialogsShown().back().ProposedName(), QStringLiteral("data.bin"));
    EXPECT_EQ(Read(QStringLiteral("chosen.bin")).size(), kDataFileSize);
    EXPECT_TRUE(frm.isVisible());
}

TEST_F(ConverterForm, AdvancedTwiceBringsThePanelBackToItsHeight)
{
    TMainFrm& frm = Start({});
    frm.SpeedButtonAdvancedClick();
    EXPECT_EQ(frm.ImportPanelHeight(), TMainFrm::kImportPanelRaised);
    EXPECT_TRUE(frm.AdvancedShown());
    frm.SpeedButtonAdvancedClick();
    EXPECT_EQ(frm.ImportPanelHeight(), TMainFrm::kImportPanelHeight);
    EXPECT_FALSE(frm.AdvancedShown());
}

// With array 3 chosen, the saved profile starts with 3 and then entries 1 and 5, those of xA and
// Rho. Opening it after Clear restores both checks and the array, and both dialogs start in the
// map folder.
TEST_F(ConverterForm, ProfilesLiveInTheMapFolderAndCheckTheBoxesTheyHold)
{
    TMainFrm& frm = Start({Write(QStringLiteral("line1.csv"), kCsv)});
    const QString profile = QDir(frm.MapFolder()).filePath(QStringLiteral("layout.map"));
    frm.findChild<QComboBox*>()->setCurrentIndex(3);
    ui.ExpectSave(profile);
    Button(QStringLiteral(" Save map profile "))->click();
    EXPECT_EQ(ui.FileDialogsShown().back().InitialFolder(), frm.MapFolder());
    EXPECT_EQ(ui.FileDialogsShown().back().fileTypes.front().description, QStringLiteral("Mapping file (*.map)"));
    QFile saved(profile);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().left(3), QByteArray("\x03\x01\x05", 3));

    Button(QStringLiteral("  Clear mapping     "))->click();
    frm.findChild<QComboBox*>()->setCurrentIndex(0);
    EXPECT_FALSE(Checked(0));
    ui.ExpectOpen(QStringList{profile});
    Button(QStringLiteral(" Open map profile "))->click();
    EXPECT_TRUE(Checked(0));
    EXPECT_TRUE(Checked(1));
    EXPECT_EQ(frm.Session().ArrayCode(), 3);
    EXPECT_EQ(frm.findChild<QComboBox*>()->currentIndex(), 3);
    EXPECT_EQ(ui.FileDialogsShown().back().InitialFolder(), frm.MapFolder());
}

// The box is closed from inside its modal loop; closing it must not change the mapping or the
// chosen array.
TEST_F(ConverterForm, TheAboutBoxNamesLedgrinAndLeavesTheMappingAsItWas)
{
    TMainFrm& frm = Start({Write(QStringLiteral("line1.csv"), kCsv)});
    frm.findChild<QComboBox*>()->setCurrentIndex(2);
    const TColumnMap before = frm.Session().Mapping().Map();
    QString product;
    WhenModalShown([&](QWidget* box) {
        product = box->findChild<QLabel*>(QStringLiteral("ProductName"))->text();
        box->close();
    });
    Button(QStringLiteral("About"))->click();
    EXPECT_EQ(product, QStringLiteral("Ledgrin"));
    EXPECT_EQ(frm.Session().Mapping().Map(), before);
    EXPECT_EQ(frm.Session().ArrayCode(), 2);
    EXPECT_EQ(frm.findChild<QComboBox*>()->currentIndex(), 2);
}

// Help hands the launcher the path of the help page, which must exist in the help folder.
TEST_F(ConverterForm, HelpOpensTheSequenceImportTopic)
{
    QDir(folder.path()).mkdir(QStringLiteral("help"));
    Write(QStringLiteral("help/sequence-import.html"), "<html></html>");
    Start({});
    Button(QStringLiteral("Help"))->click();
    ASSERT_EQ(launcher.Calls().size(), 1u);
    EXPECT_TRUE(launcher.Calls().front().program.endsWith(QStringLiteral("help/sequence-import.html")));
}

// Shrunk as far as it lets itself be, the form still shows every control
// whole and apart, each with its text: empty, with a file's columns mapped,
// and with the advanced mapping panel slid out.
TEST_F(ConverterForm, AtItsLeastSizeKeepsEveryControlAndItsTextWhole)
{
    const struct {
        const char* name;
        bool withFile;
        bool advanced;
    } states[] = {{"empty", false, false}, {"file", true, false}, {"advanced", true, true}};
    // The form is started afresh for each state, replacing the one before it, so each state starts
    // empty.
    for (const auto& state : states) {
        SCOPED_TRACE(state.name);
        TMainFrm& frm = Start(state.withFile ? QStringList{Write(QStringLiteral("line1.csv"), kCsv)} : QStringList{});
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frm));
        if (state.advanced)
            Button(QStringLiteral("Advanced  "))->click();
        ShrinkToLeast(frm);
        // The image is kept so that the layout can be looked at, whether or not the check below
        // passes.
        KeepForReview(frm.grab().toImage(), QStringLiteral("least-converter-%1").arg(QLatin1String(state.name)));
        const QStringList faults = LayoutFaults(frm);
        EXPECT_TRUE(faults.isEmpty()) << "at " << frm.width() << " x " << frm.height() << ":\n"
                                      << faults.join(QLatin1Char('\n')).toStdString();
    }
}

}  // namespace
