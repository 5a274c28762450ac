/*
 * Tests the Insert GPS data dialog by driving its line edits, buttons and pickers directly and
 * checking labels, OK state, focus and the values it hands back. Each test gets a fresh fixture
 * whose form reads its GPS points from a two-waypoint GPX file written to a temporary folder.
 * Messages the form raises are matched against lines queued in a ScriptedInteraction. Modal
 * pickers are answered by callbacks registered with WhenModalShown before the button that opens
 * them is clicked.
 */
#include "positioning/forms/TInsertGPSFrm.h"

#include "platform/Cp1252.h"
#include "positioning/forms/TSelectGPSPointFrm.h"
#include "processing/forms/TSelectElectrodeFrm.h"
#include "tests/positioning/GpsFileFolder.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/RegionalText.h"
#include "tests/support/RenderReview.h"
#include "tests/support/ScriptedInteraction.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Waypoint index 0 is P1 and index 1 is P2, which the GPS browse test picks by row.
const QByteArray kPoints = "<?xml version=\"1.0\"?>\n<gpx>\n"
                           "<wpt lat=\"45.5\" lon=\"-1.25\"><name>P1</name></wpt>\n"
                           "<wpt lat=\"48.85\" lon=\"2.35\"><name>P2</name></wpt>\n</gpx>\n";

class InsertGPSFrm : public testing::Test {
protected:
    // folder and ui are declared before form, so the GPX file exists and the interaction is built
    // before the form's constructor uses them.
    InsertGPSFrm() : form(nullptr, PickerList(folder.Write(QStringLiteral("p.gpx"), kPoints)), ui) {}

    // setText emits textChanged, so each call lets the form react as it would to an edit.
    static void Type(QLineEdit* edit, const QString& text) { edit->setText(text); }

    GpsFileFolder folder;
    ScriptedInteraction ui;
    TInsertGPSFrm form;
};

// Every coordinate field starts at "0", the GPS error at "5", and both distance labels are blank.
TEST_F(InsertGPSFrm, StartsWithItsDefaultsAndOkOff)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Insert GPS data"));
    for (QLineEdit* edit : {form.Edit1, form.Edit2, form.Edit3, form.Edit4, form.Edit5, form.Edit6, form.Edit7,
                            form.Edit8})
        EXPECT_EQ(edit->text(), QStringLiteral("0"));
    EXPECT_EQ(form.GpsPosEdt->text(), QStringLiteral("5"));
    EXPECT_FALSE(form.BitBtn1->isEnabled());
    EXPECT_TRUE(form.Label20->text().isEmpty());
    EXPECT_TRUE(form.Label22->text().isEmpty());
}

TEST_F(InsertGPSFrm, ShowsTheDistancesAsTheFieldsChange)
{
    const struct {
        const char* refX;
        const char* refY;
        const char* dirX;
        const char* dirY;
        const char* shown;
    } arrays[] = {{"0", "0", "30", "40", "50m"}, {"0", "0", "10.9", "0", "10m"}, {"", "0", "3", "4", ""},
                  {"1", "1", "1", "x", ""}};
    for (const auto& c : arrays) {
        Type(form.Edit1, Regional(c.refX));
        Type(form.Edit2, Regional(c.refY));
        Type(form.Edit5, Regional(c.dirX));
        Type(form.Edit6, Regional(c.dirY));
        EXPECT_EQ(form.Label20->text(), QString::fromLatin1(c.shown)) << c.refX << " " << c.dirX;
    }

    Type(form.Edit3, QStringLiteral("45"));
    Type(form.Edit4, QStringLiteral("5"));
    Type(form.Edit7, Regional("45.001"));
    Type(form.Edit8, QStringLiteral("5"));
    // The two points differ by 0.001 degree of latitude at the same longitude, about 111.3 m.
    EXPECT_EQ(form.Label22->text(), Regional("111.3m"));
    Type(form.Edit3, QStringLiteral("4a"));
    EXPECT_TRUE(form.Label22->text().isEmpty());
}

TEST_F(InsertGPSFrm, AnyChangeEnablesOkButAnArrayFieldOnlyOnceAllFourConvert)
{
    // "x" in one array field leaves OK off because that group no longer converts, while any change
    // to a GPS field turns it on.
    Type(form.Edit1, QStringLiteral("x"));
    EXPECT_FALSE(form.BitBtn1->isEnabled());
    Type(form.Edit3, QStringLiteral("y"));
    EXPECT_TRUE(form.BitBtn1->isEnabled());

    // The GPX file already exists from the fixture, so only its path is needed.
    TInsertGPSFrm filled(nullptr, PickerList(folder.Path(QStringLiteral("p.gpx"))), ui);
    TInsertGpsValues values;
    values.positions[0] = QStringLiteral("12");
    // With electrode browsing off, Fill hides both XY pickers but keeps the GPS ones.
    values.electrodeBrowse = false;
    filled.Fill(values);
    EXPECT_TRUE(filled.BitBtn1->isEnabled());
    EXPECT_EQ(filled.Edit1->text(), QStringLiteral("12"));
    EXPECT_TRUE(filled.ElAXYBtn->isHidden());
    EXPECT_TRUE(filled.ElBXYBtn->isHidden());
    EXPECT_FALSE(filled.ElAGPSBtn->isHidden());
}

TEST_F(InsertGPSFrm, OkWithAFieldThatIsNoNumberNamesItAndStaysOpen)
{
    Type(form.Edit3, QStringLiteral("45"));
    Type(form.Edit6, QStringLiteral("x"));
    ASSERT_TRUE(form.BitBtn1->isEnabled());
    // Queued before the click; AllAnswered then proves the message was raised exactly once with
    // this text.
    ui.Expect(QStringLiteral("Direction point Y: \"x\" is not a valid number"));
    form.show();
    form.BitBtn1->click();
    EXPECT_TRUE(ui.AllAnswered());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(form.focusWidget(), form.Edit6);
}

TEST_F(InsertGPSFrm, OkTakesTheNineResults)
{
    // Every value is exact in float, so the vector compare can use plain equality.
    const char* texts[] = {"1.5", "2", "45.25", "-1.5", "31.5", "42", "45.5", "-1", "3.5"};
    QLineEdit* fields[] = {form.Edit1, form.Edit2, form.Edit3, form.Edit4, form.Edit5,
                           form.Edit6, form.Edit7, form.Edit8, form.GpsPosEdt};
    for (int i = 0; i < 9; ++i)
        Type(fields[i], Regional(texts[i]));
    KeepForReview(form.grab().toImage(), QStringLiteral("InsertGPSFrm"));
    form.BitBtn1->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    TInsertGpsValues values;
    form.Take(values);
    const TGpsFrame& f = values.frame;
    EXPECT_EQ((std::vector<float>{f.refX, f.refY, f.refLatitude, f.refLongitude, f.dirX, f.dirY, f.dirLatitude,
                                  f.dirLongitude, f.gpsError}),
              (std::vector<float>{1.5f, 2, 45.25f, -1.5f, 31.5f, 42, 45.5f, -1, 3.5f}));
}

TEST_F(InsertGPSFrm, TheGpsBrowseButtonsCopyThePickedPointOnOkOnly)
{
    WhenModalShown([&](QWidget*) {
        QListView* list = form.FGpsPointPicker->ListBox1;
        // Row 1 is P2, whose coordinates come back zero-padded to six decimals.
        list->setCurrentIndex(list->model()->index(1, 0));
        form.FGpsPointPicker->BitBtn1->click();
    });
    form.ElBGPSBtn->click();
    EXPECT_EQ(form.Edit7->text(), Regional("048.850000"));
    EXPECT_EQ(form.Edit8->text(), Regional("002.350000"));

    // BitBtn2 cancels the picker, so Edit3 keeps its "0".
    WhenModalShown([&](QWidget*) { form.FGpsPointPicker->BitBtn2->click(); });
    form.ElAGPSBtn->click();
    EXPECT_EQ(form.Edit3->text(), QStringLiteral("0"));
}

TEST_F(InsertGPSFrm, TheElectrodeBrowseButtonsCopyThePickedElectrode)
{
    QTableWidget* grid = form.FElectrodePicker->StringGrid1;
    grid->setRowCount(2);
    grid->setItem(1, 0, new QTableWidgetItem(QStringLiteral("7.5")));
    grid->setItem(1, 1, new QTableWidgetItem(QStringLiteral("-2")));
    WhenModalShown([&](QWidget*) {
        // Row 1's first two cells fill Edit1 and Edit2.
        grid->setCurrentCell(1, 0);
        form.FElectrodePicker->BitBtn1->click();
    });
    form.ElAXYBtn->click();
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("7.5"));
    EXPECT_EQ(form.Edit2->text(), QStringLiteral("-2"));

    // Cancelling the electrode picker leaves Edit5 unchanged.
    WhenModalShown([&](QWidget*) { form.FElectrodePicker->BitBtn2->click(); });
    form.ElBXYBtn->click();
    EXPECT_EQ(form.Edit5->text(), QStringLiteral("0"));
}

TEST_F(InsertGPSFrm, TheElectrodeRowsHandedInFillThePicker)
{
    TInsertGpsValues values;
    // The captions become the grid's column headers, and each inner list of electrodes becomes one
    // grid row.
    values.electrodeCaptions = {QStringLiteral("X spacing"), QStringLiteral("Y spacing"), QStringLiteral("Z spacing")};
    values.electrodes = {{QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("1.00")},
                         {QStringLiteral("5.00"), QStringLiteral("2.50"), QStringLiteral("3.00")}};
    form.Fill(values);
    const QTableWidget* grid = form.FElectrodePicker->StringGrid1;
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Y spacing"));
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("2.50"));
    EXPECT_EQ(grid->item(1, 2)->text(), QStringLiteral("3.00"));
}

}  // namespace
