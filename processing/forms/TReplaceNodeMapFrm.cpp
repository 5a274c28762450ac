/*
 * Builds the "Replace node" dialog: position and elevation lists, three "by" coordinate boxes,
 * Recompute Rho, a file chooser and a node map chart. Fill stores the nodes, fills the lists and
 * the map, applies any preset selection, copies the chosen node into the "by" boxes, and redraws
 * once at the end. While it runs, m_building holds back redraws and m_filling keeps the list
 * handlers quiet. Later changes through the lists or a map click refresh the elevations, markers
 * and "by" boxes, while typing in a "by" box only moves the markers. Take reports the selection,
 * or none, plus the texts, the chosen file and the checkbox.
 */
#include "processing/forms/TReplaceNodeMapFrm.h"

#include "platform/AppError.h"
#include "platform/NumberFormat.h"
#include "platform/forms/Chart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const QColor kCurrentColour(0xFF, 0x00, 0x00);
const QColor kPotentialColour(0x00, 0x00, 0xFF);
const QColor kOldPositionColour(0xFF, 0x00, 0xFF);
const QColor kNewPositionColour(0x00, 0xFF, 0x00);

QString AxisTickText(double value)
{
    // Tick labels use digit grouping and at most four decimals, with the regional separators.
    return FormatFloat(u"#,##0.####", value, NumberSeparators::Regional());
}

std::vector<ChartPoint> MapPoints(const std::vector<TXYZPoint>& nodes, const QColor& colour)
{
    std::vector<ChartPoint> points;
    points.reserve(nodes.size());
    for (const TXYZPoint& node : nodes)
        points.push_back({double(float(node.x)), double(float(node.y)), colour, QString()});
    return points;
}

}  // namespace

TReplaceNodeMapFrm::TReplaceNodeMapFrm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ReplaceNodeMapFrm"));
    setWindowTitle(QStringLiteral("Replace node"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont small = font();
    small.setFamily(QStringLiteral("Tahoma"));
    small.setPixelSize(11);
    setFont(small);
    // The controls must exist before resize, because resizeEvent reaches m_mapResize and uses
    // m_map.
    BuildControls();
    resize(525, 329);
    setMinimumSize(525, 329);
}

void TReplaceNodeMapFrm::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    // With no margins or spacing, the panel, the chart and the button bar fill the dialog edge to
    // edge.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top, 1);

    RelativePanel3 = new QWidget(this);
    RelativePanel3->setObjectName(QStringLiteral("RelativePanel3"));
    RelativePanel3->setMinimumWidth(NodeMapLayout::kPanelWidth);
    auto* panel = new QVBoxLayout(RelativePanel3);
    top->addWidget(RelativePanel3, 1);

    GroupBox1 = new QGroupBox(QStringLiteral("Replace node position :"), RelativePanel3);
    auto* group1 = new QVBoxLayout(GroupBox1);
    group1->addWidget(new QLabel(QStringLiteral("X, Y:"), GroupBox1));
    m_XYCombobox = new QComboBox(GroupBox1);
    m_XYCombobox->setObjectName(QStringLiteral("m_XYCombobox"));
    group1->addWidget(m_XYCombobox);
    group1->addWidget(new QLabel(QStringLiteral("Z :"), GroupBox1));
    m_ZCombobox = new QComboBox(GroupBox1);
    m_ZCombobox->setObjectName(QStringLiteral("m_ZCombobox"));
    group1->addWidget(m_ZCombobox);
    for (QComboBox* box : {m_XYCombobox, m_ZCombobox}) {
        box->setEditable(true);
        // Typed text is never added as an item, so item indices keep matching m_positions and
        // m_elevations.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setFixedWidth(206);
    }
    panel->addWidget(GroupBox1);

    GroupBox2 = new QGroupBox(QStringLiteral("by :"), RelativePanel3);
    auto* group2 = new QGridLayout(GroupBox2);
    const auto edit = [this](const char* name) {
        auto* box = new QLineEdit(QStringLiteral("0"), GroupBox2);
        box->setObjectName(QString::fromLatin1(name));
        // Every keystroke in a "by" box redraws the markers.
        connect(box, &QLineEdit::textChanged, this, &TReplaceNodeMapFrm::coordChange);
        return box;
    };
    m_replaceX = edit("m_replaceX");
    m_replaceY = edit("m_replaceY");
    m_replaceZ = edit("m_replaceZ");
    group2->addWidget(new QLabel(QStringLiteral("X :"), GroupBox2), 0, 0);
    group2->addWidget(new QLabel(QStringLiteral("Y :"), GroupBox2), 0, 1);
    group2->addWidget(m_replaceX, 1, 0);
    group2->addWidget(m_replaceY, 1, 1);
    group2->addWidget(new QLabel(QStringLiteral("Z :"), GroupBox2), 2, 0);
    group2->addWidget(m_replaceZ, 3, 0);
    panel->addWidget(GroupBox2);

    auto* options = new QHBoxLayout;
    m_recomputeRhoCheckbox = new QCheckBox(QStringLiteral("Recompute Rho"), RelativePanel3);
    m_recomputeRhoCheckbox->setObjectName(QStringLiteral("m_recomputeRhoCheckbox"));
    m_recomputeRhoCheckbox->setChecked(true);
    m_loadFileButton = new QPushButton(QStringLiteral("Load file..."), RelativePanel3);
    m_loadFileButton->setObjectName(QStringLiteral("m_loadFileButton"));
    m_loadFileButton->setAutoDefault(false);
    options->addWidget(m_recomputeRhoCheckbox);
    options->addStretch(1);
    options->addWidget(m_loadFileButton);
    panel->addLayout(options);
    panel->addStretch(1);

    m_map = new Chart(this);
    m_map->setObjectName(QStringLiteral("m_map"));
    m_map->SetAxisTitle(Chart::Axis::X, QStringLiteral("X Spacing"));
    m_map->SetAxisTitle(Chart::Axis::Y, QStringLiteral("Y Spacing"));
    m_map->SetTickFormat(Chart::Axis::X, AxisTickText);
    m_map->SetTickFormat(Chart::Axis::Y, AxisTickText);
    m_map->SetLegendVisible(false);
    m_map->SetRectangleZoom(true);
    // The series are added in the order of the Series enum, which SetPoints and SetSeriesDotRadius
    // use as indices.
    m_map->AddPointSeries(QStringLiteral("Series1"), PointStyle::Circles);
    m_map->AddPointSeries(QStringLiteral("Series2"), PointStyle::Circles);
    m_map->AddPointSeries(QStringLiteral("Series3"), PointStyle::Squares);
    // Dots of 3 x 3 pixels.
    m_map->SetSeriesDotRadius(CurrentSeries, 1.5);
    m_map->SetSeriesDotRadius(PotentialSeries, 1.5);
    m_map->SetSeriesDotRadius(MarkerSeries, 4.0);
    // The chart is pinned to the top right, and m_mapResize sets its size.
    top->addWidget(m_map, 0, Qt::AlignRight | Qt::AlignTop);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(NodeMapLayout::kButtonBarHeight);
    auto* buttons = new QHBoxLayout(Panel2);
    buttons->setContentsMargins(6, 4, 6, 4);
    buttons->addStretch(1);
    m_okButton = new QPushButton(QStringLiteral("OK"), Panel2);
    m_okButton->setObjectName(QStringLiteral("m_okButton"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), Panel2);
    m_cancelButton->setObjectName(QStringLiteral("m_cancelButton"));
    m_cancelButton->setAutoDefault(false);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    layout->addWidget(Panel2);

    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Both choosing an item and typing in the list rerun the selection update, except while the
    // lists are being refilled.
    connect(m_XYCombobox, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            m_XYComboboxChange();
    });
    connect(m_XYCombobox, &QComboBox::editTextChanged, this, [this] {
        if (!m_filling)
            m_XYComboboxChange();
    });
    // A new Z text moves the markers and is copied into the Z "by" box.
    connect(m_ZCombobox, &QComboBox::currentTextChanged, this, [this] {
        if (!m_filling)
            m_replaceChange();
    });
    connect(m_loadFileButton, &QPushButton::clicked, this, &TReplaceNodeMapFrm::m_loadFileButtonClick);
    // Only left clicks on a point select it. Right presses reach m_mapMouseDown.
    connect(m_map, &Chart::pointClicked, this, [this](int series, int index, Qt::MouseButton button, bool) {
        if (button == Qt::LeftButton)
            m_mapClickSeries(series, index);
    });
    connect(m_map, &Chart::mousePressed, this,
            [this](const QPointF&, Qt::MouseButton button) { m_mapMouseDown(button); });
}

void TReplaceNodeMapFrm::Fill(const TReplaceNodeValues& values)
{
    // Drawn once, when everything is in place.
    m_building = true;
    m_nodes = values.nodes;
    m_chooseFile = values.chooseFile;
    m_recomputeRhoCheckbox->setChecked(values.recomputeRho);
    // This resets the "by" boxes to "0", selects the first position, fills its elevations and
    // builds the map.
    FillXYCombobox();
    if (values.presetXY) {
        // A preset that matches no listed position leaves the first position selected.
        SelectXYItem(values.presetXY->first, values.presetXY->second);
        FillZCombobox();
        if (values.presetZ) {
            // FindElevation returns -1 when the preset Z is absent, and the first elevation then
            // stays selected.
            const int item = FindElevation(m_elevations, *values.presetZ);
            if (item >= 0) {
                // The blocker keeps m_replaceChange from running. CopySelectedNodeToFields below
                // sets the Z box anyway.
                const QSignalBlocker quiet(m_ZCombobox);
                m_ZCombobox->setCurrentIndex(item);
            }
        }
        // The markers were drawn for the first position during BuildMap, so they are redrawn for
        // the preset.
        ShowReplacementMarkers();
    }
    CopySelectedNodeToFields();
    m_building = false;
    m_map->Redraw();
}

void TReplaceNodeMapFrm::Take(TReplaceNodeValues& values) const
{
    // This is empty when the list text does not match its item, or when nothing is listed.
    values.position = SelectedPosition();
    values.zText = m_ZCombobox->currentText();
    values.byX = m_replaceX->text();
    values.byY = m_replaceY->text();
    values.byZ = m_replaceZ->text();
    values.fileName = m_fileName;
    values.recomputeRho = GetRecomputeRho();
}

std::optional<TMapPoint> TReplaceNodeMapFrm::SelectedPosition() const
{
    // A text typed into the list that is not the item's own selects nothing.
    const int index = m_XYCombobox->currentIndex();
    // With item "10, 20" chosen, typing "10, 2" keeps currentIndex on that item but the texts
    // differ, so no position is returned.
    if (index < 0 || std::size_t(index) >= m_positions.size() ||
        m_XYCombobox->currentText() != m_XYCombobox->itemText(index))
        return std::nullopt;
    return m_positions[std::size_t(index)];
}

TXYZPoint TReplaceNodeMapFrm::GetSelectedNode() const
{
    // This throws when there is no selected position or the Z text is not a number.
    return ChosenNode(SelectedPosition(), m_ZCombobox->currentText());
}

TXYZPoint TReplaceNodeMapFrm::GetReplacementPosition() const
{
    return TypedPosition(m_replaceX->text(), m_replaceY->text(), m_replaceZ->text());
}

bool TReplaceNodeMapFrm::GetRecomputeRho() const
{
    return m_recomputeRhoCheckbox->isChecked();
}

void TReplaceNodeMapFrm::FillXYCombobox()
{
    // Each setText fires coordChange. During Fill no redraw follows, because m_building is set.
    for (QLineEdit* box : {m_replaceX, m_replaceY, m_replaceZ})
        box->setText(QStringLiteral("0"));
    // The order of the distinct positions fixes the item indices in the XY list.
    m_positions = DistinctPlanPositions(m_nodes.nodes);
    QStringList texts;
    texts.reserve(qsizetype(m_positions.size()));
    for (const TMapPoint& p : m_positions)
        texts.append(PlanPositionText(p));
    {
        m_filling = true;
        const QSignalBlocker quiet(m_XYCombobox);
        m_XYCombobox->clear();
        m_XYCombobox->addItems(texts);
        // The first position is selected. With no positions, the index is -1 and nothing is
        // selected.
        m_XYCombobox->setCurrentIndex(texts.isEmpty() ? -1 : 0);
        m_filling = false;
    }
    FillZCombobox();
    BuildMap();
}

void TReplaceNodeMapFrm::SelectXYItem(double x, double y)
{
    const int item = FindPlanPosition(m_positions, x, y);
    if (item < 0)
        return;
    const QSignalBlocker quiet(m_XYCombobox);
    m_XYCombobox->setCurrentIndex(item);
    // Restores the item's own text, which may have been overwritten by typing, so SelectedPosition
    // matches the item again.
    m_XYCombobox->setEditText(m_XYCombobox->itemText(item));
}

void TReplaceNodeMapFrm::FillZCombobox()
{
    const std::optional<TMapPoint> position = SelectedPosition();
    if (!position)
        return;
    // m_elevations runs parallel to the Z items, so FindElevation's index selects the right item.
    m_elevations = ElevationsAt(m_nodes.nodes, *position);
    QStringList texts;
    for (double z : m_elevations)
        texts.append(NodeCoordinateText(z));
    m_filling = true;
    const QSignalBlocker quiet(m_ZCombobox);
    m_ZCombobox->clear();
    m_ZCombobox->addItems(texts);
    m_ZCombobox->setCurrentIndex(texts.isEmpty() ? -1 : 0);
    m_filling = false;
}

void TReplaceNodeMapFrm::BuildMap()
{
    FillMapSeries();
    // The ranges come from all nodes and are then adapted to the window by m_mapResize.
    const TMapRanges ranges = NodeMapRanges(m_nodes.nodes);
    m_map->SetAxisRange(Chart::Axis::X, ranges.xLower, ranges.xUpper);
    m_map->SetAxisRange(Chart::Axis::Y, ranges.yLower, ranges.yUpper);
    m_mapResize();
}

void TReplaceNodeMapFrm::FillMapSeries()
{
    m_map->SetPoints(CurrentSeries, MapPoints(m_nodes.currentNodes, kCurrentColour));
    m_map->SetPoints(PotentialSeries, MapPoints(m_nodes.potentialNodes, kPotentialColour));
    ShowReplacementMarkers();
}

void TReplaceNodeMapFrm::ShowReplacementMarkers()
{
    // While a text is no number the markers stay where they were.
    try {
        const TXYZPoint from = GetSelectedNode();
        const TXYZPoint to = GetReplacementPosition();
        // The first marker is the selected node and the second is the typed new position, both at
        // their X and Y.
        m_map->SetPoints(MarkerSeries, {{from.x, from.y, kOldPositionColour, QString()},
                                        {to.x, to.y, kNewPositionColour, QString()}});
        if (!m_building)
            m_map->Redraw();
    } catch (const AppError&) {
    }
}

void TReplaceNodeMapFrm::CopySelectedNodeToFields()
{
    try {
        const TXYZPoint node = GetSelectedNode();
        // Each setText fires coordChange, so the markers may be redrawn up to three times here.
        m_replaceX->setText(NodeCoordinateText(node.x));
        m_replaceY->setText(NodeCoordinateText(node.y));
        m_replaceZ->setText(NodeCoordinateText(node.z));
    } catch (const AppError&) {
    }
}

void TReplaceNodeMapFrm::m_XYComboboxChange()
{
    FillZCombobox();
    ShowReplacementMarkers();
    CopySelectedNodeToFields();
}

void TReplaceNodeMapFrm::m_replaceChange()
{
    ShowReplacementMarkers();
    // setText fires coordChange, which draws the markers once more after the Z box changes.
    m_replaceZ->setText(m_ZCombobox->currentText());
}

void TReplaceNodeMapFrm::coordChange()
{
    ShowReplacementMarkers();
}

void TReplaceNodeMapFrm::m_mapClickSeries(int series, int index)
{
    // A click on any series, markers included, selects the listed position at that point's X and
    // Y. If no position matches, the selection stays.
    const ChartPoint& point = m_map->Point(series, index);
    SelectXYItem(point.x, point.y);
    FillZCombobox();
    ShowReplacementMarkers();
    CopySelectedNodeToFields();
}

void TReplaceNodeMapFrm::m_mapMouseDown(Qt::MouseButton button)
{
    if (button != Qt::RightButton)
        return;
    // A right press on the chart undoes any rectangle zoom.
    m_map->UnZoom();
    m_map->Redraw();
}

void TReplaceNodeMapFrm::m_loadFileButtonClick()
{
    if (!m_chooseFile)
        return;
    // The file is used only when the dialog then ends with OK.
    if (const std::optional<QString> chosen = m_chooseFile())
        m_fileName = *chosen;
}

void TReplaceNodeMapFrm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // m_mapResize refits the chart after every resize of the dialog.
    m_mapResize();
}

void TReplaceNodeMapFrm::m_mapResize()
{
    const Chart::Range x = m_map->AxisRange(Chart::Axis::X);
    const Chart::Range y = m_map->AxisRange(Chart::Axis::Y);
    // NodeMapResize derives new axis ranges and a chart size from the current ranges and the
    // dialog's size.
    const TMapLayout layout = NodeMapResize({x.lower, x.upper, y.lower, y.upper}, width(), height());
    m_map->SetAxisRange(Chart::Axis::X, layout.ranges.xLower, layout.ranges.xUpper);
    m_map->SetAxisRange(Chart::Axis::Y, layout.ranges.yLower, layout.ranges.yUpper);
    // The chart is never given a width or height below 1 pixel.
    m_map->setFixedSize(std::max(layout.width, 1), std::max(layout.height, 1));
    if (!m_building)
        m_map->Redraw();
}
