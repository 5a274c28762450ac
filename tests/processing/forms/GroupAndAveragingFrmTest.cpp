/*
 * Tests the group selection form and the sliding average and despike forms, first on their own
 * through Fill, button clicks and Take, then through RunGroupSelection and RunAveraging against a
 * HeadlessHost loaded from SurveyBuilder. In the command tests, WhenModalShown is set before the
 * dialog runs and scripts the modal form. The host's rows, record values and saved flag are
 * checked afterwards. The helpers read list texts and check states in row order, and Regional
 * makes expected numbers match the regional decimal separator.
 */
#include "platform/NumberFormat.h"
#include "processing/ProcessingFrame.h"
#include "platform/forms/FormDialog.h"
#include "processing/forms/TAverageFrm.h"
#include "processing/forms/TSelectLevelFrm.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/RenderReview.h"
#include "tests/support/SurveyBuilder.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString Regional(const char* text)
{
    // Every dot is replaced, so with a comma separator "3.05" becomes "3,05"; text without a dot
    // comes back unchanged.
    return QString::fromLatin1(text).replace(QLatin1Char('.'), NumberSeparators::Regional().decimal);
}

QStringList Items(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

std::vector<bool> Checks(const QListWidget* list)
{
    std::vector<bool> checks;
    for (int i = 0; i < list->count(); ++i)
        checks.push_back(list->item(i)->checkState() == Qt::Checked);
    return checks;
}

void Click(QPushButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

template <typename Form>
Form* Modal(QWidget* modal)
{
    auto* form = qobject_cast<Form*>(modal);
    // EXPECT is used rather than ASSERT because gtest's ASSERT macros work only in functions
    // returning void; a null form is still returned to the caller.
    EXPECT_NE(form, nullptr);
    return form;
}

TEST(SelectLevelFrm, ShowsTheGroupsWithTheirChecksAndHandsThemBackOnOk)
{
    TSelectLevelFrm form(nullptr);
    // The shown texts are the stored values divided by 20: 20, 60 and 61 give "1", "3" and "3.05".
    // The title is "Select " followed by the label.
    form.Fill({QStringLiteral("Channel "), {20, 60, 61}, {true, false, true}});
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Select Channel "));
    EXPECT_EQ(Items(form.SectionGroup), (QStringList{"1", "3", Regional("3.05")}));
    EXPECT_EQ(Checks(form.SectionGroup), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(form.SectionGroup->width(), 113);

    // BitBtn3 ticks every row and BitBtn4 clears every row.
    Click(form.BitBtn3);
    EXPECT_EQ(Checks(form.SectionGroup), (std::vector<bool>{true, true, true}));
    Click(form.BitBtn4);
    EXPECT_EQ(Checks(form.SectionGroup), (std::vector<bool>{false, false, false}));
    form.SectionGroup->item(1)->setCheckState(Qt::Checked);
    TGroupChoice back{QStringLiteral("Channel "), {20, 60, 61}, {}};
    // Take copies the check states, in list order, into back.checked.
    form.Take(back);
    EXPECT_EQ(back.checked, (std::vector<bool>{false, true, false}));

    // A second Fill replaces the rows and checks before the screenshot.
    form.Fill({QStringLiteral("Y spac. "), {0, 200, 201}, {false, true, true}});
    form.resize(224, 372);
    KeepForReview(form.grab().toImage(), QStringLiteral("SelectLevelFrm"));
}

class GroupDialogCommand : public ::testing::Test {
protected:
    GroupDialogCommand()
    {
        host.Load(SurveyBuilder()
                      .Electrodes(10, 5.0f)
                      .Levels(2)
                      .Each([](int row, TQuintMesure& r) { r.Status.SetChannel(row % 2 == 0 ? 0 : 2); })
                      .Build());
    }
    void Run(TGroupKind kind)
    {
        TFormDialog<TSelectLevelFrm, TGroupChoice> dialog(nullptr);
        RunGroupSelection(TProcessingFrame(host), kind, dialog);
    }

    HeadlessHost host;
};

TEST_F(GroupDialogCommand, UncheckingAChannelIgnoresItsRowsAndKeepsTheOthers)
{
    host.rows[0].Kept = false;  // channel 1, ignored on its own
    WhenModalShown([](QWidget* modal) {
        auto* form = Modal<TSelectLevelFrm>(modal);
        EXPECT_EQ(Items(form->SectionGroup), (QStringList{"1", "3"}));
        // Row 0 alone is not kept, yet both channels open checked.
        EXPECT_EQ(Checks(form->SectionGroup), (std::vector<bool>{true, true}));
        form->SectionGroup->item(1)->setCheckState(Qt::Unchecked);
        Click(form->BitBtn1);
    });
    Run(TGroupKind::Channel);
    // Only the rows of the unchecked channel end up ignored; row 0, set not kept before the run,
    // now reads as not ignored.
    for (int row = 0; row < host.data->RecordCount(); ++row)
        EXPECT_EQ(host.Ignored(row), row % 2 == 1) << row;
    EXPECT_FALSE(host.saved);
}

TEST_F(GroupDialogCommand, CancelWritesNothing)
{
    WhenModalShown([](QWidget* modal) {
        auto* form = Modal<TSelectLevelFrm>(modal);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Select Level "));
        // All checks are cleared before Cancel, so any change that got applied would show up as
        // ignored rows.
        Click(form->BitBtn4);
        Click(form->BitBtn2);
    });
    Run(TGroupKind::Level);
    EXPECT_EQ(host.IgnoredCount(), 0);
    EXPECT_TRUE(host.saved);
}

class AveragingDialogs : public ::testing::Test {
protected:
    TAveragingChoice Choice() const
    {
        TAveragingChoice choice;
        // Levels 40 and 41 appear as "Level2" and "Level2.05".
        choice.levels = {40, 41};
        choice.checked = {true, true};
        choice.distanceText = QStringLiteral("10");
        return choice;
    }

    HeadlessHost host;
};

TEST_F(AveragingDialogs, SlidingAverageShowsTheLevelsAndReadsTheDistance)
{
    TAverageFrm form(nullptr, host);
    form.Fill(Choice());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Sliding average"));
    EXPECT_EQ(Items(form.CheckListBox1), (QStringList{"Level2", QStringLiteral("Level") + Regional("2.05")}));
    EXPECT_EQ(Checks(form.CheckListBox1), (std::vector<bool>{true, true}));
    EXPECT_EQ(form.DistanceEdt->text(), QStringLiteral("10"));
    form.resize(252, 354);
    KeepForReview(form.grab().toImage(), QStringLiteral("AverageFrm"));

    form.show();
    form.DistanceEdt->setText(QStringLiteral("ten"));
    Click(form.BitBtn1);
    EXPECT_TRUE(form.isVisible()) << "letters keep the dialog open";
    // A QDialog's result stays Rejected until it is accepted, so this also shows the refused click
    // did not accept.
    EXPECT_EQ(form.result(), QDialog::Rejected);

    // Regional is used because the distance is read with the regional decimal separator.
    form.DistanceEdt->setText(Regional("7.5"));
    form.CheckListBox1->item(0)->setCheckState(Qt::Unchecked);
    Click(form.BitBtn1);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    TAveragingChoice back = Choice();
    form.Take(back);
    EXPECT_EQ(back.distance, 7.5f);
    EXPECT_EQ(back.checked, (std::vector<bool>{false, true}));

    // BitBtn3 opens help, and the host records topic 1900.
    Click(form.BitBtn3);
    EXPECT_EQ(host.helpTopics, std::vector<int>{1900});
}

TEST_F(AveragingDialogs, DespikeReadsBothBoxesAndStaysOpenOnEitherFailing)
{
    TDeSpikeFrm form(nullptr, host);
    form.Fill(Choice());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Despike"));
    // The factor box shows "1.25" although Choice sets no factor.
    EXPECT_EQ(form.SpikeFactorEdt->text(), QStringLiteral("1.25"));
    form.resize(270, 418);
    KeepForReview(form.grab().toImage(), QStringLiteral("DeSpikeFrm"));

    form.show();
    struct Case {
        const char* distance;
        const char* factor;
    };
    // An empty distance fails just like letters, and each case on its own must keep the form open.
    for (const Case c : {Case{"x", "1.25"}, Case{"10", "y"}, Case{"", "2"}}) {
        form.DistanceEdt->setText(Regional(c.distance));
        form.SpikeFactorEdt->setText(Regional(c.factor));
        Click(form.BitBtn1);
        EXPECT_TRUE(form.isVisible()) << c.distance << " " << c.factor;
    }

    form.DistanceEdt->setText(QStringLiteral("12"));
    form.SpikeFactorEdt->setText(QStringLiteral("1.5"));
    Click(form.BitBtn1);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    TAveragingChoice back = Choice();
    form.Take(back);
    EXPECT_EQ(back.distance, 12.0f);
    EXPECT_EQ(back.spikeFactor, 1.5f);
}

TEST_F(AveragingDialogs, TheCommandTakesTheTypedDistance)
{
    host.Load(SurveyBuilder()
                  .Electrodes(12, 5.0f)
                  .Levels(1)
                  .Each([](int row, TQuintMesure& r) { r.Rho = row == 4 ? 400.0f : 100.0f; })
                  .Build());
    struct Case {
        const char* distance;
        bool spikeStays;
    };
    for (const Case c : {Case{"-1", true}, Case{"20", false}}) {
        WhenModalShown([&](QWidget* modal) {
            auto* form = Modal<TAverageFrm>(modal);
            // Each run opens with "10" again: a distance typed in an earlier run is not carried
            // over.
            EXPECT_EQ(form->DistanceEdt->text(), QStringLiteral("10"));
            form->DistanceEdt->setText(QString::fromLatin1(c.distance));
            Click(form->BitBtn1);
        });
        // The third template argument passes host on to the form's constructor, as in
        // TAverageFrm(nullptr, host).
        TFormDialog<TAverageFrm, TAveragingChoice, TProcessingHost&> dialog(nullptr, host);
        RunAveraging(TProcessingFrame(host), TAveragingKind::Sliding, dialog);
        // A distance of -1 leaves row 4 at 400, while 20 changes it.
        EXPECT_EQ(host.data->Record(4)->Rho == 400.0f, c.spikeStays) << c.distance;
        EXPECT_FALSE(host.saved);
    }
}

}  // namespace
