/*
 * Tests two small Res2dinv option dialogs. TInC2P2Frm is checked for its Fill defaults, its P2 row
 * shown only on request, the check box that enables the position edits, and its help topic.
 * TWaterSurveysFrm is checked for giving back what was typed. Both keep a screenshot for review.
 */
#include "exports/forms/TInC2P2Frm.h"
#include "exports/forms/TWaterSurveysFrm.h"

#include "tests/support/RenderReview.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <vector>

TEST(InC2P2Frm, PositionsAreTypedOnlyWithTheExactFactorAndP2OnlyForPolePole)
{
    std::vector<int> topics;
    TInC2P2Frm form(nullptr, [&](int topic) { topics.push_back(topic); });
    // Fill is called twice on one form, so the P2 row must hide again when showP2 is false.
    for (bool showP2 : {false, true}) {
        TRemoteElectrodeEntries entries;
        entries.showP2 = showP2;
        form.Fill(entries);
        EXPECT_FALSE(form.CheckBox1->isChecked());
        // The position edits stay disabled until CheckBox1, the exact-factor box, is checked.
        EXPECT_FALSE(form.Edit[0]->isEnabled());
        EXPECT_EQ(form.Edit[3]->isVisibleTo(&form), showP2);
        EXPECT_EQ(form.Label2->isVisibleTo(&form), showP2);
    }
    // After the click, all six edits must be enabled, including the P2 row shown by the last Fill.
    form.CheckBox1->click();
    for (QLineEdit* edit : form.Edit)
        EXPECT_TRUE(edit->isEnabled());
    form.Edit[0]->setText(QStringLiteral("10"));
    form.Edit[5]->setText(QStringLiteral("-3"));
    TRemoteElectrodeEntries taken;
    form.Take(taken);
    EXPECT_TRUE(taken.exactFactor);
    // Edits 0 to 2 feed c2 and 3 to 5 feed p2, so Edit[5] is p2[2]; edits left untouched read "0".
    EXPECT_EQ(taken.c2[0], QStringLiteral("10"));
    EXPECT_EQ(taken.c2[1], QStringLiteral("0"));
    EXPECT_EQ(taken.p2[2], QStringLiteral("-3"));

    // The help button sends topic 1500 to the callback given to the constructor.
    form.BitBtn3->click();
    EXPECT_EQ(topics, std::vector<int>({1500}));
    form.resize(form.sizeHint());
    KeepForReview(form.grab().toImage(), QStringLiteral("InC2P2Frm"));
}

TEST(WaterSurveysFrm, GivesBackWhatWasTyped)
{
    TWaterSurveysFrm form(nullptr);
    // Default entries show "0" in both edits.
    form.Fill({});
    EXPECT_EQ(form.WaterResLblx->text(), QStringLiteral("0"));
    EXPECT_EQ(form.DistanceLblx->text(), QStringLiteral("0"));
    form.WaterResLblx->setText(QStringLiteral("20"));
    form.DistanceLblx->setText(QStringLiteral("1.5"));
    TWaterSurveyEntries entries;
    form.Take(entries);
    // Both values come back as the typed text, with no parsing.
    EXPECT_EQ(entries.waterResistivity, QStringLiteral("20"));
    EXPECT_EQ(entries.distance, QStringLiteral("1.5"));
    form.resize(form.sizeHint());
    KeepForReview(form.grab().toImage(), QStringLiteral("WaterSurveysFrm"));
}
