/*
 * Keeps the buttons in a list whose index is also each button's id in the button group, so the
 * checked id is the item index; the grid is rebuilt whenever an item or the column count changes.
 */
#include "download/forms/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent), m_layout(new QGridLayout(this)), m_group(new QButtonGroup(this)),
      m_columns(std::max(columns, 1))
{
    for (const QString& item : items)
        AddItem(item);
    // Fires on user clicks only; setChecked in SetItemIndex does not emit idClicked.
    connect(m_group, &QButtonGroup::idClicked, this, [this] {
        if (m_onClick)
            m_onClick();
    });
}

int RadioGroup::ItemIndex() const
{
    // -1 while no item is checked.
    return m_group->checkedId();
}

void RadioGroup::SetItemIndex(int index)
{
    if (QRadioButton* button = Item(index))
        button->setChecked(true);
}

QString RadioGroup::ItemText(int index) const
{
    const QRadioButton* button = Item(index);
    return button ? button->text() : QString();
}

void RadioGroup::AddItem(const QString& text)
{
    auto* button = new QRadioButton(text, this);
    m_group->addButton(button, int(m_buttons.size()));
    m_buttons.append(button);
    Arrange();
}

void RadioGroup::SetColumns(int columns)
{
    m_columns = std::max(columns, 1);
    Arrange();
}

// Items run down the columns, as many rows as the longest column needs.
void RadioGroup::Arrange()
{
    for (QRadioButton* button : m_buttons)
        m_layout->removeWidget(button);
    // Rows round up: 5 items in 4 columns give 2 rows, so items 0-1 fill column 0 and item 4 sits
    // in row 0 of column 2.
    const int rows = (int(m_buttons.size()) + m_columns - 1) / m_columns;
    for (int i = 0; i < m_buttons.size(); ++i)
        m_layout->addWidget(m_buttons[i], i % std::max(rows, 1), i / std::max(rows, 1));
}
