/*
 * Builds the Options dialog and keeps it in step with the main window through TOptionsTarget,
 * which holds references. Writes through it therefore reach the window at once: the header index
 * fix-up in the constructor, and caption edits from the custom header editor. The graph type, the
 * header index the user chose and the autosave interval are written only by BitBtn1Click, run on
 * OK. The visible-columns list is a one-row QTableWidget. Its header items carry each column's
 * flag as tag data, and its cells show "Yes" or "No". FillVisibleColumns fills the list, and
 * TakeVisibleColumns reads the flags back.
 */
#include "mainwindow/forms/OptionsFrm.h"

#include "mainwindow/forms/CustomHeaderFrm.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kMsPerMinute = 60000;
constexpr int kTagRole = Qt::UserRole;

// Header sets by position: the first two are built in, the last is the user's.
QString HeaderSetName(int position, int count)
{
    // With three sets: 0 Standard, 1 Marine, 2 Custom. With two sets, position 1 is Custom. A
    // single set is never called Custom.
    if (position == count - 1 && position > 0)
        return QStringLiteral("Custom");
    return position == HeaderSet::Standard ? QStringLiteral("Standard") : QStringLiteral("Marine");
}

// Any nonzero tag reads as "Yes".
QString YesNo(int tag) { return tag != 0 ? QStringLiteral("Yes") : QStringLiteral("No"); }

}  // namespace

TOptionsFrm::TOptionsFrm(QWidget* owner, const TOptionsTarget& target) : QDialog(owner), m_target(target)
{
    setObjectName(QStringLiteral("OptionsFrm"));
    setWindowTitle(QStringLiteral("Options"));
    setWindowFlag(Qt::Tool);
    setSizeGripEnabled(true);
    resize(853, 282);
    setMinimumSize(353, 219);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // "General": the autosave interval.
    auto* general = new QWidget;
    auto* autoSave = new QGroupBox(QStringLiteral("Auto save"), general);
    TimeIntervalAutoSave = new QComboBox(autoSave);
    TimeIntervalAutoSave->setObjectName(QStringLiteral("TimeIntervalAutoSave"));
    // Item data is in milliseconds, so findData can match the timer's interval directly; 5 minutes
    // is stored as 300000.
    for (int minutes : {2, 5, 10, 15, 20, 25, 30})
        TimeIntervalAutoSave->addItem(QString::number(minutes), minutes * kMsPerMinute);
    // This default is overridden at the end of the constructor by the timer's real interval.
    TimeIntervalAutoSave->setCurrentIndex(1);
    auto* autoSaveLayout = new QHBoxLayout(autoSave);
    autoSaveLayout->addWidget(new QLabel(QStringLiteral("Time interval (minutes) :"), autoSave));
    autoSaveLayout->addWidget(TimeIntervalAutoSave);
    autoSaveLayout->addStretch();
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(autoSave);
    generalLayout->addStretch();
    PageControl1->addTab(general, QStringLiteral("General"));

    // "Display": graph type, header set and visible columns.
    auto* display = new QWidget;
    auto* graphBox = new QGroupBox(QStringLiteral("Type column graph"), display);
    graphBox->setObjectName(QStringLiteral("typeColumnGraph"));
    typeColumnGraph = new QButtonGroup(this);
    auto* graphLayout = new QHBoxLayout(graphBox);
    int id = 0;
    for (const char* caption : {"Line graph", "Scatter plot"}) {
        auto* radio = new QRadioButton(QString::fromLatin1(caption), graphBox);
        // Button ids 0 and 1 are the values stored in typeGraph.
        typeColumnGraph->addButton(radio, id++);
        graphLayout->addWidget(radio);
    }

    columnHeader = new QComboBox(display);
    columnHeader->setObjectName(QStringLiteral("columnHeader"));
    editCustomHeaderButton = new QPushButton(QStringLiteral("Edit"), display);
    editCustomHeaderButton->setObjectName(QStringLiteral("editCustomHeaderButton"));
    editCustomHeaderButton->hide();
    auto* headerLayout = new QHBoxLayout;
    headerLayout->addWidget(new QLabel(QStringLiteral("Column header : "), display));
    headerLayout->addWidget(columnHeader);
    headerLayout->addWidget(editCustomHeaderButton);
    headerLayout->addStretch();

    // Column 0 is a fixed label column ("-" over "Visible"); AddVisibleColumn appends the data
    // columns after it.
    TabMesureCLstView = new QTableWidget(1, 1, display);
    TabMesureCLstView->setObjectName(QStringLiteral("TabMesureCLstView"));
    TabMesureCLstView->setHorizontalHeaderItem(0, new QTableWidgetItem(QStringLiteral("-")));
    TabMesureCLstView->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Visible")));
    TabMesureCLstView->setColumnWidth(0, 72);
    TabMesureCLstView->verticalHeader()->hide();
    TabMesureCLstView->horizontalHeader()->setMinimumSectionSize(0);
    // Clicking a header toggles that column's flag, through TabMesureCLstViewColumnClick.
    TabMesureCLstView->horizontalHeader()->setSectionsClickable(true);
    TabMesureCLstView->horizontalHeader()->setHighlightSections(false);
    TabMesureCLstView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TabMesureCLstView->setSelectionMode(QAbstractItemView::NoSelection);
    TabMesureCLstView->setShowGrid(true);
    connect(TabMesureCLstView->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TOptionsFrm::TabMesureCLstViewColumnClick);

    ButtonSelectAll = new QPushButton(QStringLiteral("Select All"), display);
    ButtonSelectNone = new QPushButton(QStringLiteral("Select None"), display);
    connect(ButtonSelectAll, &QPushButton::clicked, this, &TOptionsFrm::ButtonSelectAllClick);
    connect(ButtonSelectNone, &QPushButton::clicked, this, &TOptionsFrm::ButtonSelectNoneClick);
    auto* selectLayout = new QHBoxLayout;
    selectLayout->addWidget(new QLabel(QStringLiteral("Check column to display"), display));
    selectLayout->addStretch();
    selectLayout->addWidget(ButtonSelectAll);
    selectLayout->addWidget(ButtonSelectNone);

    auto* topLayout = new QHBoxLayout;
    topLayout->addWidget(graphBox);
    topLayout->addLayout(headerLayout, 1);
    auto* displayLayout = new QVBoxLayout(display);
    displayLayout->addLayout(topLayout);
    displayLayout->addLayout(selectLayout);
    displayLayout->addWidget(TabMesureCLstView, 1);
    PageControl1->addTab(display, QStringLiteral("Display"));
    PageControl1->setCurrentIndex(0);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        // Fields are written before accept, so they are set by the time exec returns Accepted.
        BitBtn1Click();
        accept();
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);

    // The window's current choices.
    if (QAbstractButton* graph = typeColumnGraph->button(m_target.typeGraph))
        graph->setChecked(true);
    const int sets = m_target.captions.SetCount();
    for (int set = 0; set < sets; ++set)
        columnHeader->addItem(HeaderSetName(set, sets));
    // This writes the corrected index straight into the window's field, before OK.
    if (m_target.columnHeaderIndex < 0 || m_target.columnHeaderIndex >= columnHeader->count())
        m_target.columnHeaderIndex = HeaderSet::Standard;
    columnHeader->setCurrentIndex(m_target.columnHeaderIndex);
    editCustomHeaderButton->setVisible(columnHeader->currentIndex() == columnHeader->count() - 1);
    // Connected after setting the initial index, so filling the combo does not run
    // columnHeaderChange before any list columns exist.
    connect(columnHeader, &QComboBox::currentIndexChanged, this, &TOptionsFrm::columnHeaderChange);
    connect(editCustomHeaderButton, &QPushButton::clicked, this, &TOptionsFrm::editCustomHeaderButtonClick);

    ShowAutoSaveInterval(m_target.autoSaveTimer.interval());
}

void TOptionsFrm::ShowAutoSaveInterval(int intervalMs)
{
    int index = TimeIntervalAutoSave->findData(intervalMs);
    if (index < 0) {
        // An interval from the settings that is none of the choices is shown
        // as it is, so the box never claims a value the timer does not use.
        index = 0;
        // The insertion point keeps the choices ascending. For example, 7 minutes (420000 ms) goes
        // between 5 and 10.
        while (index < TimeIntervalAutoSave->count() && TimeIntervalAutoSave->itemData(index).toInt() < intervalMs)
            ++index;
        QLocale regional = QLocale::system();
        regional.setNumberOptions(QLocale::OmitGroupSeparator);
        // 'g' with six digits shows 90000 ms as "1.5" and whole minutes without decimals.
        TimeIntervalAutoSave->insertItem(index, regional.toString(intervalMs / double(kMsPerMinute), 'g', 6), intervalMs);
    }
    TimeIntervalAutoSave->setCurrentIndex(index);
}

void TOptionsFrm::AddVisibleColumn(const QString& caption, int tag)
{
    const int column = TabMesureCLstView->columnCount();
    // The header item and the cell are created before SetColumnCaption and SetTag, which use both
    // without null checks.
    TabMesureCLstView->insertColumn(column);
    auto* header = new QTableWidgetItem;
    TabMesureCLstView->setHorizontalHeaderItem(column, header);
    auto* cell = new QTableWidgetItem;
    cell->setTextAlignment(Qt::AlignCenter);
    TabMesureCLstView->setItem(0, column, cell);
    SetColumnCaption(column, caption);
    SetTag(column, tag);
}

int TOptionsFrm::VisibleColumnCount() const
{
    return TabMesureCLstView->columnCount();
}

int TOptionsFrm::ColumnTag(int listColumn) const
{
    const QTableWidgetItem* header = TabMesureCLstView->horizontalHeaderItem(listColumn);
    // A column without a header item reads as tag 0.
    return header ? header->data(kTagRole).toInt() : 0;
}

QString TOptionsFrm::VisibleText(int listColumn) const
{
    const QTableWidgetItem* cell = TabMesureCLstView->item(0, listColumn);
    return cell ? cell->text() : QString();
}

void TOptionsFrm::SetTag(int listColumn, int tag)
{
    // Column 0, the label column, never takes a tag. Columns from 1 up have both items, made by
    // AddVisibleColumn.
    if (listColumn < 1 || listColumn >= TabMesureCLstView->columnCount())
        return;
    TabMesureCLstView->horizontalHeaderItem(listColumn)->setData(kTagRole, tag);
    TabMesureCLstView->item(0, listColumn)->setText(YesNo(tag));
}

void TOptionsFrm::SetAllTags(int tag)
{
    for (int column = 1; column < TabMesureCLstView->columnCount(); ++column)
        SetTag(column, tag);
}

void TOptionsFrm::SetColumnCaption(int listColumn, const QString& caption)
{
    TabMesureCLstView->horizontalHeaderItem(listColumn)->setText(caption);
    // Width is 10 px per character: "Depth" gets 50 px. An empty caption gives 0, which the
    // minimum section size of 0 allows.
    TabMesureCLstView->setColumnWidth(listColumn, 10 * int(caption.size()));
}

void TOptionsFrm::TabMesureCLstViewColumnClick(int listColumn)
{
    if (listColumn < 1)
        return;
    // Toggles the flag; any nonzero tag becomes 0.
    SetTag(listColumn, ColumnTag(listColumn) == 0 ? 1 : 0);
}

void TOptionsFrm::ButtonSelectAllClick()
{
    SetAllTags(1);
}

void TOptionsFrm::ButtonSelectNoneClick()
{
    SetAllTags(0);
}

void TOptionsFrm::BitBtn1Click()
{
    // checkedId is -1 when no button is checked, which is stored as 0.
    m_target.typeGraph = std::max(0, typeColumnGraph->checkedId());
    m_target.columnHeaderIndex = columnHeader->currentIndex();
    const int interval = TimeIntervalAutoSave->currentData().toInt();
    // Setting the interval restarts a running timer: only a change does it.
    if (interval != m_target.autoSaveTimer.interval())
        m_target.autoSaveTimer.setInterval(interval);
}

void TOptionsFrm::columnHeaderChange()
{
    editCustomHeaderButton->setVisible(columnHeader->currentIndex() == columnHeader->count() - 1);
    const int set = columnHeader->currentIndex();
    // Updates are off during the loop, so the list repaints once instead of once per column.
    TabMesureCLstView->setUpdatesEnabled(false);
    // Bounded by both kCount and the list's length, so this also works on a list that is still
    // empty or partly filled.
    for (int k = 0; k < ColumnNumber::kCount && k + 1 < TabMesureCLstView->columnCount(); ++k)
        SetColumnCaption(k + 1, m_target.captions.Caption(set, k));
    TabMesureCLstView->setUpdatesEnabled(true);
}

void TOptionsFrm::editCustomHeaderButtonClick()
{
    const int set = columnHeader->currentIndex();
    TColumnCaptionTables& captions = m_target.captions;
    {
        // The editor is scoped so that it is gone before the list's captions are refreshed.
        TCustomHeaderFrm editor(this);
        editor.ClearHeaders();
        for (int k = 0; k < ColumnNumber::kCount; ++k)
            editor.AddHeader(captions.Caption(HeaderSet::Standard, k), captions.Caption(set, k));
        if (editor.exec() == QDialog::Accepted) {
            const QStringList edited = editor.GetCustomHeaders();
            // Captions go straight into the window's tables, even if the Options dialog is later
            // cancelled. A shorter result leaves the remaining captions unchanged.
            for (int k = 0; k < ColumnNumber::kCount && k < edited.size(); ++k)
                captions.SetCaption(set, k, edited[k]);
        }
    }
    // Runs whether the editor was accepted or cancelled, so the list always shows the current
    // captions.
    columnHeaderChange();
}

void FillVisibleColumns(TOptionsFrm& dialog, const std::array<int, ColumnNumber::kFlagCount>& visible,
                        const TColumnCaptionTables& captions, int headerSet)
{
    for (int k = 0; k < ColumnNumber::kCount; ++k)
        dialog.AddVisibleColumn(captions.Caption(headerSet, k), visible[std::size_t(k)]);
}

void TakeVisibleColumns(const TOptionsFrm& dialog, std::array<int, ColumnNumber::kFlagCount>& visible)
{
    // The reverse mapping: list column n gives flag n - 1. Flags from kCount up to kFlagCount - 1
    // keep their values.
    for (int column = 1; column < dialog.VisibleColumnCount() && column - 1 < ColumnNumber::kCount; ++column)
        visible[std::size_t(column - 1)] = dialog.ColumnTag(column);
}
