#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>
#include <functional>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

// A titled group of radio items laid out in columns, one of them selected:
// the items are known by their index and text, as the dialogs read them.
class RadioGroup : public QGroupBox {
    Q_OBJECT

public:
    RadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent = nullptr);

    int ItemIndex() const;
    void SetItemIndex(int index);
    int Count() const { return int(m_buttons.size()); }
    QString ItemText(int index) const;
    QRadioButton* Item(int index) const { return m_buttons.value(index); }
    void AddItem(const QString& text);
    int Columns() const { return m_columns; }
    void SetColumns(int columns);
    // Called when the user picks an item.
    void OnClick(std::function<void()> handler) { m_onClick = std::move(handler); }

private:
    void Arrange();

    QGridLayout* m_layout;
    QButtonGroup* m_group;
    QList<QRadioButton*> m_buttons;
    int m_columns;
    std::function<void()> m_onClick;
};
