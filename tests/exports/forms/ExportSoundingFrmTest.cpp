/*
 * Drives the sounding extraction dialog from its defaults through a sequence of edits, checking
 * after each whether OK is enabled. It then reads the entries back with Take and keeps a
 * screenshot for review.
 */
#include "exports/forms/TExportSoundingFrm.h"

#include "tests/support/RegionalText.h"
#include "tests/support/RenderReview.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

// OK follows both edits, whichever was typed last.
TEST(ExportSoundingFrm, OkIsOfferedOnlyWhileBothEditsHoldANumber)
{
    TExportSoundingFrm form(nullptr);
    form.Fill({});
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Extract sounding"));
    EXPECT_EQ(form.XLocEdit->text(), QStringLiteral("0"));
    EXPECT_EQ(form.XSpanEdit->text(), QStringLiteral("0"));
    EXPECT_FALSE(form.CheckBox1->isChecked());
    // Both edits start as "0", which counts as a number, so OK is enabled before anything is
    // typed.
    EXPECT_TRUE(form.BitBtn1->isEnabled());
    EXPECT_TRUE(form.BitBtn1->isDefault());

    // The steps alternate between the two edits, so OK follows whichever edit was changed last: an
    // empty span blocks OK even after a valid location is typed.
    const struct {
        QLineEdit* edit;
        QString text;
        bool ok;
    } typing[] = {
        {form.XLocEdit, QStringLiteral("abc"), false},
        {form.XSpanEdit, QStringLiteral("5"), false},
        {form.XLocEdit, Regional("12.5"), true},
        {form.XSpanEdit, QString(), false},
        {form.XLocEdit, QStringLiteral("13"), false},
        {form.XSpanEdit, Regional("0.5"), true},
    };
    for (const auto& step : typing) {
        // setText alone must update OK; no focus change or key press happens.
        step.edit->setText(step.text);
        EXPECT_EQ(form.BitBtn1->isEnabled(), step.ok) << step.edit->objectName().toStdString() << " '"
                                                      << step.text.toStdString() << "'";
    }

    form.CheckBox1->click();
    TSoundingEntries taken;
    form.Take(taken);
    // Take returns the edit texts as typed, not as parsed numbers.
    EXPECT_EQ(taken.location, QStringLiteral("13"));
    EXPECT_EQ(taken.span, Regional("0.5"));
    EXPECT_TRUE(taken.keepNonSymmetrical);
    KeepForReview(form.grab().toImage(), QStringLiteral("ExportSoundingFrm"));
}
