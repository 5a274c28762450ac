/*
 * Lists the points of a GPS file and turns the chosen line into latitude and longitude bytes. The
 * list model shares the caller's point list and builds a row's text only when the view asks for
 * it, using the regional number separators. OK or a double click runs BitBtn1Click. It parses the
 * current line by the file kind fixed at construction, stores the two texts as CP-1252 bytes in
 * FLatitude and FLongitude, and accepts the dialog.
 */
#include "positioning/forms/TSelectGPSPointFrm.h"

#include "platform/Cp1252.h"
#include "platform/NumberFormat.h"

#include <QAbstractListModel>
#include <QListView>
#include <QPushButton>

namespace {

// The list's lines, each made when the view asks for it.
class GpsPointListModel final : public QAbstractListModel {
public:
    GpsPointListModel(std::shared_ptr<const GpsPointList> list, QObject* parent)
        : QAbstractListModel(parent), m_list(std::move(list)), m_separators(NumberSeparators::Regional())
    {
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // A flat list: only the root index has children, and those are the list's lines.
        return parent.isValid() ? 0 : int(m_list->Count());
    }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || role != Qt::DisplayRole)
            return {};
        // Each line's text is built from the list on every request, with nothing cached, so memory
        // does not grow with the number of rows.
        return m_list->Line(index.row(), m_separators);
    }

private:
    const std::shared_ptr<const GpsPointList> m_list;
    const NumberSeparators m_separators;
};

}  // namespace

TSelectGPSPointFrm::TSelectGPSPointFrm(QWidget* owner, std::shared_ptr<const GpsPointList> list)
    : QDialog(owner), m_kind(list ? list->Kind() : GpsFileKind::None)
{
    setObjectName(QStringLiteral("SelectGPSPointFrm"));
    setWindowTitle(QStringLiteral("Select GPS Point"));
    setFixedSize(560, 420);

    ListBox1 = new QListView(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(8, 8, 544, 364);
    ListBox1->setUniformItemSizes(true);
    ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette white = ListBox1->palette();
    white.setColor(QPalette::Base, Qt::white);
    ListBox1->setPalette(white);
    // The model is parented to the view and is deleted with it.
    ListBox1->setModel(new GpsPointListModel(list ? std::move(list) : std::make_shared<const GpsPointList>(), ListBox1));

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(376, 384, 80, 27);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(472, 384, 80, 27);

    connect(BitBtn1, &QPushButton::clicked, this, &TSelectGPSPointFrm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // The clicked row is made current first so that BitBtn1Click reads that row.
    connect(ListBox1, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        ListBox1->setCurrentIndex(index);
        BitBtn1Click();
    });
}

void TSelectGPSPointFrm::BitBtn1Click()
{
    const QModelIndex chosen = ListBox1->currentIndex();
    // A current row that is not selected counts as no choice, and the dialog stays open.
    if (!chosen.isValid() || !ListBox1->selectionModel()->isSelected(chosen))
        return;
    const std::optional<GpsPointTexts> texts = ParseGpsPointLine(chosen.data().toString(), m_kind);
    // A line the parser rejects leaves FLatitude and FLongitude as they were and keeps the dialog
    // open.
    if (!texts)
        return;
    FLatitude = Cp1252::Encode(texts->latitude);
    FLongitude = Cp1252::Encode(texts->longitude);
    done(QDialog::Accepted);
}
