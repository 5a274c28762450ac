/*
 * Drives three small modal dialogs end to end. Each test queues the user's actions with
 * WhenModalShown, then calls exec, whose nested event loop runs the action once the dialog is up.
 * The test then checks what exec returns and the fields the dialog leaves behind. FillElectrodes
 * loads the electrode chooser with three rows of known spacings, and CellCentre turns a row and
 * column into a viewport point so mouse clicks land on real cells.
 */
#include "mainwindow/forms/TOpenOrAddFrm.h"
#include "exports/forms/TSelectExportArrayFrm.h"
#include "processing/forms/TSelectElectrodeFrm.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace {

// Runs action on the modal dialog once it is up; a dialog the action leaves
// open fails the test instead of hanging it.
void WhenModalShown(std::function<void(QWidget*)> action)
{
    // A zero-delay shot runs inside exec's event loop, after the dialog has become the active
    // modal widget.
    QTimer::singleShot(0, [action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        // QPointer becomes null if the action deletes the dialog, so the later check never touches
        // a freed widget.
        QPointer<QDialog> dialog = qobject_cast<QDialog*>(modal);
        // The flag is shared because both lambdas read it after this one has returned.
        auto finished = std::make_shared<bool>(false);
        const auto connection = QObject::connect(dialog, &QDialog::finished, [finished] { *finished = true; });
        action(modal);
        // The second shot runs after the events the action posted, so a dialog that closes
        // asynchronously still counts as finished. If it is still open, done(-1) ends exec instead
        // of hanging the test.
        QTimer::singleShot(0, [dialog, finished, connection] {
            // The dialog is reused across several exec calls in some tests. Disconnecting keeps
            // this round's handler from firing in the next one.
            QObject::disconnect(connection);
            if (dialog && !*finished) {
                ADD_FAILURE() << "the dialog stayed open";
                dialog->done(-1);
            }
        });
    });
}

void FillElectrodes(TSelectElectrodeFrm& form)
{
    QTableWidget* grid = form.StringGrid1;
    grid->setHorizontalHeaderLabels({QStringLiteral("X spacing"), QStringLiteral("Y spacing"), QStringLiteral("Z spacing")});
    grid->setRowCount(3);
    for (int row = 0; row < 3; ++row) {
        // Row r holds X = r * 5 and Y = r + 0.5. For example, row 2 gives "10.00" and "2.50", and
        // column 2 is "1.00" throughout.
        grid->setItem(row, 0, new QTableWidgetItem(QString::number(row * 5) + QStringLiteral(".00")));
        grid->setItem(row, 1, new QTableWidgetItem(QString::number(row) + QStringLiteral(".50")));
        grid->setItem(row, 2, new QTableWidgetItem(QStringLiteral("1.00")));
    }
}

QPoint CellCentre(QTableWidget* grid, int row, int column)
{
    // visualRect is in viewport coordinates, which is why the clicks are sent to the grid's
    // viewport.
    return grid->visualRect(grid->model()->index(row, column)).center();
}

}  // namespace

TEST(OpenOrAddFrm, ResultsOfItsButtons)
{
    const struct {
        const char* what;
        std::function<void(TOpenOrAddFrm&)> act;
        int result;
    } cases[] = {
        {"Open", [](TOpenOrAddFrm& f) { f.Button1->click(); }, 1},
        {"Add", [](TOpenOrAddFrm& f) { f.Button2->click(); }, 11},
        {"Cancel", [](TOpenOrAddFrm& f) { f.Button3->click(); }, 2},
        {"Escape", [](TOpenOrAddFrm& f) { QTest::keyClick(&f, Qt::Key_Escape); }, 2},
        {"closed by its frame", [](TOpenOrAddFrm& f) { f.close(); }, 2},
    };
    // Each case gets a new form and its own queued action. Open gives 1, Add gives 11, and every
    // way of closing gives 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TOpenOrAddFrm form;
        WhenModalShown([&](QWidget* w) { c.act(*qobject_cast<TOpenOrAddFrm*>(w)); });
        EXPECT_EQ(form.exec(), c.result);
    }
    TOpenOrAddFrm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Open or add"));
    EXPECT_EQ(form.Button1->text(), QStringLiteral("Open"));
    EXPECT_EQ(form.Button2->text(), QStringLiteral("Add"));
    EXPECT_EQ(form.Button3->text(), QStringLiteral("Cancel"));
}

TEST(SelectElectrodeFrm, DoubleClickChoosesTheRowLikeOk)
{
    TSelectElectrodeFrm form;
    EXPECT_TRUE(form.FSelectedX.isEmpty());
    FillElectrodes(form);
    WhenModalShown([&](QWidget*) {
        const QPoint cell = CellCentre(form.StringGrid1, 2, 2);
        // The single click makes row 2 current, and the double-click then accepts the dialog with
        // that row.
        QTest::mouseClick(form.StringGrid1->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(form.StringGrid1->viewport(), Qt::LeftButton, {}, cell);
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(form.FSelectedX, QByteArray("10.00"));
    EXPECT_EQ(form.FSelectedY, QByteArray("2.50"));
}

TEST(SelectElectrodeFrm, OkTakesTheCurrentDataRowAndCancelKeepsTheLastChoice)
{
    TSelectElectrodeFrm form;
    FillElectrodes(form);
    // Nothing picked: the first data row is current, never the heading.
    WhenModalShown([&](QWidget*) { form.BitBtn1->click(); });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(form.FSelectedX, QByteArray("0.00"));
    EXPECT_EQ(form.FSelectedY, QByteArray("0.50"));

    WhenModalShown([&](QWidget*) {
        QTest::mouseClick(form.StringGrid1->viewport(), Qt::LeftButton, {}, CellCentre(form.StringGrid1, 1, 0));
        EXPECT_EQ(form.StringGrid1->currentRow(), 1);
        // Row 1 is current, but Cancel must leave the choice made by the earlier OK.
        form.BitBtn2->click();
    });
    EXPECT_EQ(form.exec(), QDialog::Rejected);
    EXPECT_EQ(form.FSelectedX, QByteArray("0.00"));
    EXPECT_EQ(form.FSelectedY, QByteArray("0.50"));

    // The current row is still 1 from the cancelled round, so OK now picks X "5.00".
    WhenModalShown([&](QWidget*) { form.BitBtn1->click(); });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(form.FSelectedX, QByteArray("5.00"));
}

TEST(SelectExportArrayFrm, ChoicesAndResult)
{
    TSelectExportArrayFrm form;
    form.SetChoices({QStringLiteral("Dipole dipole"), QStringLiteral("Pole pole")});
    EXPECT_TRUE(form.BitBtn1->isEnabled());
    EXPECT_EQ(form.ComboBox1->currentText(), QStringLiteral("Dipole dipole"));
    WhenModalShown([&](QWidget*) {
        // The combo box takes focus only once the dialog is active, so the test waits for
        // activation before checking.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        EXPECT_TRUE(form.ComboBox1->hasFocus()) << "the list takes the focus when the dialog is active";
        form.ComboBox1->setCurrentIndex(1);
        form.BitBtn1->click();
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    // Index 1, the second choice, yields 2.
    EXPECT_EQ(form.ChosenArray(), 2);

    form.SetChoices({});
    EXPECT_FALSE(form.BitBtn1->isEnabled()) << "only Cancel closes an empty list";
    // With no choices there is no array to return, and OK stays disabled.
    EXPECT_EQ(form.ChosenArray(), std::nullopt);
    WhenModalShown([&](QWidget*) { form.BitBtn2->click(); });
    EXPECT_EQ(form.exec(), QDialog::Rejected);
}
