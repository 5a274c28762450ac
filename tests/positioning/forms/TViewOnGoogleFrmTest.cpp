/*
 * Tests the form that picks a zone and letter for viewing on Google Earth. Propose pushes values
 * into the form through Fill. The tests then check the starting widgets, check that the UTM group
 * box follows the electrodes/GPS radio choice, and drive TViewOnGoogleDialog::Execute through a
 * modal callback. On Ok, the user's edits return in the values; on reject, Execute returns false.
 */
#include "positioning/forms/TViewOnGoogleFrm.h"

#include "tests/support/ModalDialog.h"
#include "tests/support/RenderReview.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

// Only zone and letter are set, so every other field of the values keeps its default.
void Propose(TViewOnGoogleFrm& form, int zone, const QString& letter)
{
    TViewOnGoogleValues values;
    values.zone = zone;
    values.letter = letter;
    form.Fill(values);
}

TEST(ViewOnGoogleFrm, StartsOnTheElectrodesWithTheProposedZone)
{
    TViewOnGoogleFrm form(nullptr);
    Propose(form, 56, QStringLiteral("s"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("View on google earth"));
    EXPECT_EQ(form.size(), QSize(635, 163));
    EXPECT_EQ(form.Zone->value(), 56);
    EXPECT_EQ(form.Zone->minimum(), 1);
    EXPECT_EQ(form.Zone->maximum(), 60);
    // The proposed letter was lowercase "s" and shows as "S", so Fill upper-cases it.
    EXPECT_EQ(form.Letter->currentText(), QStringLiteral("S"));
    EXPECT_TRUE(form.Letter->isEditable());
    EXPECT_TRUE(form.IsElectrodePosition());
    EXPECT_EQ(form.Button1->text(), QStringLiteral("Ok"));
    KeepForReview(form.grab().toImage(), QStringLiteral("view-on-google"));
}

TEST(ViewOnGoogleFrm, TheUtmGroupShowsOnlyForTheElectrodes)
{
    TViewOnGoogleFrm form(nullptr);
    Propose(form, 31, QStringLiteral("n"));
    // The form must be shown first, because isVisible is false for any widget whose window is
    // hidden.
    form.show();
    EXPECT_TRUE(form.GroupBox1->isVisible());
    form.RadioGroup1Gps->click();
    EXPECT_FALSE(form.IsElectrodePosition());
    EXPECT_FALSE(form.GroupBox1->isVisible());
    form.RadioGroup1Electrodes->click();
    EXPECT_TRUE(form.GroupBox1->isVisible());
}

TEST(ViewOnGoogleFrm, OkHandsBackWhatTheUserChoseAndClosingCancels)
{
    TViewOnGoogleDialog dialog(nullptr);
    TViewOnGoogleValues values;
    values.zone = 56;
    values.letter = QStringLiteral("S");
    // The callback runs once the dialog's modal form appears, and it acts as the user would before
    // pressing Ok.
    WhenModalShown([](QWidget* modal) {
        auto* form = qobject_cast<TViewOnGoogleFrm*>(modal);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->Zone->value(), 56);
        form->Zone->setValue(55);
        form->Letter->setEditText(QStringLiteral("X"));
        form->Button1->click();
    });
    ASSERT_TRUE(dialog.Execute(values));
    EXPECT_EQ(values.zone, 55);
    EXPECT_EQ(values.letter, QStringLiteral("X"));
    EXPECT_TRUE(values.electrodePosition);

    WhenModalShown([](QWidget* modal) {
        auto* form = qobject_cast<TViewOnGoogleFrm*>(modal);
        ASSERT_NE(form, nullptr);
        form->RadioGroup1Gps->click();
        // Rejecting after the GPS click makes Execute return false, and electrodePosition keeps
        // the true it got from the earlier Ok.
        form->reject();
    });
    EXPECT_FALSE(dialog.Execute(values));
    EXPECT_TRUE(values.electrodePosition);
}

}  // namespace
