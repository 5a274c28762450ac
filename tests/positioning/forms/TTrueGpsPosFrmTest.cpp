/*
 * Checks the UTM conversion dialog. It covers the proposed distance shown in whole metres, the mid
 * point choice that turns the distance edit off, what OK and Cancel hand back through
 * TTrueGpsPosDialog::Execute, and the page the Help button opens. ShownDistance fills a form with
 * a distance and reads the spin box back. Help goes through a recording launcher installed with
 * SetHelpService and removed after the click, and the test reads the page file the launcher was
 * given.
 */
#include "positioning/forms/TTrueGpsPosFrm.h"

#include "platform/Help.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/RecordingProcessLauncher.h"
#include "tests/support/RenderReview.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

// The distance edit of a form filled with the proposal.
int ShownDistance(TTrueGpsPosFrm& form, double distance)
{
    TTrueGpsPosValues values;
    values.distance = distance;
    form.Fill(values);
    return form.DistanceEdit->value();
}

TEST(TrueGpsPosFrm, ShowsTheProposalInWholeMetres)
{
    TTrueGpsPosFrm form(nullptr);
    ShownDistance(form, 7.8);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Convert in UTM positions"));
    // 7.8 shows as 7 and, below, -2.7 as -2: the fraction is cut toward zero, not rounded.
    EXPECT_EQ(form.DistanceEdit->value(), 7);
    // A fixed height: at least the design's 179 pixels, as much as the
    // choices need.
    EXPECT_EQ(form.minimumHeight(), form.maximumHeight());
    EXPECT_GE(form.minimumHeight(), 179);
    EXPECT_GE(form.minimumHeight(), form.layout()->minimumSize().height());
    EXPECT_TRUE(form.RadioGroup1Distance->isChecked());
    EXPECT_FALSE(form.IsMidPoint());
    EXPECT_FALSE(form.Round->isChecked());
    TTrueGpsPosFrm negative(nullptr);
    EXPECT_EQ(ShownDistance(negative, -2.7), -2);
    form.show();
    KeepForReview(form.grab().toImage(), QStringLiteral("true-gps-pos"));
}

TEST(TrueGpsPosFrm, MidPointTurnsTheDistanceOff)
{
    TTrueGpsPosFrm form(nullptr);
    ShownDistance(form, 5);
    form.RadioGroup1MidPoint->click();
    EXPECT_TRUE(form.IsMidPoint());
    EXPECT_FALSE(form.DistanceEdit->isEnabled());
    form.RadioGroup1Distance->click();
    EXPECT_FALSE(form.IsMidPoint());
    EXPECT_TRUE(form.DistanceEdit->isEnabled());
}

TEST(TrueGpsPosFrm, OkHandsBackTheChoicesAndCancelNothing)
{
    TTrueGpsPosDialog dialog(nullptr);
    TTrueGpsPosValues values;
    values.distance = 12.9;
    // The hook turns Round on, picks mid point and presses OK while Execute's dialog is modal.
    WhenModalShown([](QWidget* modal) {
        auto* form = qobject_cast<TTrueGpsPosFrm*>(modal);
        ASSERT_NE(form, nullptr);
        form->Round->setChecked(true);
        form->RadioGroup1MidPoint->click();
        form->OkButton->click();
    });
    ASSERT_TRUE(dialog.Execute(values));
    // Execute writes back 12.0 for 12.9, the whole metres the edit held.
    EXPECT_EQ(values.distance, 12.0);
    EXPECT_TRUE(values.round);
    EXPECT_TRUE(values.midPoint);

    // Cancel makes Execute return false and leaves the values as they were, with round still
    // false.
    WhenModalShown([](QWidget* modal) { qobject_cast<TTrueGpsPosFrm*>(modal)->CancelButton->click(); });
    values.round = false;
    EXPECT_FALSE(dialog.Execute(values));
    EXPECT_FALSE(values.round);
}

TEST(TrueGpsPosFrm, HelpTellsWhichItemToChooseAfterImportingGps)
{
    TTrueGpsPosFrm form(nullptr);
    RecordingProcessLauncher launcher;
    SetHelpService(&launcher, QStringLiteral(VORLEX_HELP_SOURCE_DIR));
    form.HelpButton->click();
    // Removed before the checks, so a failed assertion cannot leave the recording launcher
    // installed for later tests.
    SetHelpService(nullptr, QString());
    ASSERT_EQ(launcher.Calls().size(), 1u);
    const QString page = launcher.Calls()[0].program;
    EXPECT_EQ(QFileInfo(page).fileName(), QStringLiteral("utm-conversion.html"));
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The page is HTML, so each > in the menu path is written as &gt;.
    EXPECT_TRUE(text.contains(QStringLiteral("After File &gt; Import &gt; \"Import GPS...\", choose \"mid point\"")));
}

}  // namespace
