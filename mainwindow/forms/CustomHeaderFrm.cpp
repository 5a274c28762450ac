/*
 * A dialog showing default header names beside editable custom values in a two-column table.
 * Callers fill it with ClearHeaders and AddHeader, then show it, then read GetCustomHeaders. That
 * returns the values in row order, one per row, so they line up with the order the headers were
 * added. Ok and Cancel map to accept and reject.
 */
#include "mainwindow/forms/CustomHeaderFrm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TCustomHeaderFrm::TCustomHeaderFrm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("CustomHeaderFrm"));
    setWindowTitle(QStringLiteral("Custom header"));
    resize(635, 299);

    // Starts with no rows; rows come only from AddHeader.
    ValueListEditor1 = new QTableWidget(0, 2, this);
    ValueListEditor1->setObjectName(QStringLiteral("ValueListEditor1"));
    ValueListEditor1->setHorizontalHeaderLabels({QStringLiteral("Default header"), QStringLiteral("Custom header")});
    // The value column takes what the key column leaves.
    ValueListEditor1->setColumnWidth(0, 150);
    ValueListEditor1->horizontalHeader()->setStretchLastSection(true);
    ValueListEditor1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ValueListEditor1->verticalHeader()->hide();
    // Rows are the font's line height plus 6 pixels, so they grow with the font.
    ValueListEditor1->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    ValueListEditor1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any trigger starts editing, but only the value column can be edited, because AddHeader
    // leaves key cells without the editable flag.
    ValueListEditor1->setEditTriggers(QAbstractItemView::AllEditTriggers);

    okButton = new QPushButton(QStringLiteral("Ok"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ValueListEditor1, 1);
    layout->addLayout(buttons);
}

void TCustomHeaderFrm::ClearHeaders()
{
    ValueListEditor1->setRowCount(0);
}

void TCustomHeaderFrm::AddHeader(const QString& key, const QString& value)
{
    const int row = ValueListEditor1->rowCount();
    ValueListEditor1->insertRow(row);
    auto* keyItem = new QTableWidgetItem(key);
    // Enabled only: the key shows but cannot be edited or selected.
    keyItem->setFlags(Qt::ItemIsEnabled);
    ValueListEditor1->setItem(row, 0, keyItem);
    ValueListEditor1->setItem(row, 1, new QTableWidgetItem(value));
}

QStringList TCustomHeaderFrm::GetCustomHeaders() const
{
    QStringList values;
    for (int row = 0; row < ValueListEditor1->rowCount(); ++row) {
        const QTableWidgetItem* value = ValueListEditor1->item(row, 1);
        // A missing cell gives an empty string instead of skipping the row, so the list always has
        // one entry per row.
        values.append(value ? value->text() : QString());
    }
    return values;
}
