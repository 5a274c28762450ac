/*
 * Builds the "Modify spacing" dialog: a 13-row grid of twelve spacing values under fixed labels,
 * an Add/Multiply choice, a Recompute Rho box and an optional "from" location. Fill keeps the
 * caller's TSpacingValues and shows them. Take writes the controls back into such a struct. OK
 * builds a copy of the kept values, runs the caller's check on it and accepts only if the check
 * passes. Choosing a function by mouse rewrites every value cell with the neutral value for that
 * function.
 */
#include "processing/forms/TIncrementSpacingFrm.h"

#include "platform/Interaction.h"
#include "processing/forms/LocationBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// One label row plus twelve value rows, four per axis: row 1 to 4 are X, 5 to 8 Y and 9 to 12 Z.
constexpr int kRows = 13;

}  // namespace

TIncrementSpacingFrm::TIncrementSpacingFrm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("IncrementSpacingFrm"));
    setWindowTitle(ProgramTitle());
    // The grid sits on the left and the side column of options and buttons on the right.
    auto* layout = new QHBoxLayout(this);

    StringGrid1 = new QTableWidget(kRows, 2, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    // BuildGrid runs before the radio buttons exist. FunctionGbClick, called inside it, treats a
    // null MultiplyItem as Add, so the first texts are the add texts.
    BuildGrid();
    layout->addWidget(StringGrid1);

    auto* side = new QVBoxLayout;
    FunctionGb = new QGroupBox(QStringLiteral("Function"), this);
    auto* function = new QVBoxLayout(FunctionGb);
    AddItem = new QRadioButton(QStringLiteral("Add"), FunctionGb);
    MultiplyItem = new QRadioButton(QStringLiteral("Multiply "), FunctionGb);
    // Add starts checked to agree with the texts BuildGrid has already written.
    AddItem->setChecked(true);
    function->addWidget(AddItem);
    function->addWidget(MultiplyItem);
    side->addWidget(FunctionGb);

    RecomputeRhoCB = new QCheckBox(QStringLiteral("Recompute Rho"), this);
    RecomputeRhoCB->setObjectName(QStringLiteral("RecomputeRhoCB"));
    RecomputeRhoCB->setChecked(true);
    side->addWidget(RecomputeRhoCB);

    FromCb = new QCheckBox(QStringLiteral("From :"), this);
    FromCb->setObjectName(QStringLiteral("FromCb"));
    side->addWidget(FromCb);
    FromGb = new QGroupBox(QStringLiteral("   "), this);
    FromGb->setObjectName(QStringLiteral("FromGb"));
    auto* from = new QVBoxLayout(FromGb);
    auto* label = new QLabel(QStringLiteral("Xfrom, Yfrom and Zfrom location :"), FromGb);
    from->addWidget(label);
    auto* boxes = new QHBoxLayout;
    const char* names[] = {"XLblx", "YLblx", "ZLblx"};
    // This array is indexed together with names, so entry i creates the member box that gets the
    // i-th name.
    QComboBox** combos[] = {&XLblx, &YLblx, &ZLblx};
    for (int i = 0; i < 3; ++i) {
        *combos[i] = NewLocationBox(FromGb);
        (*combos[i])->setObjectName(QString::fromLatin1(names[i]));
        (*combos[i])->setFixedWidth(58);
        boxes->addWidget(*combos[i]);
    }
    from->addLayout(boxes);
    side->addWidget(FromGb);
    side->addStretch(1);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn3 = new QPushButton(QStringLiteral("Help"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    for (QPushButton* button : {BitBtn1, BitBtn2, BitBtn3})
        side->addWidget(button);
    layout->addLayout(side);

    // clicked comes only from the user, not from setChecked in Fill, so Fill never resets the
    // cells. A click on the function already chosen still resets them.
    connect(AddItem, &QRadioButton::clicked, this, &TIncrementSpacingFrm::FunctionGbClick);
    connect(MultiplyItem, &QRadioButton::clicked, this, &TIncrementSpacingFrm::FunctionGbClick);
    // toggled also fires on setChecked, so the FromCb state set by Fill enables or disables the
    // group.
    connect(FromCb, &QCheckBox::toggled, this, &TIncrementSpacingFrm::FromCbClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TIncrementSpacingFrm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Help does nothing unless the caller supplied a help callback in the values passed to Fill.
    connect(BitBtn3, &QPushButton::clicked, this, [this] {
        if (m_values.help)
            m_values.help();
    });
    // FromCb starts unchecked without emitting toggled, so the group's enabled state is set once
    // by hand.
    FromCbClick();
    resize(456, 394);
}

void TIncrementSpacingFrm::BuildGrid()
{
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Any key or click starts editing a cell.
    StringGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    for (int column = 0; column < 2; ++column)
        StringGrid1->setColumnWidth(column, 120);
    for (int row = 0; row < kRows; ++row)
        StringGrid1->setRowHeight(row, 18);
    // The width fits the two 120-pixel columns plus the frame, which works with the scroll bars
    // kept off.
    StringGrid1->setFixedWidth(2 * 120 + 2 * StringGrid1->frameWidth());
    const char* axes[] = {"(X) Spacing ", "(Y) Spacing ", "(Z) Spacing "};
    // The labels carry the grid row, not the electrode.
    for (int row = 1; row < kRows; ++row)
        SetCell(row, 0, QString::fromLatin1(axes[(row - 1) / 4]) + QString::number(row));
    FunctionGbClick();
}

void TIncrementSpacingFrm::SetCell(int row, int column, const QString& text)
{
    // Each call makes a new item, and the table takes it in place of whatever stood in that cell.
    auto* item = new QTableWidgetItem(text);
    // The fixed row and column are labels.
    if (row == 0 || column == 0) {
        // Label cells are enabled but neither editable nor selectable.
        item->setFlags(Qt::ItemIsEnabled);
        item->setBackground(palette().button());
    }
    StringGrid1->setItem(row, column, item);
}

void TIncrementSpacingFrm::FunctionGbClick()
{
    // MultiplyItem is null only while BuildGrid runs during construction.
    const bool multiply = MultiplyItem && MultiplyItem->isChecked();
    SetCell(0, 0, multiply ? QStringLiteral("Multiply spacing") : QStringLiteral("Increment spacing"));
    SetCell(0, 1, multiply ? QStringLiteral("Multiply by") : QStringLiteral("Values of incr."));
    // Every value cell is overwritten, so numbers typed before the switch are lost.
    for (int row = 1; row < kRows; ++row)
        SetCell(row, 1, NeutralSpacingValue(multiply));
}

void TIncrementSpacingFrm::FromCbClick()
{
    FromGb->setEnabled(FromCb->isChecked());
}

void TIncrementSpacingFrm::Fill(const TSpacingValues& values)
{
    // The kept copy carries the check, help and location lists used later by OK, Help and this
    // method.
    m_values = values;
    (values.multiply ? MultiplyItem : AddItem)->setChecked(true);
    for (int row = 1; row < kRows; ++row)
        SetCell(row, 1, values.cells[std::size_t(row - 1)]);
    RecomputeRhoCB->setChecked(values.recomputeRho);
    FromCb->setChecked(values.from);
    const std::array<QComboBox*, 3> boxes = {XLblx, YLblx, ZLblx};
    for (std::size_t axis = 0; axis < 3; ++axis)
        ShowLocationTexts(*boxes[axis], values.lists[axis], values.fromTexts[axis]);
}

void TIncrementSpacingFrm::Take(TSpacingValues& values) const
{
    values.multiply = MultiplyItem->isChecked();
    for (int row = 1; row < kRows; ++row) {
        const QTableWidgetItem* item = StringGrid1->item(row, 1);
        // A cell with no item reads as an empty string.
        values.cells[std::size_t(row - 1)] = item ? item->text() : QString();
    }
    values.recomputeRho = RecomputeRhoCB->isChecked();
    values.from = FromCb->isChecked();
    values.fromTexts = {XLblx->currentText(), YLblx->currentText(), ZLblx->currentText()};
}

void TIncrementSpacingFrm::BitBtn1Click()
{
    // A cell still being edited counts with its text.
    StringGrid1->setCurrentItem(nullptr);
    // Starting from the kept values carries the fields that Take does not set, such as the lists
    // and the check, into what is checked.
    TSpacingValues typed = m_values;
    Take(typed);
    // A refused check leaves the dialog open with the user's entries.
    if (m_values.check && !m_values.check(typed))
        return;
    accept();
}
