/*
 * Shows a fixed-size dialog with a three-column table that the caller fills, plus OK and Cancel
 * buttons. OK, or a double click on any cell, reads columns 0 and 1 of the current row, encodes
 * them as CP1252 into FSelectedX and FSelectedY, and accepts the dialog. Cancel only rejects, so
 * the two fields keep whatever they held before. On showing, row 0 becomes current when no row is,
 * so OK always has a row to read.
 */
#include "processing/forms/TSelectElectrodeFrm.h"

#include "platform/Cp1252.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

namespace {

// Cells that never got an item read as an empty string instead of being dereferenced.
QString CellText(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

}  // namespace

TSelectElectrodeFrm::TSelectElectrodeFrm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("SelectElectrodeFrm"));
    setWindowTitle(QStringLiteral("Select Electrode"));
    setFixedSize(256, 449);

    // Starts with one row of three columns. Only columns 0 and 1 are read back on OK.
    StringGrid1 = new QTableWidget(1, 3, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(16, 4, 232, 387);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setDefaultSectionSize(68);
    StringGrid1->horizontalHeader()->setHighlightSections(false);
    StringGrid1->verticalHeader()->setDefaultSectionSize(21);
    StringGrid1->setShowGrid(true);
    // Whole-row, single selection: the highlighted row is the current row that BitBtn1Click reads.
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells may be edited, but a double click chooses the row.
    StringGrid1->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(16, 408, 75, 25);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(104, 408, 75, 25);

    connect(BitBtn1, &QPushButton::clicked, this, &TSelectElectrodeFrm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Makes the clicked cell current first, so BitBtn1Click reads the row that was double-clicked
    // rather than the row that was current before.
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        StringGrid1->setCurrentCell(row, column);
        BitBtn1Click();
    });
}

void TSelectElectrodeFrm::showEvent(QShowEvent* event)
{
    // As in a table whose heading is a fixed row, some data row is always current.
    if (StringGrid1->currentRow() < 0 && StringGrid1->rowCount() > 0)
        StringGrid1->setCurrentCell(0, 0);
    QDialog::showEvent(event);
}

void TSelectElectrodeFrm::BitBtn1Click()
{
    // currentRow is -1 when nothing is current; clamping it reads row 0 instead. With zero rows,
    // CellText finds no items and both fields become empty.
    const int row = std::max(StringGrid1->currentRow(), 0);
    FSelectedX = Cp1252::Encode(CellText(StringGrid1, row, 0));
    FSelectedY = Cp1252::Encode(CellText(StringGrid1, row, 1));
    done(QDialog::Accepted);
}
