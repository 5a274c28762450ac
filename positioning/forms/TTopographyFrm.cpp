/*
 * Runs the topography editor: a grid over the rows held by the form, a chart of each profile line,
 * and the commands that change those rows. TTopographyModel reads and writes the form's m_rows
 * through a reference. Commands therefore change m_rows directly and then call RowsChanged, or
 * Replace when whole new rows are set, so the view catches up. Every step that reads cells as
 * numbers goes through ReadingCells, which turns a TopographyCellError into a message and selects
 * the bad cell. Fill must run first because it sets the help, the nodes and the rows. OK converts
 * every cell into nodes, and Take hands those back together with the Recompute Rho choice.
 */
#include "positioning/forms/TTopographyFrm.h"

#include "platform/AtomicFile.h"
#include "platform/Interaction.h"
#include "platform/MemoryStream.h"
#include "platform/forms/BusyScope.h"
#include "platform/forms/Chart.h"
#include "platform/forms/GuardedCommand.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <array>
#include <limits>

namespace {

// The profile lines take these in turn, blue first.
const std::array<QColor, 12> kLineColours{
    QColor(0, 0, 255),   QColor(255, 0, 0),   QColor(0, 128, 0),   QColor(255, 128, 0),
    QColor(128, 0, 128), QColor(0, 128, 128), QColor(128, 0, 0),   QColor(0, 0, 128),
    QColor(128, 128, 0), QColor(255, 0, 255), QColor(128, 128, 128), QColor(0, 0, 0)};

// Tick labels for both chart axes, formatted with the pattern ##0.## and the user's regional
// separators.
QString AxisText(double value)
{
    return FormatFloat(u"##0.##", value, NumberSeparators::Regional());
}

// Editing a cell starts on a double click, the edit key or any typed key. SetEditing switches
// between these triggers and none.
constexpr QAbstractItemView::EditTriggers kEditTriggers =
    QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;

QPushButton* Button(QWidget* parent, const QString& name, const QString& text, const QRect& geometry)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

}  // namespace

int TTopographyModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TTopographyModel::columnCount(const QModelIndex& parent) const
{
    // Three columns, indexed as x, y and z.
    return parent.isValid() ? 0 : 3;
}

QVariant TTopographyModel::data(const QModelIndex& index, int role) const
{
    // The edit role is served too, so an editor opens holding the cell's current text.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_rows[std::size_t(index.row())][std::size_t(index.column())];
}

bool TTopographyModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the z column accepts edits, so x and y stay as loaded. The text is stored unchecked and
    // is read as a number only when a command reads the cells.
    if (!index.isValid() || index.column() != tcZ || role != Qt::EditRole)
        return false;
    m_rows[std::size_t(index.row())][tcZ] = value.toString();
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags TTopographyModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == tcZ)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant TTopographyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Captions are returned for the three columns only.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 2)
        return {};
    return TopographyText::Captions[std::size_t(section)];
}

void TTopographyModel::Replace(TTopographyRows rows)
{
    // A reset rather than dataChanged, because the new rows can differ in count from the old.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void TTopographyModel::RowsChanged()
{
    // This repaints every cell of the rows already known to the view. It reports changed text, not
    // a change in the number of rows. With no rows, index(0, 0) would be invalid, so nothing is
    // emitted.
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, 2));
}

TTopographyFrm::TTopographyFrm(QWidget* owner, Interaction& ui) : QDialog(owner), m_ui(ui), m_gpsDialog(this, ui)
{
    setObjectName(QStringLiteral("TopographyFrm"));
    setWindowTitle(ProgramTitle());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(758, 489);
    // The editor's own GPS dialog, built with the form as owner, until something replaces
    // FGpsDialog.
    FGpsDialog = &m_gpsDialog;

    // The model is bound to m_rows by reference, so every change to m_rows shows in the grid once
    // the model signals it.
    m_model = new TTopographyModel(m_rows, this);
    StringGrid1 = new QTableView(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(8, 8, 232, 457);
    StringGrid1->setModel(m_model);
    StringGrid1->verticalHeader()->hide();
    // Fixed sizes keep a grid of 64000 rows from measuring its rows.
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(21);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(65);
    StringGrid1->horizontalHeader()->setHighlightSections(false);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(kEditTriggers);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Chart1 = new Chart(this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setGeometry(248, 8, 502, 380);
    Chart1->SetLegendVisible(true);
    // Both axes use AxisText, and the x axis puts a tick every 5 units.
    Chart1->SetTickFormat(Chart::Axis::X, AxisText);
    Chart1->SetTickFormat(Chart::Axis::Y, AxisText);
    Chart1->SetTickStep(Chart::Axis::X, 5.0);

    Interpolation = Button(this, QStringLiteral("Interpolation"), QStringLiteral("Interpolation"),
                           QRect(256, 396, 110, 27));
    Interpolation->setToolTip(TopographyText::Hint);
    InsertGPSData = Button(this, QStringLiteral("InsertGPSData"), QStringLiteral("Insert GPS data"),
                           QRect(374, 396, 110, 27));
    LoadTxtFileBtn = Button(this, QStringLiteral("LoadTxtFileBtn"), QStringLiteral("Load Txt file"),
                            QRect(492, 396, 110, 27));
    SaveTxtFileBtn = Button(this, QStringLiteral("SaveTxtFileBtn"), QStringLiteral("SaveTxt file"),
                            QRect(610, 396, 110, 27));
    RecomputeRhoCB = new QCheckBox(QStringLiteral("Recompute Rho"), this);
    RecomputeRhoCB->setObjectName(QStringLiteral("RecomputeRhoCB"));
    RecomputeRhoCB->setGeometry(256, 436, 140, 23);
    RecomputeRhoCB->setChecked(true);
    BitBtn1 = Button(this, QStringLiteral("BitBtn1"), QStringLiteral("OK"), QRect(480, 434, 80, 27));
    BitBtn1->setDefault(true);
    BitBtn2 = Button(this, QStringLiteral("BitBtn2"), QStringLiteral("Cancel"), QRect(568, 434, 80, 27));
    BitBtn3 = Button(this, QStringLiteral("BitBtn3"), QStringLiteral("Help"), QRect(656, 434, 80, 27));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(0, 473, 758, 16);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);

    // Wraps each command handler in GuardedSlot with the form's Interaction; the clicked flag is
    // ignored.
    const auto slot = [this](void (TTopographyFrm::*handler)()) {
        return GuardedSlot(m_ui, [this, handler](bool) { (this->*handler)(); });
    };
    connect(Interpolation, &QPushButton::clicked, this, slot(&TTopographyFrm::InterpolationClick));
    connect(InsertGPSData, &QPushButton::clicked, this, slot(&TTopographyFrm::InsertGPSDataClick));
    connect(LoadTxtFileBtn, &QPushButton::clicked, this, slot(&TTopographyFrm::LoadTxtFileBtnClick));
    connect(SaveTxtFileBtn, &QPushButton::clicked, this, slot(&TTopographyFrm::SaveTxtFileBtnClick));
    connect(BitBtn1, &QPushButton::clicked, this, slot(&TTopographyFrm::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        // While a GPS file is read or matched, Cancel stops that only.
        if (!m_busy.IsBusy())
            reject();
    });
    // Help does nothing until Fill has supplied a help function.
    connect(BitBtn3, &QPushButton::clicked, this, GuardedSlot(m_ui, [this](bool) {
                if (m_help)
                    m_help();
            }));
    // Clicking any cell redraws the profile, so z values typed since the last draw appear.
    connect(StringGrid1, &QTableView::clicked, this,
            GuardedSlot(m_ui, [this](const QModelIndex&) { DrawProfile(); }));
}

void TTopographyFrm::Fill(const TTopographyValues& values)
{
    // m_nodes keeps the given nodes until OK replaces them with the nodes read from the grid.
    m_help = values.help;
    m_nodes = values.nodes;
    // The rows are built from the nodes, and Replace resets the view because their count can
    // differ from before.
    m_model->Replace(TopographyRows(values.nodes));
    // As in a grid with fixed columns, the first editable cell is selected.
    if (!m_rows.empty())
        StringGrid1->setCurrentIndex(m_model->index(0, tcZ));
    DrawProfile();
}

void TTopographyFrm::Take(TTopographyValues& values) const
{
    values.nodes = m_nodes;
    values.recomputeRho = RecomputeRhoCB->isChecked();
}

int TTopographyFrm::SelectedNode() const
{
    const QModelIndex current = StringGrid1->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// The message comes first; then the bad cell's node row and column are made current and scrolled
// into view.
void TTopographyFrm::ShowCellError(const TopographyCellError& error)
{
    m_ui.ShowMessage(error.Text());
    const QModelIndex cell = m_model->index(error.Node(), error.Column());
    StringGrid1->setCurrentIndex(cell);
    StringGrid1->scrollTo(cell);
}

// Only TopographyCellError is caught here; any other exception goes on to the caller.
bool TTopographyFrm::ReadingCells(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const TopographyCellError& error) {
        ShowCellError(error);
        return false;
    }
}

void TTopographyFrm::DrawProfile()
{
    // Old series are removed so each draw starts from an empty chart.
    Chart1->RemovePointSeries();
    std::vector<TProfileLine> lines;
    // A cell that is no number leaves the chart empty.
    if (!ReadingCells([&] { lines = TopographyProfile(m_rows); }))
        lines.clear();
    // left starts at +infinity and right at -infinity, and each x widens the range. For x values
    // 0, 5 and 10 the range becomes 0 to 10. With no points, left stays above right, and both are
    // set to 0 below.
    double left = std::numeric_limits<double>::infinity();
    double right = -left;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QColor& colour = kLineColours[i % kLineColours.size()];
        const int series = Chart1->AddPointSeries(lines[i].title, PointStyle::Lines);
        std::vector<ChartPoint> points;
        points.reserve(lines[i].points.size());
        for (const auto& [x, z] : lines[i].points) {
            left = std::min(left, x);
            right = std::max(right, x);
            points.push_back({x, z, colour, QString()});
        }
        Chart1->SetPoints(series, std::move(points));
    }
    if (left > right)
        left = right = 0.0;
    // The y range comes from ProfileElevationRange over the same lines, so it is also computed for
    // an empty set.
    const TProfileRange elevations = ProfileElevationRange(lines);
    Chart1->SetAxisRange(Chart::Axis::Y, elevations.lower, elevations.upper);
    Chart1->SetAxisRange(Chart::Axis::X, left, right);
    Chart1->Redraw();
}

void TTopographyFrm::InterpolationClick()
{
    const int selected = SelectedNode();
    // The interpolation is centred on the selected node, or gets -1 when no cell is selected.
    // RowsChanged runs whether or not the work finished, so the grid shows m_rows as it was left.
    const bool done = ReadingCells([&] { InterpolateTopography(m_rows, selected); });
    m_model->RowsChanged();
    // After a cell error the profile is not redrawn, because DrawProfile would hit the same cell
    // and show its message a second time.
    if (done)
        DrawProfile();
}

void TTopographyFrm::InsertGPSDataClick()
{
    // Each run starts with no file name and in the current directory.
    OpenDialog1.fileName.clear();
    OpenDialog1.folder = QDir::currentPath();
    OpenDialog1.SetFilter(GpsImportText::FileTypes + u'|' + TopographyText::AllFilesType);
    if (!OpenDialog1.Execute(m_ui))
        return;
    // Editing is switched off before reading. The destructor of Finally switches it back on,
    // clears the progress bar and redraws on every way out of this method, including an exception
    // from the read or the insert.
    SetEditing(false);
    // On every path after the dialog, failed or not.
    struct Finally {
        TTopographyFrm& form;
        ~Finally()
        {
            form.SetEditing(true);
            form.ProgressBar1->setValue(0);
            form.DrawProfile();
        }
    } finally{*this};
    GpsFileContent content;
    {
        // The editor's Cancel stops the read and leaves the editor open.
        BusyScope busy(m_busy, ProgressBar1, BitBtn2);
        content = ReadGpsFileContent(OpenDialog1.fileName, busy);
    }
    // The progress bar is cleared again before the read's report and the GPS dialog are shown.
    ProgressBar1->setValue(0);
    if (TellWhatTheReadGave(content, m_ui))
        InsertGpsElevations(content);
}

// The first row's x and y go to positions 0 and 1 and the last row's to 4 and 5; other positions
// keep their defaults. With no rows, all positions keep their defaults. The dialog also receives a
// copy of every row and the column captions.
TInsertGpsValues TTopographyFrm::GpsDialogValues(const GpsFileContent& content) const
{
    TInsertGpsValues values;
    values.pointList = content.list;
    if (!m_rows.empty()) {
        values.positions[0] = m_rows.front()[tcX];
        values.positions[1] = m_rows.front()[tcY];
        values.positions[4] = m_rows.back()[tcX];
        values.positions[5] = m_rows.back()[tcY];
    }
    values.electrodeCaptions = TopographyText::Captions;
    values.electrodes = m_rows;
    return values;
}

void TTopographyFrm::InsertGpsElevations(const GpsFileContent& content)
{
    TInsertGpsValues values = GpsDialogValues(content);
    // The dialog can change values, and its frame is used below. Cancelling there leaves the rows
    // untouched.
    if (!FGpsDialog->Execute(values))
        return;
    // Busy again for the insert, so the editor's Cancel stops the insert instead of closing the
    // editor.
    BusyScope busy(m_busy, ProgressBar1, BitBtn2);
    // The result is not checked: a cell error has already shown its message, the grid is refreshed
    // either way, and the caller's Finally redraws.
    ReadingCells([&] { ::InsertGpsElevations(m_rows, values.frame, content.points, busy); });
    m_model->RowsChanged();
}

void TTopographyFrm::SetEditing(bool on)
{
    // Only these four commands are switched off. OK, Cancel and Help stay enabled so Cancel can
    // stop the GPS work.
    for (QPushButton* command : {Interpolation, InsertGPSData, LoadTxtFileBtn, SaveTxtFileBtn})
        command->setEnabled(on);
    // With no edit triggers, the grid cannot be edited while the GPS file is being read or its
    // elevations inserted.
    StringGrid1->setEditTriggers(on ? kEditTriggers : QAbstractItemView::NoEditTriggers);
}

void TTopographyFrm::SaveTxtFileBtnClick()
{
    SaveDialog1.fileName.clear();
    SaveDialog1.folder = QDir::currentPath();
    SaveDialog1.SetFilter(TopographyText::TextFileType);
    SaveDialog1.defaultExtension = QStringLiteral("txt");
    // An existing file is replaced without a prompt.
    SaveDialog1.overwritePrompt = false;
    if (!SaveDialog1.Execute(m_ui))
        return;
    try {
        // The whole text is built from m_rows and written in one atomic step. A FileError is
        // shown, and the rows stay unchanged.
        WriteFileAtomically(SaveDialog1.fileName, TopographyFile::Text(m_rows));
    } catch (const FileError& error) {
        m_ui.ShowMessage(error.Text());
    }
}

void TTopographyFrm::LoadTxtFileBtnClick()
{
    OpenDialog1.fileName.clear();
    OpenDialog1.folder = QDir::currentPath();
    OpenDialog1.SetFilter(TopographyText::TextFileType);
    if (!OpenDialog1.Execute(m_ui))
        return;
    const QString fileName = OpenDialog1.fileName;
    // A name for which no file exists only redraws the profile.
    if (!QFileInfo::exists(fileName)) {
        DrawProfile();
        return;
    }
    MemoryStream file;
    try {
        file.LoadFromFile(fileName);
    } catch (const FileError& error) {
        m_ui.ShowMessage(error.Text());
        return;
    }
    // LoadTopographyText reads the bytes into m_rows. The grid is refreshed before any problem is
    // shown, and the profile is redrawn only when a header was found.
    const TTopographyLoad load = LoadTopographyText(m_rows, file.Bytes(), fileName);
    m_model->RowsChanged();
    if (!load.problem.isEmpty())
        m_ui.ShowMessage(load.problem);
    if (load.headerFound)
        DrawProfile();
}

void TTopographyFrm::BitBtn1Click()
{
    std::vector<float> nodes;
    // Every cell is read before the nodes are handed back.
    if (!ReadingCells([&] { nodes = TopographyNodes(m_rows); }))
        return;
    m_nodes = std::move(nodes);
    accept();
}
