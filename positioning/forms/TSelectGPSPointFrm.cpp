#include "positioning/forms/TSelectGPSPointFrm.h"

#include "platform/Cp1252.h"
#include "platform/Interaction.h"
#include "platform/NumberFormat.h"
#include "positioning/GpsPointList.h"

#include <QListWidget>
#include <QPushButton>

TSelectGPSPointFrm::TSelectGPSPointFrm(QWidget* owner, const QString& fileName, Interaction& ui)
    : QDialog(owner), FFileName(fileName), m_kind(GpsFileKindOf(fileName))
{
    // Read first: a file that cannot be listed builds no dialog.
    const GpsPointList list = ListGpsPoints(fileName, NumberSeparators::Regional());

    setObjectName(QStringLiteral("SelectGPSPointFrm"));
    setWindowTitle(QStringLiteral("Select GPS Point"));
    setFixedSize(560, 420);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(8, 8, 544, 364);
    ListBox1->setUniformItemSizes(true);
    QPalette white = ListBox1->palette();
    white.setColor(QPalette::Base, Qt::white);
    ListBox1->setPalette(white);
    ListBox1->addItems(list.lines);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(376, 384, 80, 27);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(472, 384, 80, 27);

    connect(BitBtn1, &QPushButton::clicked, this, &TSelectGPSPointFrm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        ListBox1->setCurrentItem(item);
        BitBtn1Click();
    });

    if (!list.problem.isEmpty())
        ui.ShowMessage(list.problem);
}

void TSelectGPSPointFrm::BitBtn1Click()
{
    const QListWidgetItem* chosen = ListBox1->currentItem();
    if (!chosen || !chosen->isSelected())
        return;
    const std::optional<GpsPointTexts> texts = ParseGpsPointLine(chosen->text(), m_kind);
    if (!texts)
        return;
    FLatitude = Cp1252::Encode(texts->latitude);
    FLongitude = Cp1252::Encode(texts->longitude);
    done(QDialog::Accepted);
}
