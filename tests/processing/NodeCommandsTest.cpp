/*
 * Tests the node commands on the three-row dipole line held by a headless host. Replace node
 * spacing moves one node by typed texts or a replacement file. The reject-node and window boxes
 * unkeep or keep rows by their electrodes or mid points. Scripted dialogs record what was shown
 * and return scripted answers. Assertions read back coordinates, keep flags, changed marks,
 * refresh counts and the saved flag.
 */
#include "processing/NodeCommands.h"

#include "processing/ProcessingCommands.h"
#include "tests/processing/DipoleLine.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/KeepList.h"
#include "tests/support/ScriptedDialog.h"

#include <QFile>
#include <QTemporaryDir>
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Flattens the A, B, M and N x of every record in row order, for comparing layouts whole.
std::vector<float> Xs(const TKytral& data)
{
    std::vector<float> xs;
    for (int row = 0; row < data.RecordCount(); ++row) {
        const TQuintMesure& r = *data.Record(row);
        xs.insert(xs.end(), {r.xA, r.xB, r.xM, r.xN});
    }
    return xs;
}

class NodeCommandsTest : public ::testing::Test {
protected:
    // Every test starts from the dipole line, with no changed marks.
    NodeCommandsTest() { host.Load(DipoleLine()); }

    // OK on the replacement dialog with the node at x and the "by" texts.
    void AnswerReplace(double x, const QString& byX, bool recomputeRho = true)
    {
        // Places the node at (x, 0) with elevation 0 and moves it only along x by byX.
        replace.answer = [=](TReplaceNodeValues& v) {
            v.position = TMapPoint{float(x), 0.0f};
            v.zText = QStringLiteral("0");
            v.byX = byX;
            v.byY = QStringLiteral("0");
            v.byZ = QStringLiteral("0");
            v.recomputeRho = recomputeRho;
            return true;
        };
    }

    HeadlessHost host;
    ScriptedDialog<TReplaceNodeValues> replace;
    ScriptedDialog<TNodeBoxValues> box;
    TNodeCommands commands{host, {replace, box}};
};

// A first record without coordinates stops the command before the dialog, leaving the host saved
// and unrefreshed.
TEST_F(NodeCommandsTest, RawSpacingsInTheFirstRecordOpenNoDialog)
{
    host.data->Record(0)->HasXyz = 0;
    commands.Replacenodespacing1Click();
    EXPECT_TRUE(replace.shown.empty());
    EXPECT_TRUE(host.saved);
    EXPECT_EQ(host.refreshes, 0);
}

TEST_F(NodeCommandsTest, TheDialogGetsTheNodesAndThePreset)
{
    host.rows[2].Kept = false;
    replace.answer = [](TReplaceNodeValues&) { return false; };
    // Row 2 is unkept, so the nodes are the 7 distinct x of rows 0 and 1. The current nodes are A
    // and B of all three rows (0, 10, 20, 30), and the potential nodes are the 6 M and N values.
    commands.ReplaceNodeSpacing(12.0, 0.0, 0.0, true, false);
    ASSERT_EQ(replace.shown.size(), 1u);
    const TReplaceNodeValues& shown = replace.shown[0];
    EXPECT_EQ(shown.nodes.nodes.size(), 7u) << "the electrodes of the kept rows";
    EXPECT_EQ(shown.nodes.currentNodes.size(), 4u) << "A and B of every record in use";
    EXPECT_EQ(shown.nodes.potentialNodes.size(), 6u);
    ASSERT_TRUE(shown.presetXY);
    EXPECT_EQ(shown.presetXY->first, 12.0);
    EXPECT_FALSE(shown.presetZ);
    EXPECT_TRUE(host.saved) << "Cancel changes nothing";
}

// Node 10 is B of row 0 and A of row 1. Moving it to itself keeps every x, marks those two rows
// and clears the older mark on row 2.
TEST_F(NodeCommandsTest, OkWithTheNodeItselfMarksItsRowsOnly)
{
    host.data->FChanged[2] = true;  // left by an earlier command
    const std::vector<float> before = Xs(*host.data);
    AnswerReplace(10.0, QStringLiteral("10"));
    commands.Replacenodespacing1Click();
    EXPECT_EQ(Xs(*host.data), before);
    EXPECT_EQ(ChangedMarks(*host.data), (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(host.saved);
}

// Moving 10 to 11 changes both records that share the node and leaves row 2's A at 20. The host is
// reloaded each time so both runs start from the same Rho.
TEST_F(NodeCommandsTest, MovingANodeRecomputesRhoOnlyWhenAsked)
{
    for (bool recompute : {true, false}) {
        SCOPED_TRACE(recompute);
        host.Load(DipoleLine());
        const float rho = host.data->Record(0)->Rho;
        AnswerReplace(10.0, QStringLiteral("11"), recompute);
        commands.Replacenodespacing1Click();
        EXPECT_EQ(host.data->Record(0)->xB, 11.0f);
        EXPECT_EQ(host.data->Record(1)->xA, 11.0f);
        EXPECT_EQ(host.data->Record(2)->xA, 20.0f);
        EXPECT_EQ(host.data->Record(0)->Rho != rho, recompute);
    }
}

// "1O" holds a letter O. The error is shown and no node moves, yet the command still refreshes and
// leaves the host unsaved.
TEST_F(NodeCommandsTest, AnUnreadableTextShowsInputErrorAndStillCommits)
{
    const std::vector<float> before = Xs(*host.data);
    AnswerReplace(10.0, QStringLiteral("1O"));
    host.ui.Expect(ProcessingText::InputError);
    commands.Replacenodespacing1Click();
    EXPECT_TRUE(host.ui.AllAnswered());
    EXPECT_EQ(Xs(*host.data), before);
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_FALSE(host.saved);
}

// The good file moves node 10 to 11. A missing file changes nothing silently. A file with one bad
// line applies none of its lines, not even the valid first one. Every case refreshes once and ends
// unsaved.
TEST_F(NodeCommandsTest, AReplacementFileIsAppliedWholeOrNotAtAll)
{
    QTemporaryDir folder;
    struct Case {
        const char* what;
        QByteArray text;  // empty: no file
        const char* message;
        float xBOfRow0;
    };
    const Case cases[] = {
        {"good file", "# Label, X, Y, Z, X, Y, Z\r\nn1,10,0,0,11,0,0\r\nn2,0,0,0,-1,0,0\r\n", nullptr, 11.0f},
        {"missing file", "", nullptr, 10.0f},
        {"bad line", "#X\r\nn1,10,0,0,11,0,0\r\nn2,0,0,0,minus,0,0\r\n", "is not a number", 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.Load(DipoleLine());
        // Reset for each case, so the saved and refresh checks see only this run.
        host.saved = true;
        host.refreshes = 0;
        const QString name = folder.filePath(QString::fromLatin1(c.what));
        if (!c.text.isEmpty()) {
            QFile file(name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.text);
        }
        replace.answer = [&](TReplaceNodeValues& v) {
            v.fileName = name;
            // An unreadable by text proves the file, once named, takes the place of the typed
            // shift.
            v.byX = QStringLiteral("not used");
            return true;
        };
        if (c.message)
            host.ui.Expect(QString::fromLatin1(c.message));
        commands.Replacenodespacing1Click();
        EXPECT_TRUE(host.ui.AllAnswered());
        EXPECT_EQ(host.data->Record(0)->xB, c.xBOfRow0);
        EXPECT_EQ(host.data->Record(1)->xA, c.xBOfRow0);
        EXPECT_EQ(host.refreshes, 1);
        EXPECT_FALSE(host.saved);
    }
}

TEST_F(NodeCommandsTest, LoadFileAsksThroughTheInteraction)
{
    replace.answer = [](TReplaceNodeValues& v) {
        // The dialog's file chooser goes through the host's open prompt. The first scripted answer
        // gives a path and the second gives none.
        EXPECT_EQ(v.chooseFile(), std::optional<QString>(QStringLiteral("/data/nodes.csv")));
        EXPECT_EQ(v.chooseFile(), std::nullopt);
        return false;
    };
    host.ui.ExpectOpen(QStringList{QStringLiteral("/data/nodes.csv")}).ExpectOpen(std::nullopt);
    commands.Replacenodespacing1Click();
    EXPECT_TRUE(host.ui.AllAnswered());
}

// ---- Reject node and window selection ----

TEST_F(NodeCommandsTest, TheBoxesOfferElectrodesOrMidPoints)
{
    // The reject box lists every electrode x as sorted text. The window box lists one value per
    // row: 4, 14 and 24. With every row unkept the reject box starts with empty texts.
    box.answer = [](TNodeBoxValues&) { return false; };
    commands.Rejectnodespacing1Click();
    commands.Selectwindowlocation1Click();
    ASSERT_EQ(box.shown.size(), 2u);
    EXPECT_EQ(box.shown[0].caption, QStringLiteral("Reject node"));
    EXPECT_EQ(box.shown[0].lists[0],
              (QStringList{"0", "10", "12", "14", "2", "20", "22", "24", "30", "4"}));
    EXPECT_EQ(box.shown[1].caption, QStringLiteral("Select window location..."));
    EXPECT_EQ(box.shown[1].lists[0], (QStringList{"14", "24", "4"}));

    host.rows = KeepList({false, false, false});
    commands.Rejectnodespacing1Click();
    for (const QString& text : box.shown[2].texts)
        EXPECT_TRUE(text.isEmpty());
}

TEST_F(NodeCommandsTest, TheBoxCheckKeepsTheDialogOpenWithTheProblem)
{
    // Each failing check shows the problem after "Node location must be " and returns false, which
    // keeps the dialog open. A valid box returns true.
    box.answer = [&](TNodeBoxValues& v) {
        host.ui.Expect(QStringLiteral("Node location must be Xfrom > Xto"));
        v.texts = {"2", "0", "0", "0", "0", "0"};
        EXPECT_FALSE(v.check(v));
        host.ui.Expect(QStringLiteral("Node location must be \"a\" is not a valid number"));
        v.texts = {"0", "a", "0", "0", "0", "0"};
        EXPECT_FALSE(v.check(v));
        v.texts = {"0", "0", "0", "0", "0", "0"};
        EXPECT_TRUE(v.check(v));
        return false;
    };
    commands.Rejectnodespacing1Click();
    EXPECT_TRUE(host.ui.AllAnswered());
}

TEST_F(NodeCommandsTest, BoxCommandsRejectOrKeepTheRowsInTheBox)
{
    struct Case {
        const char* what;
        void (TNodeCommands::*command)();
        std::array<QString, 6> texts;
        std::vector<bool> kept;
        std::vector<bool> marks;
    };
    // Rejecting at 10 unkeeps and marks rows 0 and 1. 30.0009 still matches B = 30 of row 2, so
    // near-equal values count. Rejecting at 31 changes nothing. A window at 14 keeps only row 1
    // and marks no row. In every case the mark set beforehand on row 1 is replaced by the
    // command's own marks.
    const Case cases[] = {
        {"an electrode at 10", &TNodeCommands::Rejectnodespacing1Click, {"10", "0", "0", "10", "0", "0"},
         {false, false, true}, {true, true, false}},
        {"one electrode at 30.0009", &TNodeCommands::Rejectnodespacing1Click,
         {"30.0009", "0", "0", "30.0009", "0", "0"}, {true, true, false}, {false, false, true}},
        {"no electrode at 31", &TNodeCommands::Rejectnodespacing1Click, {"31", "0", "0", "31", "0", "0"},
         {true, true, true}, {false, false, false}},
        {"the mid point of row 1", &TNodeCommands::Selectwindowlocation1Click,
         {"14", "0", "0", "14", "0", "0"}, {false, true, false}, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.Load(DipoleLine());
        host.data->FChanged[1] = true;
        box.answer = [&](TNodeBoxValues& v) {
            v.texts = c.texts;
            return true;
        };
        (commands.*c.command)();
        EXPECT_EQ(KeptFlags(host.rows), c.kept);
        EXPECT_EQ(ChangedMarks(*host.data), c.marks);
        EXPECT_FALSE(host.saved);
    }
}

TEST_F(NodeCommandsTest, AWindowKeepsRowsThatWereUnkeptUnkept)
{
    // A window covering every row does not bring back a row that was already unkept.
    host.rows[1].Kept = false;
    box.answer = [](TNodeBoxValues& v) {
        v.texts = {"0", "0", "0", "30", "0", "0"};
        return true;
    };
    commands.Selectwindowlocation1Click();
    EXPECT_EQ(KeptFlags(host.rows), (std::vector<bool>{true, false, true}));
}

// Unlike node replacement, an unreadable box after OK shows the error and commits nothing: the
// host stays saved and unrefreshed.
TEST_F(NodeCommandsTest, AnUnreadableBoxAfterOkShowsInputErrorWithoutCommitting)
{
    box.answer = [](TNodeBoxValues& v) {
        v.texts[3] = QStringLiteral("x");
        return true;
    };
    host.ui.Expect(ProcessingText::InputError);
    commands.Rejectnodespacing1Click();
    EXPECT_TRUE(host.ui.AllAnswered());
    EXPECT_TRUE(host.saved);
    EXPECT_EQ(host.refreshes, 0);
}

}  // namespace
