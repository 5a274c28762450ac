/*
 * Builds a small dialog with one number box, up and down arrows, and Add, Multiply and Cancel
 * buttons. Fill keeps the caller's TCurrentValues and shows its text. Add or Multiply records the
 * choice in m_add, lets Take copy the text and that flag into a copy of the kept values, and
 * accepts only if the caller's check approves. Take called before any button is pressed reports
 * add as false.
 */
#include "processing/forms/TModifyCurrentFrm.h"

#include "processing/forms/NumberKeyFilter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TModifyCurrentFrm::TModifyCurrentFrm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ModifyCurrentFrm"));
    setWindowTitle(QStringLiteral("Modify current and recompute Rho"));
    QFont ui = font();
    ui.setFamily(QStringLiteral("Segoe UI"));
    setFont(ui);

    auto* layout = new QGridLayout(this);
    StaticText1 = new QLabel(QStringLiteral("Multiply or add current by"), this);
    layout->addWidget(StaticText1, 0, 0, 1, 3);
    ValueEdit = new QLineEdit(QStringLiteral("0"), this);
    ValueEdit->setObjectName(QStringLiteral("ValueEdit"));
    ValueEdit->setPlaceholderText(QStringLiteral("value"));
    // The filter limits what keystrokes the box accepts, under the rule named here.
    NumberKeyFilter::Install(ValueEdit, NumberKeyRule::NoLeadingPoint);
    layout->addWidget(ValueEdit, 1, 0, 1, 3);

    auto* spin = new QVBoxLayout;
    spin->setSpacing(0);
    SpinUp = new QToolButton(this);
    SpinUp->setObjectName(QStringLiteral("SpinUp"));
    SpinUp->setArrowType(Qt::UpArrow);
    SpinDown = new QToolButton(this);
    SpinDown->setObjectName(QStringLiteral("SpinDown"));
    SpinDown->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {SpinUp, SpinDown}) {
        button->setFixedSize(18, 12);
        spin->addWidget(button);
    }
    // The arrows sit in column 3, beside the edit that spans columns 0 to 2.
    layout->addLayout(spin, 1, 3);

    AddButton = new QPushButton(QStringLiteral("Add"), this);
    AddButton->setObjectName(QStringLiteral("AddButton"));
    MultiplyButton = new QPushButton(QStringLiteral("Multiply"), this);
    MultiplyButton->setObjectName(QStringLiteral("MultiplyButton"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    // No button answers Enter.
    for (QPushButton* button : {AddButton, MultiplyButton, CancelButton})
        button->setAutoDefault(false);
    layout->addWidget(AddButton, 2, 0);
    layout->addWidget(MultiplyButton, 2, 1);
    // Cancel spans columns 2 and 3, so it reaches under the arrows.
    layout->addWidget(CancelButton, 2, 2, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(2, 1);

    // Each arrow replaces the text with StepCurrentText's result for a step of +1 or -1.
    connect(SpinUp, &QToolButton::clicked, this, [this] { ValueEdit->setText(StepCurrentText(ValueEdit->text(), 1)); });
    connect(SpinDown, &QToolButton::clicked, this,
            [this] { ValueEdit->setText(StepCurrentText(ValueEdit->text(), -1)); });
    connect(AddButton, &QPushButton::clicked, this, [this] { Choose(true); });
    connect(MultiplyButton, &QPushButton::clicked, this, [this] { Choose(false); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    resize(369, 102);
}

void TModifyCurrentFrm::Fill(const TCurrentValues& values)
{
    m_values = values;
    ValueEdit->setText(values.text);
}

// m_add is set only by Choose, so it stays false until Add or Multiply is pressed.
void TModifyCurrentFrm::Take(TCurrentValues& values) const
{
    values.text = ValueEdit->text();
    values.add = m_add;
}

void TModifyCurrentFrm::Choose(bool add)
{
    // The flag is set before Take so that the copy reports the button just pressed. It keeps that
    // value even when the check then refuses.
    m_add = add;
    // The kept values supply the check and any fields Take leaves alone.
    TCurrentValues typed = m_values;
    Take(typed);
    if (m_values.check && !m_values.check(typed))
        return;
    accept();
}
