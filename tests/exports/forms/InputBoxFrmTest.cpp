/*
 * Tests the inversion export options dialog, which shows a 2D or a 3D layout depending on the
 * entries passed to Fill. The fixture gives the form a scripted interaction and a help callback
 * that records topic numbers. Taken reads the dialog's state back through Take. Several tests call
 * Fill more than once on the same form, to check which choices survive between uses and which Fill
 * resets from the data.
 */
#include "exports/forms/TInputBoxFrm.h"

#include "tests/support/RenderReview.h"
#include "tests/support/ScriptedInteraction.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Builds entries with coordinates and IP on; the two remote flags are set only for the 3D layout.
TInversionExportEntries Entries(bool twoD)
{
    TInversionExportEntries entries;
    entries.twoD = twoD;
    entries.title = QStringLiteral("line7.bin");
    // The last array stands for all arrays; the tests drop it to check the combo then holds only
    // two items.
    entries.arrays = {{QStringLiteral("Dipole Dipole"), 0}, {QStringLiteral("Hole surf."), 8},
                      {InversionText::AllArrays, 255}};
    entries.coordinates = true;
    entries.ip = true;
    entries.includeIp = true;
    entries.remote = !twoD;
    entries.remoteInGrid = !twoD;
    return entries;
}

class InputBoxFrmTest : public ::testing::Test {
protected:
    // Each help request's topic number is pushed to topics, which the help-button checks read.
    void SetUp() override { form.SetServices(&ui, [this](int topic) { topics.push_back(topic); }); }

    TInversionExportEntries Taken() const
    {
        TInversionExportEntries entries;
        // Take is const on the form, so reading the state does not change the dialog.
        form.Take(entries);
        return entries;
    }

    ScriptedInteraction ui;
    std::vector<int> topics;
    TInputBoxFrm form;
};

}  // namespace

TEST_F(InputBoxFrmTest, TwoLayouts)
{
    const struct {
        bool twoD;
        int width;
    } cases[] = {{true, 360}, {false, 1000}, {true, 360}};
    for (const auto& c : cases) {
        form.Fill(Entries(c.twoD));
        EXPECT_EQ(form.width(), c.width);
        EXPECT_EQ(form.Res2dBtn->isVisibleTo(&form), c.twoD);
        EXPECT_EQ(form.Res3dBtn->isVisibleTo(&form), !c.twoD);
        EXPECT_EQ(form.Res3dGridGB->isVisibleTo(&form), !c.twoD);
        EXPECT_TRUE(form.Res3dTopoGB->isVisibleTo(&form));
        EXPECT_EQ(form.IncludeGpsDataCB->isVisibleTo(&form), c.twoD);
        EXPECT_EQ(form.CheckBoxIncludeRemoteRes3DInvGrid->isVisibleTo(&form), !c.twoD);
        EXPECT_EQ(form.PanelAdvisedButtons->isVisibleTo(&form), !c.twoD);
        // The height is set to the size hint before the grab so the saved image is not clipped.
        form.resize(form.width(), form.sizeHint().height());
        KeepForReview(form.grab().toImage(), c.twoD ? QStringLiteral("InputBoxFrm2D") : QStringLiteral("InputBoxFrm3D"));
    }
}

// Fill must set every widget that depends on the data, since a previous Fill may have changed it.
TEST_F(InputBoxFrmTest, FillSetsWhatEachCommandResets)
{
    TInversionExportEntries raw = Entries(false);
    raw.coordinates = false;
    raw.ip = false;
    raw.includeIp = false;
    raw.remote = false;
    raw.remoteInGrid = false;
    // Removes the all-arrays item, so the combo must show just the two named arrays.
    raw.arrays.pop_back();
    form.Fill(raw);
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("line7.bin"));
    EXPECT_EQ(form.ComboBox1->count(), 2);
    EXPECT_EQ(form.ComboBox1->currentText(), QStringLiteral("Dipole Dipole"));
    // Without coordinates, both radio groups are disabled and fixed at XLocation[0] and
    // MeasurementType[1].
    EXPECT_FALSE(form.RadioGroup1->isEnabled());
    EXPECT_FALSE(form.RadioGroup2->isEnabled());
    EXPECT_FALSE(form.Res3dBtn->isEnabled());
    EXPECT_FALSE(form.CheckBox1->isEnabled());
    EXPECT_FALSE(form.CheckBox1->isChecked());
    EXPECT_FALSE(form.CheckBoxIncludeRemoteRes3DInvGrid->isEnabled());
    EXPECT_TRUE(form.XLocation[0]->isChecked());
    EXPECT_TRUE(form.MeasurementType[1]->isChecked());

    // A second Fill with full data must enable again what the first Fill disabled.
    form.Fill(Entries(false));
    EXPECT_TRUE(form.RadioGroup1->isEnabled());
    EXPECT_TRUE(form.Res3dBtn->isEnabled());
    EXPECT_TRUE(form.CheckBox1->isChecked());
    EXPECT_TRUE(form.CheckBoxIncludeRemoteRes3DInvGrid->isChecked());
    EXPECT_TRUE(form.TopoElec->isEnabled());
    // Hole-surface data take no topography from the electrodes.
    int detections = 0;
    TInversionExportEntries entries = Entries(false);
    // Counts the calls, to show that Fill does not run detection itself.
    entries.detectRemote = [&] {
        ++detections;
        return false;
    };
    form.Fill(entries);
    EXPECT_EQ(detections, 0);
    // Picking the hole-surface array runs detection once. It also disables topography from the
    // electrodes and unchecks the remote-in-grid box.
    form.ComboBox1->setCurrentIndex(1);
    EXPECT_EQ(detections, 1);
    EXPECT_FALSE(form.TopoElec->isEnabled());
    EXPECT_FALSE(form.CheckBoxIncludeRemoteRes3DInvGrid->isChecked());
}

TEST_F(InputBoxFrmTest, KeepsTheChoicesFromOneUseToTheNext)
{
    form.Fill(Entries(false));
    // The trapezoid counts are read when the trapezoidal button is clicked, so the second click
    // picks up 3 and 4.
    form.TrapezoidalRdBtn->click();
    form.NbLineEdt->setText(QStringLiteral("3"));
    form.NbColsEdt->setText(QStringLiteral("4"));
    form.TrapezoidalRdBtn->click();
    form.TopoElec->click();
    form.XLocation[1]->setChecked(true);
    form.MeasurementType[0]->setChecked(true);
    form.CheckBox1->setChecked(false);
    form.CheckBoxIncludeRemoteRes3DInvGrid->setChecked(false);
    // A 2D Fill in between must not lose the 3D choices, and the GPS box is set only in the 2D
    // layout.
    form.Fill(Entries(true));
    form.IncludeGpsDataCB->setChecked(true);

    form.Fill(Entries(false));
    const TInversionExportEntries entries = Taken();
    // Every user choice from earlier uses comes back after a final 3D Fill, including the
    // trapezoid picture.
    EXPECT_EQ(entries.gridType, TGridType::Trapezoidal);
    EXPECT_EQ(entries.lines, 3);
    EXPECT_EQ(entries.columns, 4);
    EXPECT_TRUE(entries.topographyFromData);
    EXPECT_TRUE(entries.includeGps);
    EXPECT_TRUE(form.GridImgTrap->isVisibleTo(&form));
    EXPECT_EQ(entries.xLocationMode, 1);
    EXPECT_EQ(entries.measurementType, 0);
    // Set from the data by every command.
    EXPECT_TRUE(entries.includeIp);
    EXPECT_TRUE(entries.remoteInGrid);
}

// Raw spacings allow no choice of x location or measurement type: the fixed
// pair is shown and written, and the user's pair comes back with data that
// have true coordinates.
TEST_F(InputBoxFrmTest, DataWithoutCoordinatesShowTheFixedPairAndLeaveTheChoice)
{
    // The user's pair (XLocation 1, MeasurementType 0) is clicked while coordinates exist.
    form.Fill(Entries(true));
    form.XLocation[1]->click();
    form.MeasurementType[0]->click();
    TInversionExportEntries raw = Entries(true);
    raw.coordinates = false;
    const struct {
        const TInversionExportEntries& entries;
        int xLocationMode, measurementType;
    } uses[] = {{raw, 0, 1}, {Entries(true), 1, 0}, {raw, 0, 1}, {Entries(false), 1, 0}};
    for (const auto& use : uses) {
        form.Fill(use.entries);
        EXPECT_EQ(form.RadioGroup1->isEnabled(), use.entries.coordinates);
        EXPECT_EQ(form.RadioGroup2->isEnabled(), use.entries.coordinates);
        EXPECT_EQ(Taken().xLocationMode, use.xLocationMode);
        EXPECT_EQ(Taken().measurementType, use.measurementType);
    }
}

// Exactly one of the four grid pictures should be visible for each combination of grid choice and
// arbitrary-electrode box.
TEST_F(InputBoxFrmTest, GridChoicesAndTheirPictures)
{
    form.Fill(Entries(false));
    const auto shown = [&] {
        QStringList names;
        for (QLabel* picture : {form.GridImgRecnonArb, form.GridImgRecArb, form.GridImgTrap, form.GridImgRdm})
            if (picture->isVisibleTo(&form))
                names << picture->objectName();
        return names;
    };
    EXPECT_EQ(shown(), QStringList({"GridImgRecnonArb"}));
    form.AllowElectrodeCB->click();
    EXPECT_EQ(shown(), QStringList({"GridImgRecArb"}));
    // Res3dinvOptionsOf turns the taken entries into inversion options; here the checked box
    // passes through.
    EXPECT_TRUE(Res3dinvOptionsOf(Taken(), "T").allowArbitrary);
    form.RandomRdBtn->click();
    EXPECT_EQ(shown(), QStringList({"GridImgRdm"}));
    // The random grid disables the arbitrary-electrode box and the trapezoid panel.
    EXPECT_FALSE(form.AllowElectrodeCB->isEnabled());
    EXPECT_FALSE(form.TrapezoidalPanel->isEnabled());
    // A checked box that is off the form counts for nothing.
    EXPECT_TRUE(Taken().allowArbitrary);
    // The entries still hold the checked box, but the options built from them ignore it while the
    // box is disabled.
    EXPECT_FALSE(Res3dinvOptionsOf(Taken(), "T").allowArbitrary);

    // BitBtn4 and BitBtn1 each preset a grid type and an x location mode.
    form.BitBtn4->click();
    EXPECT_EQ(Taken().gridType, TGridType::Rectangular);
    EXPECT_EQ(Taken().xLocationMode, 0);
    form.BitBtn1->click();
    EXPECT_EQ(Taken().gridType, TGridType::Random);
    EXPECT_EQ(Taken().xLocationMode, 1);
    EXPECT_EQ(form.AdvisedPelidromeAction->toolTip(), QStringLiteral("Advised Pelidrome"));
    EXPECT_EQ(form.AdvisedPelidromeAction->statusTip(), QStringLiteral("Preselect options for Pelidrome"));
    EXPECT_EQ(form.AdvisedKytralAction->statusTip(), QStringLiteral("Preselect options for Kytral, Tavik"));

    // The help button asks for topic 1400 through the callback given in SetUp.
    form.BitBtn3->click();
    EXPECT_EQ(topics, std::vector<int>({1400}));
}

// A count that is not a whole number is reported, and neither count is replaced. The valid 7 typed
// into the lines edit is dropped as well.
TEST_F(InputBoxFrmTest, TrapezoidCountThatIsNoNumberKeepsBothCounts)
{
    form.Fill(Entries(false));
    form.NbLineEdt->setText(QStringLiteral("2"));
    form.NbColsEdt->setText(QStringLiteral("5"));
    form.TrapezoidalRdBtn->click();
    form.NbColsEdt->setText(QString());
    form.NbLineEdt->setText(QStringLiteral("7"));
    // The message quotes the empty text, and must be queued before the click that reads the
    // counts.
    ui.Expect(QStringLiteral("\"\" is not a whole number."));
    form.TrapezoidalRdBtn->click();
    EXPECT_EQ(Taken().columns, 5);
    EXPECT_EQ(Taken().lines, 2);
    // AllAnswered shows the message was actually shown.
    EXPECT_TRUE(ui.AllAnswered());
}

TEST_F(InputBoxFrmTest, TopographyFileIsChosenOrForgotten)
{
    form.Fill(Entries(false));
    // The import button is enabled only while the additional-topography box is checked.
    EXPECT_FALSE(form.ImportFileBtn->isEnabled());
    form.AdditionalTopoCB->click();
    EXPECT_TRUE(form.ImportFileBtn->isEnabled());

    // "Res3dinv" without a file: the dialog stays open.
    form.show();
    ui.Expect(InversionText::TopographyFileMissing);
    form.Res3dBtn->click();
    EXPECT_TRUE(form.isVisible());

    ui.ExpectOpen(QStringList({QStringLiteral("/t/topo.txt")}));
    form.ImportFileBtn->click();
    EXPECT_EQ(Taken().topographyFile, QStringLiteral("/t/topo.txt"));
    EXPECT_EQ(ui.FileDialogsShown().back().fileTypes.size(), 1u);
    EXPECT_TRUE(Taken().topographyFromFile);
    // Cancelling the file dialog clears the file chosen before.
    ui.ExpectOpen(std::nullopt);
    form.ImportFileBtn->click();
    // An empty topography file name is what the missing-file check tests for.
    EXPECT_TRUE(Taken().topographyFile.isEmpty());

    ui.ExpectOpen(QStringList({QStringLiteral("/t/topo.txt")}));
    form.ImportFileBtn->click();
    // With a file chosen, Res3dinv closes the dialog and records which button ended it.
    form.Res3dBtn->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Taken().button, TInversionExportEntries::TButton::Res3dinv);
    EXPECT_TRUE(ui.AllAnswered());
}
