/*
 * Tests the correction menu commands (modify spacing, modify In, change electrode array, exchange
 * marine cable) and their helpers StepCurrentText, ChooseArrayCode and ReadCableLayout. The
 * fixture loads DipoleLine into a HeadlessHost and gives the commands three ScriptedDialog
 * objects. Each dialog records what it was shown and answers with a scripted lambda, where false
 * acts as Cancel. Tests then check coordinates, In, Rho, array codes, ChangedMarks, and whether
 * host.saved went false.
 */
#include "processing/CorrectionCommands.h"

#include "platform/IniFile.h"
#include "tests/processing/DipoleLine.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/KeepList.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedDialog.h"
#include "tests/support/RegionalText.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The twelve coordinates in the order x of A, B, M, N, then y, then z. The spacing cases rely on
// the dialog's cells 0 to 3 being the x values in this same order.
std::array<float, 12> Coordinates(const TQuintMesure& r)
{
    return {r.xA, r.xB, r.xM, r.xN, r.yA, r.yB, r.yM, r.yN, r.zA, r.zB, r.zM, r.zN};
}

class CorrectionCommandsTest : public ::testing::Test {
protected:
    CorrectionCommandsTest() { host.Load(DipoleLine()); }

    TQuintMesure& Row(int row) { return *host.data->Record(row); }

    // commands is declared last, so it is built after the host and the dialogs it takes.
    HeadlessHost host;
    ScriptedDialog<TSpacingValues> spacing;
    ScriptedDialog<TCurrentValues> current;
    ScriptedDialog<TArrayValues> array;
    TCorrectionCommands commands{host, {spacing, current, array}};
};

// ---- Modify spacing ----

TEST_F(CorrectionCommandsTest, SpacingDialogOffersTheKeptElectrodesOnce)
{
    // Row 2 is unkept and row 1's A is moved to y = 5. The cancelled dialog must list each x and y
    // of the kept electrodes once, sorted as text, so "10" comes before "2". The defaults are zero
    // offsets, add rather than multiply, and Rho recomputed. Cancelling leaves saved true, and the
    // dialog's help opens topic 1000.
    host.rows[2].Kept = false;
    Row(1).yA = 5.0f;
    spacing.answer = [](TSpacingValues&) { return false; };
    commands.Incrementspacing1Click();
    ASSERT_EQ(spacing.shown.size(), 1u);
    const TSpacingValues& shown = spacing.shown[0];
    EXPECT_EQ(shown.lists[0], (QStringList{"0", "10", "12", "14", "2", "20", "4"}));
    EXPECT_EQ(shown.lists[1], (QStringList{"0", "5"}));
    EXPECT_EQ(shown.fromTexts, (std::array<QString, 3>{"0", "0", "0"}));
    EXPECT_EQ(shown.cells[11], QStringLiteral("0"));
    EXPECT_FALSE(shown.multiply);
    EXPECT_TRUE(shown.recomputeRho);
    EXPECT_TRUE(host.saved);
    shown.help();
    EXPECT_EQ(host.helpTopics, std::vector<int>{1000});
}

// Both refusals come before the dialog. Raw spacings block it even in an unkept row, and having no
// kept row gives AllIgnored. In both cases no dialog appears and row 0's B stays at x 10.
TEST_F(CorrectionCommandsTest, SpacingIsRefusedBeforeItsDialog)
{
    struct Case {
        const char* what;
        std::function<void(HeadlessHost&)> setUp;
        QString message;
    };
    const Case cases[] = {
        {"raw spacings in an unkept row",
         [](HeadlessHost& h) {
             h.data->Record(2)->HasXyz = 0;
             h.rows[2].Kept = false;
         },
         CorrectionText::NeedsPositions},
        {"no kept row", [](HeadlessHost& h) { h.rows = KeepList({false, false, false}); }, CorrectionText::AllIgnored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.Load(DipoleLine());
        c.setUp(host);
        host.ui.Expect(c.message);
        commands.Incrementspacing1Click();
        EXPECT_TRUE(host.ui.AllAnswered());
        EXPECT_TRUE(spacing.shown.empty());
        EXPECT_TRUE(host.saved);
        EXPECT_EQ(Row(0).xB, 10.0f);
    }
}

// Row 1's Rho is set to disagree with its geometry, and unkept row 2 must keep all twelve
// coordinates. Adding zeros with recompute changes only row 1's Rho, so only row 1 is marked.
// Doubling x puts B at 20, M at 4 and N at 8. Adding 1 from x 10 moves only B, which sits at 10,
// by 1 on each axis. From y 1, no electrode qualifies.
TEST_F(CorrectionCommandsTest, SpacingChangesTheKeptRowsAsChosen)
{
    struct Case {
        const char* what;
        std::function<void(TSpacingValues&)> answer;
        // Row 0 and row 2 (unkept) afterwards.
        std::array<float, 12> row0;
        std::vector<bool> marks;
    };
    // Fills the cells from index from up to, but not including, to.
    const auto cells = [](TSpacingValues& v, const char* value, int from, int to) {
        for (int i = from; i < to; ++i)
            v.cells[std::size_t(i)] = QString::fromLatin1(value);
    };
    const Case cases[] = {
        {"add zeros, recompute: only the wrong Rho changes",
         [](TSpacingValues&) {},
         {0, 10, 2, 4, 0, 0, 0, 0, 0, 0, 0, 0},
         {false, true, false}},
        {"multiply x by 2",
         [&](TSpacingValues& v) {
             v.multiply = true;
             cells(v, "1", 0, 12);
             cells(v, "2", 0, 4);
             v.recomputeRho = false;
         },
         {0, 20, 4, 8, 0, 0, 0, 0, 0, 0, 0, 0},
         {false, false, false}},
        {"add from x = 10: B at 10 moves, A at 0 does not",
         [&](TSpacingValues& v) {
             cells(v, "1", 0, 12);
             v.from = true;
             v.fromTexts = {"10", "0", "0"};
             v.recomputeRho = false;
         },
         {0, 11, 2, 4, 0, 1, 0, 0, 0, 1, 0, 0},
         {false, false, false}},
        {"from y = 1: nothing is beyond",
         [&](TSpacingValues& v) {
             cells(v, "1", 0, 12);
             v.from = true;
             v.fromTexts = {"0", "1", "0"};
         },
         {0, 10, 2, 4, 0, 0, 0, 0, 0, 0, 0, 0},
         {false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.Load(DipoleLine());
        Row(1).Rho = 1.0f;  // disagrees with its geometry
        host.rows[2].Kept = false;
        const std::array<float, 12> unkept = Coordinates(Row(2));
        spacing.answer = [&](TSpacingValues& v) {
            c.answer(v);
            return true;
        };
        commands.Incrementspacing1Click();
        EXPECT_EQ(Coordinates(Row(0)), c.row0);
        EXPECT_EQ(Coordinates(Row(2)), unkept);
        EXPECT_EQ(ChangedMarks(*host.data), c.marks);
        EXPECT_FALSE(host.saved);
    }
}

// Row 0's B at 9.9985 lies just below the from location 10 and must stay put, while row 1's A, at
// the location, moves to 11.
TEST_F(CorrectionCommandsTest, TheFromLocationTakesAnElectrodeAtItAndNotOneJustBelow)
{
    Row(0).xB = 9.9985f;
    spacing.answer = [](TSpacingValues& v) {
        v.cells.fill(QStringLiteral("0"));
        v.cells[0] = v.cells[1] = QStringLiteral("1");
        v.from = true;
        v.fromTexts = {"10", "0", "0"};
        return true;
    };
    commands.Incrementspacing1Click();
    EXPECT_EQ(Row(0).xB, 9.9985f);
    EXPECT_EQ(Row(1).xA, 11.0f);
}

// check is the dialog's validator. A cell of "x", or an empty from text, each show NotANumber and
// return false, which keeps the dialog open; the scripted answer then cancels.
TEST_F(CorrectionCommandsTest, SpacingTextsThatAreNoNumbersKeepTheDialogOpen)
{
    spacing.answer = [&](TSpacingValues& v) {
        for (const auto& [cell, from] : {std::pair{"x", "0"}, std::pair{"0", ""}}) {
            v.cells[5] = QString::fromLatin1(cell);
            v.fromTexts[2] = QString::fromLatin1(from);
            host.ui.Expect(CorrectionText::NotANumber);
            EXPECT_FALSE(v.check(v));
        }
        return false;
    };
    commands.Incrementspacing1Click();
    EXPECT_TRUE(host.ui.AllAnswered());
    EXPECT_TRUE(host.saved);
}

// ---- Modify In value ----

TEST(CurrentText, StepsCountATextThatIsNoNumberAsZero)
{
    // StepCurrentText adds the step to the number in the text and reads a text that is no number,
    // such as "" or "-", as 0. So "-" stepped by -1 gives -1, and "-0.5" stepped by 1 gives 0.5.
    struct Case {
        const char* text;
        int step;
        const char* expected;
    };
    for (const Case& c : {Case{"2.5", 1, "3.5"}, Case{"0", -1, "-1"}, Case{"", 1, "1"}, Case{"-", -1, "-1"},
                          Case{"-0.5", 1, "0.5"}})
        EXPECT_EQ(StepCurrentText(QString::fromLatin1(c.text), c.step), Regional(c.expected)) << c.text;
}

// Without add, the text multiplies In: 100 times 2 gives 200 and halves Rho. With add, the text is
// added: 1.5 plus 0.5 gives 2, and Rho falls to 1.5 / 2 = 0.75 of its value. Rho is recomputed
// first so row 0 starts consistent with In 1.5. Unkept row 2 keeps In 100 and its Rho.
TEST_F(CorrectionCommandsTest, CurrentChangesTheKeptRowsAndRecomputesRho)
{
    struct Case {
        const char* text;
        bool add;
        float in0, rhoFactor;
    };
    for (const Case& c : {Case{"2", false, 200.0f, 0.5f}, Case{"0.5", true, 2.0f, 0.75f}}) {
        SCOPED_TRACE(c.text);
        host.Load(DipoleLine());
        if (c.add)
            Row(0).In = 1.5f;
        host.data->RecomputeRho(host.rows);
        const float rho0 = Row(0).Rho;
        const float rho2 = Row(2).Rho;
        host.rows[2].Kept = false;
        current.answer = [&](TCurrentValues& v) {
            v.text = QString::fromLatin1(c.text);
            v.add = c.add;
            EXPECT_TRUE(v.check(v));
            return true;
        };
        commands.Modifycurrent1Click();
        EXPECT_EQ(Row(0).In, c.in0);
        EXPECT_FLOAT_EQ(Row(0).Rho, rho0 * c.rhoFactor);
        EXPECT_EQ(Row(2).In, 100.0f);
        EXPECT_EQ(Row(2).Rho, rho2);
        EXPECT_FALSE(host.saved);
    }
}

// An empty text, a lone minus and a lone point are each refused. After the cancel, row 0's In
// stays 100.
TEST_F(CorrectionCommandsTest, ACurrentThatIsNoNumberIsRefused)
{
    current.answer = [&](TCurrentValues& v) {
        for (const char* text : {"", "-", "."}) {
            v.text = QString::fromLatin1(text);
            host.ui.Expect(CorrectionText::NotANumber);
            EXPECT_FALSE(v.check(v)) << text;
        }
        return false;
    };
    commands.Modifycurrent1Click();
    EXPECT_TRUE(host.ui.AllAnswered());
    EXPECT_EQ(Row(0).In, 100.0f);
    EXPECT_TRUE(host.saved);
}

// ---- Change El. array ----

TEST(ArrayChoice, PickedOrTypedEntriesCountAndThePresetAloneDoesNot)
{
    TArrayValues v;
    v.names = {"Dipole Dipole", "Pole Dipole", "Wenner VES"};
    v.preset = v.text = QStringLiteral("Wenner VES");
    struct Case {
        const char* text;
        int picked;
        std::optional<int> code;
        bool unknown;
    };
    // Typing the preset without picking yields no code, so OK would change nothing. A pick gives
    // its index, a typed name matches regardless of case, and a partial name such as "Wenner" is
    // unknown.
    const Case cases[] = {
        {"Wenner VES", -1, std::nullopt, false}, {"Wenner VES", 2, 2, false}, {"Dipole Dipole", 0, 0, false},
        {"pole dipole", -1, 1, false},           {"Wenner", -1, std::nullopt, true},
    };
    for (const Case& c : cases) {
        v.text = QString::fromLatin1(c.text);
        v.picked = c.picked;
        const TArrayChoice choice = ChooseArrayCode(v);
        EXPECT_EQ(choice.code, c.code) << c.text;
        EXPECT_EQ(choice.unknown, c.unknown) << c.text;
    }
}

// Row 0 is unkept, so the first kept row is row 1, whose code 6 shows as "Wenner VES" among 16
// names with nothing picked. With no kept row, the second click shows no dialog.
TEST_F(CorrectionCommandsTest, ArrayDialogShowsTheFirstKeptRowsArray)
{
    Row(1).ElArray = 6;
    host.rows[0].Kept = false;
    array.answer = [](TArrayValues&) { return false; };
    commands.ChangeArrayClick();
    ASSERT_EQ(array.shown.size(), 1u);
    EXPECT_EQ(array.shown[0].text, QStringLiteral("Wenner VES"));
    EXPECT_EQ(array.shown[0].names.size(), 16);
    EXPECT_EQ(array.shown[0].picked, -1);

    host.rows = KeepList({false, false, false});
    commands.ChangeArrayClick();
    EXPECT_EQ(array.shown.size(), 1u) << "no kept row: no dialog";
}

// Rows 0 and 2 are set to code 6, with row 2 unkept. Picking code 0 marks only row 0 and leaves
// Rho as it was. Code 14 marks both kept rows and recomputes row 0's Rho. Row 2 keeps code 6 in
// both cases.
TEST_F(CorrectionCommandsTest, ArrayChangeMarksChangedCodesAndRecomputesRhoForUnderwaterNodes)
{
    struct Case {
        const char* what;
        int code;
        std::vector<int> codes;
        bool rhoOfRow0Changes;
        std::vector<bool> marks;
    };
    const Case cases[] = {
        {"Dipole Dipole on kept rows", 0, {0, 0, 6}, false, {true, false, false}},
        {"Underwater nodes", 14, {14, 14, 6}, true, {true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.Load(DipoleLine());
        Row(0).ElArray = 6;
        Row(2).ElArray = 6;
        host.rows[2].Kept = false;
        const float rho0 = Row(0).Rho;
        array.answer = [&](TArrayValues& v) {
            v.picked = c.code;
            v.text = v.names[c.code];
            return true;
        };
        commands.ChangeArrayClick();
        EXPECT_EQ((std::vector<int>{Row(0).ElArray, Row(1).ElArray, Row(2).ElArray}), c.codes);
        EXPECT_EQ(Row(0).Rho != rho0, c.rhoOfRow0Changes);
        EXPECT_EQ(ChangedMarks(*host.data), c.marks);
        EXPECT_FALSE(host.saved);
    }
}

// "Gradient" is not in the list, so check refuses it with ChooseArray. The preset passes check,
// and OK on it leaves row 0 at code 0 and saved true.
TEST_F(CorrectionCommandsTest, ArrayOkOnThePresetChangesNothingAndAnUnknownNameIsRefused)
{
    array.answer = [&](TArrayValues& v) {
        v.text = QStringLiteral("Gradient");
        host.ui.Expect(CorrectionText::ChooseArray);
        EXPECT_FALSE(v.check(v));
        v.text = v.preset;
        EXPECT_TRUE(v.check(v));
        return true;
    };
    commands.ChangeArrayClick();
    EXPECT_TRUE(host.ui.AllAnswered());
    EXPECT_EQ(Row(0).ElArray, 0);
    EXPECT_TRUE(host.saved);
}

// ---- Exchange marine cable ----

TEST(CableLayout, ReadsTheKeysInAnyCaseWithDefaultsForTheOthers)
{
    // Section and key names match in any case. ComSpacingA and ComSpacingB fill entries 0 and 1,
    // and ComSpacingN fills entry N + 1. So ComSpacing11 is entry 12, and ComSpacing3 is entry 4,
    // which keeps its default 8 because "x" is no number. ComSpacing keys found only outside
    // [Parameters] give no layout.
    const std::optional<TKytral::TCableLayout> layout =
        ReadCableLayout(IniFile::FromBytes("[parameters]\r\ncomspacingb=-2\r\nComSpacing11=30\r\nComSpacing3=x\r\n"));
    ASSERT_TRUE(layout);
    EXPECT_EQ((*layout)[0], 0.0f);
    EXPECT_EQ((*layout)[1], -2.0f);
    EXPECT_EQ((*layout)[2], 4.0f);
    EXPECT_EQ((*layout)[4], 8.0f) << "a value that is no number keeps its default";
    EXPECT_EQ((*layout)[12], 30.0f);

    EXPECT_FALSE(ReadCableLayout(IniFile::FromBytes("[Parameters]\r\nSpacing=3\r\n[Other]\r\nComSpacingA=1\r\n")));
}

class MarineCable : public CorrectionCommandsTest {
protected:
    // Writes the setup file that the scripted open dialog hands to the command.
    void WriteSetup(const QByteArray& text)
    {
        QFile file(setup);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // setup is initialised from folder, so folder must stay declared before it.
    QTemporaryDir folder;
    QString setup = folder.filePath(QStringLiteral("cable.ini"));
};

// A stays at x 100 and B follows at A plus entry 1: 102 by default, 98 with ComSpacingB=-2. M and
// N move with the channel; on channel 3 with the defaults they land at 110 and 112. Channel 12
// moves only B, leaving M and N at x 2 and 4. y and z stay, row 0 is marked, and the data become
// unsaved.
TEST_F(MarineCable, PlacesBMAndNFromAByChannel)
{
    struct Case {
        const char* what;
        QByteArray file;
        int channel;
        std::array<float, 4> x;
    };
    const Case cases[] = {
        {"defaults, channel 0", "[Parameters]\r\nComSpacingA=0\r\n", 0, {100, 102, 104, 106}},
        {"defaults, channel 3", "[Parameters]\r\nComSpacingA=0\r\n", 3, {100, 102, 110, 112}},
        {"channel 12: B only", "[Parameters]\r\nComSpacingA=0\r\n", 12, {100, 102, 2, 4}},
        {"B below A", "[Parameters]\r\nComSpacingB=-2\r\n", 0, {100, 98, 104, 106}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.Load(DipoleLine());
        Row(0).xA = 100.0f;
        Row(0).yM = 3.0f;
        Row(0).zN = -1.0f;
        Row(0).Status.SetChannel(c.channel);
        WriteSetup(c.file);
        host.ui.ExpectOpen(QStringList{setup});
        commands.ExchangeMarineCableClick();
        EXPECT_EQ((std::array<float, 4>{Row(0).xA, Row(0).xB, Row(0).xM, Row(0).xN}), c.x);
        EXPECT_EQ(Row(0).yM, 3.0f);
        EXPECT_EQ(Row(0).zN, -1.0f);
        EXPECT_TRUE(ChangedMarks(*host.data)[0]);
        EXPECT_FALSE(host.saved);
    }
    // The open dialog offers setup files only.
    ASSERT_FALSE(host.ui.FileDialogsShown().empty());
    EXPECT_EQ(host.ui.FileDialogsShown()[0].fileTypes,
              (std::vector<FileType>{{QStringLiteral("Setup file (*.ini)"), QStringLiteral("*.ini")}}));
}

// A setup file without marine cable keys shows a message naming the file, and a cancelled dialog
// shows nothing. Neither moves row 0's B from 10 or clears saved.
TEST_F(MarineCable, AFileWithoutTheKeysOrACancelChangesNothing)
{
    WriteSetup("[Parameters]\r\nSpeed=4\r\n");
    host.ui.ExpectOpen(QStringList{setup}).Expect(QStringLiteral("cable.ini holds no marine cable positions"));
    commands.ExchangeMarineCableClick();
    host.ui.ExpectOpen(std::nullopt);
    commands.ExchangeMarineCableClick();
    EXPECT_TRUE(host.ui.AllAnswered());
    EXPECT_EQ(Row(0).xB, 10.0f);
    EXPECT_TRUE(host.saved);
}

}  // namespace
