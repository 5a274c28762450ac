/*
 * Builds the node-box dialog: a "from" group and a "to" group, each with an X, Y and Z location
 * box. Boxes() fixes their order as the three "from" boxes, then the three "to" boxes, and the
 * object names, Fill and Take all index by that order. A change in a "from" box is copied into the
 * matching "to" box. OK runs the caller's check on a copy and stays open when it fails.
 */
#include "processing/forms/TRejectNodeFrm.h"

#include "processing/forms/LocationBoxes.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TRejectNodeFrm::TRejectNodeFrm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("RejectNodeFrm"));
    setWindowTitle(NodeBoxText::RejectCaption);
    // The window shows a title bar without the usual window buttons.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);

    auto* layout = new QVBoxLayout(this);
    // The lambda creates the group and its three boxes, stores them through the reference
    // parameters into the members, and returns the group.
    const auto group = [this, layout](const QString& title, const QString& label, QComboBox*& x, QComboBox*& y,
                                      QComboBox*& z) {
        auto* box = new QGroupBox(title, this);
        auto* inside = new QVBoxLayout(box);
        inside->addWidget(new QLabel(label, box));
        auto* row = new QHBoxLayout;
        for (QComboBox** combo : {&x, &y, &z}) {
            *combo = NewLocationBox(box);
            row->addWidget(*combo);
        }
        row->addStretch(1);
        inside->addLayout(row);
        layout->addWidget(box);
        return box;
    };
    GroupBox1 = group(QStringLiteral("From :"), QStringLiteral("Xfrom, Yfrom and Zfrom location :"), XLblx, YLblx,
                      ZLblx);
    GroupBox2 = group(QStringLiteral("To :"), QStringLiteral("Xto, Yto and Zto location :"), X1Lblx, Y1Lblx, Z1Lblx);
    // The names follow the order of Boxes(), so index i names the box Boxes()[i].
    const char* names[] = {"XLblx", "YLblx", "ZLblx", "X1Lblx", "Y1Lblx", "Z1Lblx"};
    for (std::size_t i = 0; i < 6; ++i)
        Boxes()[i]->setObjectName(QString::fromLatin1(names[i]));
    // Choosing a "from" presets its "to".
    for (std::size_t axis = 0; axis < 3; ++axis) {
        QComboBox* to = Boxes()[axis + 3];
        // Pairs the box at index axis with the box at index axis + 3, for example YLblx with
        // Y1Lblx.
        connect(Boxes()[axis], &QComboBox::currentTextChanged, to, &QComboBox::setEditText);
    }
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &TRejectNodeFrm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    resize(452, 246);
}

void TRejectNodeFrm::Fill(const TNodeBoxValues& values)
{
    m_values = values;
    // An empty caption keeps the RejectCaption title set in the constructor.
    if (!values.caption.isEmpty())
        setWindowTitle(values.caption);
    const std::array<QComboBox*, 6> boxes = Boxes();
    for (std::size_t i = 0; i < boxes.size(); ++i)
        ShowLocationTexts(*boxes[i], values.lists[i % 3], values.texts[i]);
}

void TRejectNodeFrm::Take(TNodeBoxValues& values) const
{
    const std::array<QComboBox*, 6> boxes = Boxes();
    for (std::size_t i = 0; i < boxes.size(); ++i)
        values.texts[i] = boxes[i]->currentText();
}

void TRejectNodeFrm::BitBtn1Click()
{
    // The copy keeps the lists and the check, and Take overwrites only the six texts.
    TNodeBoxValues typed = m_values;
    Take(typed);
    if (m_values.check && !m_values.check(typed))
        return;
    accept();
}
