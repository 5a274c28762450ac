/*
 * Builds and drives the converter's main window: an import panel showing the opened text, a
 * mapping panel whose table edits the session's column mapping through ColumnMappingModel and
 * DestinationDelegate, an advanced panel beneath the import panel, and a row of buttons over a
 * progress bar. Input comes from a file or the command line into the session, is shown by
 * ShowInput, edited in the table and written by Create. ShowReadiness keeps the mapping controls
 * enabled only while the session has a file to convert. Every button slot runs through
 * GuardedSlot, and the Advanced button slides the import panel's height with Timer1 to uncover or
 * cover the advanced panel.
 */
#include "converter/forms/TMainFrm.h"

#include "common/TQuintMesure.h"
#include "converter/MapProfile.h"
#include "converter/forms/ColumnMappingModel.h"
#include "converter/forms/DestinationDelegate.h"
#include "platform/Help.h"
#include "platform/Interaction.h"
#include "platform/MakerSites.h"
#include "platform/ProgramVersion.h"
#include "platform/forms/GuardedCommand.h"
#include "platform/forms/QtInteraction.h"
#include "platform/forms/SystemProcessLauncher.h"
#include "platform/forms/TAboutBoxFrm.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kFormWidth = 760;
constexpr int kPanelWidth = 350;
constexpr int kListRowHeight = 21;
// Description and pattern separated by '|', the form SetFilter takes here.
const QString kMapFileType = QStringLiteral("Mapping file (*.map)|*.map");

QString DefaultMapFolder()
{
    // The "Map" folder under the application's writable data location; FormActivate creates it.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("Map"));
}

// The release's version block under the converter's own name.
VersionBlock LedgrinVersionBlock()
{
    VersionBlock block = ProgramVersionBlock();
    block.productName = QStringLiteral("Ledgrin");
    block.comments = QStringLiteral("Import of comma separated values and text data files");
    return block;
}

QLabel* SunkenLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(60);
    // An ignored width keeps a long path from widening the panel; ShowElided shortens the text to
    // fit.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return label;
}

}  // namespace

// Passes progress from the session to the bar; with a null bar both calls do nothing.
void TMainFrm::BarProgress::SetRange(int minimum, int maximum)
{
    if (m_bar)
        m_bar->setRange(minimum, maximum);
}

void TMainFrm::BarProgress::SetPosition(int position)
{
    if (!m_bar)
        return;
    m_bar->setValue(position);
    // Lets the bar repaint during a long conversion without handling clicks or keys meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// An interaction and launcher given in setup are used as they are; otherwise the form makes and
// owns its own.
TMainFrm::TMainFrm(ConverterFormSetup setup)
    : m_ownUi(setup.interaction ? nullptr : std::make_unique<QtInteraction>(this)),
      m_ui(setup.interaction ? setup.interaction : m_ownUi.get()),
      m_ownLauncher(setup.launcher ? nullptr : std::make_unique<SystemProcessLauncher>()),
      m_launcher(setup.launcher ? setup.launcher : m_ownLauncher.get()),
      m_session(DataSetServices{m_ui, &m_progress, nullptr}),
      m_arguments(std::move(setup.arguments)),
      m_mapFolder(setup.mapFolder.isEmpty() ? DefaultMapFolder() : setup.mapFolder)
{
    setWindowTitle(QStringLiteral("Ledgrin"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    SetHelpService(m_launcher, setup.helpFolder.isEmpty() ? DefaultHelpFolder() : setup.helpFolder, m_ui);

    // The model and delegate must exist before the mapping panel that uses them is built.
    m_model = std::make_unique<ColumnMappingModel>(m_session.Mapping());
    m_delegate = std::make_unique<DestinationDelegate>(*m_model);
    // The advanced panel is created before the import panel so that the import panel, a later
    // sibling, is drawn over it.
    BuildAdvancedPanel();
    BuildImportPanel();
    BuildMappingPanel();
    BuildButtons();
    // The height is 64 more than the import panel's: the buttons start 6 below it and the progress
    // bar ends 54 below it (6 + 32 + 16).
    setFixedSize(kFormWidth, kImportPanelHeight + 64);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Drives the Advanced slide; started and stopped by SpeedButtonAdvancedClick.
    Timer1 = new QTimer(this);
    Timer1->setInterval(15);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(m_model.get(), &ColumnMappingModel::ProfileLabelChanged, StaticTextMapFile, &QLabel::setText);
    // No file is open yet.
    DisableMapping();
}

TMainFrm::~TMainFrm()
{
    // The help service is cleared because it holds m_launcher, which may be the launcher this form
    // owns.
    SetHelpService(nullptr, QString());
}

void TMainFrm::BuildImportPanel()
{
    PanelImport = new QGroupBox(QStringLiteral("Import text file"), this);
    // A filled background lets the panel hide the advanced panel beneath it while at full height.
    PanelImport->setAutoFillBackground(true);
    PanelImport->setGeometry(4, 0, kPanelWidth, kImportPanelHeight);
    auto* layout = new QGridLayout(PanelImport);
    layout->addWidget(new QLabel(QStringLiteral("Data file in use :"), PanelImport), 0, 0, 1, 2);
    StaticTextDataFile = SunkenLabel(QStringLiteral("-"), PanelImport);
    StaticTextDataFile->setObjectName(QStringLiteral("StaticTextDataFile"));
    layout->addWidget(StaticTextDataFile, 1, 0);
    BitBtnOpenTextFile = new QPushButton(style()->standardIcon(QStyle::SP_DialogOpenButton), QString(), PanelImport);
    BitBtnOpenTextFile->setToolTip(QStringLiteral("Open text data file"));
    layout->addWidget(BitBtnOpenTextFile, 1, 1);
    Memo = new QPlainTextEdit(PanelImport);
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(Memo, 2, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    connect(BitBtnOpenTextFile, &QPushButton::clicked, this, GuardedSlot(*m_ui, [this] { BitBtnOpenTextFileClick(); }));
}

void TMainFrm::BuildMappingPanel()
{
    PanelMapping = new QGroupBox(QStringLiteral("Field mapping"), this);
    PanelMapping->setGeometry(kPanelWidth + 10, 0, kFormWidth - kPanelWidth - 14, kImportPanelHeight);
    auto* layout = new QGridLayout(PanelMapping);
    LabelElArray = new QLabel(QStringLiteral("Electrode array"), PanelMapping);
    ComboBoxElArray = new QComboBox(PanelMapping);
    // The item index equals the array code, so setCurrentIndex and currentIndexChanged pass codes
    // directly.
    for (int code = 0; code < ConverterDataSet::kArrayCount; ++code)
        ComboBoxElArray->addItem(ElectrodeArrayName(code));
    layout->addWidget(LabelElArray, 0, 0);
    layout->addWidget(ComboBoxElArray, 0, 1);
    LabelSource = new QLabel(QStringLiteral("Input source field"), PanelMapping);
    LabelDestination = new QLabel(QStringLiteral("Vorlex destination field"), PanelMapping);
    layout->addWidget(LabelSource, 1, 0);
    layout->addWidget(LabelDestination, 1, 1);
    CheckListBox = new QTableView(PanelMapping);
    CheckListBox->setModel(m_model.get());
    CheckListBox->setItemDelegateForColumn(ColumnMappingModel::DestinationColumn, m_delegate.get());
    // The labels above stand in for the headers.
    CheckListBox->horizontalHeader()->hide();
    CheckListBox->verticalHeader()->hide();
    CheckListBox->verticalHeader()->setDefaultSectionSize(kListRowHeight);
    CheckListBox->setColumnWidth(ColumnMappingModel::SourceColumn, 139);
    CheckListBox->horizontalHeader()->setStretchLastSection(true);
    CheckListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the list for " Create", as from a list box.
    CheckListBox->setTabKeyNavigation(false);
    // The destination list opens as soon as a cell becomes current or a selected cell is clicked.
    CheckListBox->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::CurrentChanged);
    layout->addWidget(CheckListBox, 2, 0, 1, 2);
    SpdBtnSaveBinFile = new QPushButton(QStringLiteral(" Create"), PanelMapping);
    layout->addWidget(SpdBtnSaveBinFile, 3, 1);
    layout->setColumnStretch(1, 1);
    // Every index change, by the user or by code, goes into the session.
    connect(ComboBoxElArray, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_session.SetArrayCode(index); });
    connect(SpdBtnSaveBinFile, &QPushButton::clicked, this, GuardedSlot(*m_ui, [this] { SpdBtnSaveBinFileClick(); }));
}

void TMainFrm::BuildAdvancedPanel()
{
    PanelAdvanced = new QGroupBox(QStringLiteral("Advanced Mapping section"), this);
    // The panel sits below the raised import panel's edge, so it shows only when the import panel
    // is shrunk to kImportPanelRaised.
    PanelAdvanced->setGeometry(4, kImportPanelRaised + 4, kPanelWidth, kImportPanelHeight - kImportPanelRaised - 4);
    PanelAdvanced->setProperty("tag", 0);
    auto* layout = new QGridLayout(PanelAdvanced);
    SpdBtnAutoMap = new QPushButton(QStringLiteral("  Auto-map fields   "), PanelAdvanced);
    SpdBtnClearTable = new QPushButton(QStringLiteral("  Clear mapping     "), PanelAdvanced);
    layout->addWidget(SpdBtnAutoMap, 0, 0);
    layout->addWidget(SpdBtnClearTable, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Map profile in use :"), PanelAdvanced), 1, 0, 1, 2);
    StaticTextMapFile = SunkenLabel(QStringLiteral("-"), PanelAdvanced);
    layout->addWidget(StaticTextMapFile, 2, 0, 1, 2);
    SpdBtnOpenMapFile = new QPushButton(QStringLiteral(" Open map profile "), PanelAdvanced);
    SpdBtnSaveMapFile = new QPushButton(QStringLiteral(" Save map profile "), PanelAdvanced);
    layout->addWidget(SpdBtnOpenMapFile, 3, 0);
    layout->addWidget(SpdBtnSaveMapFile, 3, 1);
    connect(SpdBtnAutoMap, &QPushButton::clicked, this, GuardedSlot(*m_ui, [this] { SpdBtnAutoMapClick(); }));
    connect(SpdBtnClearTable, &QPushButton::clicked, this, GuardedSlot(*m_ui, [this] { SpdBtnClearTableClick(); }));
    connect(SpdBtnOpenMapFile, &QPushButton::clicked, this, GuardedSlot(*m_ui, [this] { SpdBtnOpenMapFileClick(); }));
    connect(SpdBtnSaveMapFile, &QPushButton::clicked, this, GuardedSlot(*m_ui, [this] { SpdBtnSaveMapFileClick(); }));
}

void TMainFrm::BuildButtons()
{
    const int top = kImportPanelHeight + 6;
    SpeedButtonAdvanced = new QToolButton(this);
    SpeedButtonAdvanced->setText(QStringLiteral("Advanced  "));
    SpeedButtonAdvanced->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    SpeedButtonAdvanced->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButtonAdvanced->setLayoutDirection(Qt::RightToLeft);  // the glyph on the right
    SpeedButtonAdvanced->setGeometry(4, top, 110, 26);
    SpdBtnHelp = new QToolButton(this);
    SpdBtnHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    SpdBtnHelp->setToolTip(QStringLiteral("Help"));
    SpdBtnHelp->setGeometry(kFormWidth - 66, top, 28, 26);
    SpdBtnInfo = new QToolButton(this);
    SpdBtnInfo->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    SpdBtnInfo->setToolTip(QStringLiteral("About"));
    SpdBtnInfo->setGeometry(kFormWidth - 34, top, 28, 26);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(4, top + 32, kFormWidth - 8, 16);
    ProgressBar1->setValue(0);
    connect(SpeedButtonAdvanced, &QToolButton::clicked, this,
            GuardedSlot(*m_ui, [this] { SpeedButtonAdvancedClick(); }));
    connect(SpdBtnHelp, &QToolButton::clicked, this, GuardedSlot(*m_ui, [this] { SpdBtnHelpClick(); }));
    connect(SpdBtnInfo, &QToolButton::clicked, this, GuardedSlot(*m_ui, [this] { SpdBtnInfoClick(); }));
}

void TMainFrm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Deferred to the event loop so the form is on screen first; m_activated keeps later shows
    // from running it again.
    if (!m_activated)
        QTimer::singleShot(0, this, GuardedSlot(*m_ui, [this] { FormActivate(); }));
}

void TMainFrm::FormActivate()
{
    if (m_activated)
        return;
    m_activated = true;
    // Through the combo's signal, the session gets the mixed array code.
    ComboBoxElArray->setCurrentIndex(ConverterDataSet::kMixedArray);
    m_session.Mapping().Clear();
    // The map folder is created so the profile dialogs can open in it.
    QDir().mkpath(m_mapFolder);
    if (m_arguments.isEmpty())
        return;
    // With arguments, the file comes from the command line: opening another is blocked, and a
    // successful Create closes the form.
    BitBtnOpenTextFile->setEnabled(false);
    SpdBtnSaveBinFile->setToolTip(QStringLiteral("Import file and return to Vorlex"));
    m_session.OpenFromCommandLine(m_arguments);
    ShowInput();
    if (m_session.IsReady())
        ComboBoxElArray->setFocus();
}

void TMainFrm::EnableMapping()
{
    SetMappingEnabled(true);
}

void TMainFrm::DisableMapping()
{
    SetMappingEnabled(false);
}

void TMainFrm::SetMappingEnabled(bool enabled)
{
    // The map-profile Open button is not listed, so a profile can be loaded with no file open.
    const QList<QWidget*> controls{CheckListBox,     SpdBtnAutoMap, ComboBoxElArray,  SpdBtnClearTable, SpdBtnSaveMapFile,
                                   SpdBtnSaveBinFile, LabelSource,   LabelDestination, LabelElArray};
    for (QWidget* control : controls)
        control->setEnabled(enabled);
}

bool TMainFrm::MappingEnabled() const
{
    // The Create button stands for all the controls switched together.
    return SpdBtnSaveBinFile->isEnabled();
}

void TMainFrm::ShowElided(QLabel* label, const QString& path)
{
    // Elided in the middle to the label's width less 4 pixels, so both the start of the path and
    // the file name can stay visible.
    label->setText(label->fontMetrics().elidedText(QDir::toNativeSeparators(path), Qt::ElideMiddle,
                                                   label->width() - 4));
}

// The form after a read: the name, the text, the list and the array.
void TMainFrm::ShowInput()
{
    // Setting the combo also passes the code back through its signal to the session.
    ComboBoxElArray->setCurrentIndex(m_session.ArrayCode());
    Memo->setPlainText(m_session.InputText());
    // Refresh also resets the map profile label from the mapping.
    m_model->Refresh();
    ShowReadiness();
}

// The file's name and the mapping controls exactly while the session has a
// file to convert: a file refused, on opening or at " Create", leaves "-".
void TMainFrm::ShowReadiness()
{
    if (m_session.IsReady()) {
        ShowElided(StaticTextDataFile, m_session.InputPath());
        EnableMapping();
    } else {
        StaticTextDataFile->setText(QStringLiteral("-"));
        DisableMapping();
    }
}

void TMainFrm::BitBtnOpenTextFileClick()
{
    OpenDialog.defaultExtension = QStringLiteral("*.txt");
    OpenDialog.SetFilter(QStringLiteral("Comma separated values / text data file (*.csv *.txt)|*.csv;*.txt"));
    OpenDialog.fileMustExist = true;
    if (!OpenDialog.Execute(*m_ui))
        return;
    // The old text is cleared before the new file is read.
    Memo->clear();
    m_session.Open(OpenDialog.fileName);
    ShowInput();
}

void TMainFrm::SpdBtnSaveBinFileClick()
{
    // Mapping is blocked while the file is written.
    DisableMapping();
    bool written = false;
    {
        // The guard runs when the block ends, whether Create returns or throws, so the controls
        // and the bar are reset before a command-line run closes the form.
        const auto showState = qScopeGuard([this] {
            ShowReadiness();
            ProgressBar1->setValue(0);
        });
        written = m_session.Create(SaveDialog);
    }
    // Only a written file from a command-line run closes the form and emits ConversionDone.
    if (written && m_session.IsCommandLine()) {
        close();
        emit ConversionDone();
    }
}

void TMainFrm::SpdBtnAutoMapClick()
{
    m_session.Mapping().AutoMap(InputKindOf(m_session.InputPath()));
    m_model->Refresh();
}

void TMainFrm::SpdBtnClearTableClick()
{
    m_session.Mapping().Clear();
    m_model->Refresh();
}

// The profile dialogs open in the map folder; the folder the user worked in
// before is theirs again afterwards.
bool TMainFrm::ChooseProfile(FileDialog& dialog)
{
    const QString folder = dialog.folder;
    dialog.fileName.clear();
    dialog.defaultExtension = QStringLiteral("*.map");
    dialog.SetFilter(kMapFileType);
    dialog.fileTypeIndex = 1;
    dialog.folder = m_mapFolder;
    // Only saving asks before overwriting; only opening requires an existing file.
    dialog.overwritePrompt = dialog.kind == FileDialog::Kind::Save;
    dialog.fileMustExist = dialog.kind == FileDialog::Kind::Open;
    const bool chosen = dialog.Execute(*m_ui);
    dialog.folder = folder;
    return chosen;
}

void TMainFrm::SpdBtnSaveMapFileClick()
{
    if (ChooseProfile(SaveDialog))
        SaveMapProfile(SaveDialog.fileName, m_session.ArrayCode(), m_session.Mapping().Map());
}

void TMainFrm::SpdBtnOpenMapFileClick()
{
    if (!ChooseProfile(OpenDialog))
        return;
    const std::optional<int> array = LoadMapProfile(OpenDialog.fileName, m_session.Mapping(), *m_ui);
    // A refused profile has already been reported and changed nothing.
    if (!array)
        return;
    // Set directly as well, since the combo emits nothing when its index is already the profile's
    // code.
    m_session.SetArrayCode(*array);
    ComboBoxElArray->setCurrentIndex(*array);
    m_model->Refresh();
    // Done after Refresh, whose label signal would otherwise replace the profile's path.
    ShowElided(StaticTextMapFile, OpenDialog.fileName);
}

int TMainFrm::ImportPanelHeight() const
{
    return PanelImport->height();
}

void TMainFrm::SpeedButtonAdvancedClick()
{
    // Disabled so a second click can't start another slide while this one runs.
    SpeedButtonAdvanced->setEnabled(false);
    QEventLoop arrival;
    QTimer check;
    // Raising shrinks the import panel to kImportPanelRaised, uncovering the advanced panel;
    // lowering grows it back.
    const bool raise = !m_advancedShown;
    // Polled every 5 ms; the local event loop keeps the form responsive until the panel has
    // reached or passed its end height.
    connect(&check, &QTimer::timeout, &arrival, [&] {
        if (raise ? ImportPanelHeight() <= kImportPanelRaised : ImportPanelHeight() >= kImportPanelHeight)
            arrival.quit();
    });
    check.start(5);
    Timer1->start(15);
    arrival.exec();
    Timer1->stop();
    // The 14-pixel steps can overshoot, so the height is set exactly to its end value.
    PanelImport->resize(PanelImport->width(), raise ? kImportPanelRaised : kImportPanelHeight);
    // Flipped only now, since Timer1Timer reads m_advancedShown to pick the direction: false while
    // raising means shrinking.
    m_advancedShown = raise;
    PanelAdvanced->setProperty("tag", raise ? 1 : 0);
    SpeedButtonAdvanced->setIcon(style()->standardIcon(raise ? QStyle::SP_ArrowDown : QStyle::SP_ArrowUp));
    SpeedButtonAdvanced->setEnabled(true);
}

// Fast steps over most of the way, short ones near the end.
void TMainFrm::Timer1Timer()
{
    const int height = ImportPanelHeight();
    int step = 0;
    // While the advanced panel is shown (lowering), the panel grows by 14 every 15 ms below a
    // height of 412 and by 2 every 20 ms from there. While it is hidden (raising), the panel
    // shrinks by 14 at 273 or more and by 2 below.
    if (m_advancedShown) {
        const bool far = height < 412;
        step = far ? 14 : 2;
        Timer1->setInterval(far ? 15 : 20);
    } else {
        const bool far = height >= 273;
        step = far ? -14 : -2;
        Timer1->setInterval(far ? 15 : 20);
    }
    PanelImport->resize(PanelImport->width(), height + step);
}

void TMainFrm::SpdBtnHelpClick()
{
    ShowHelp(HelpTopic::SequenceImport);
}

void TMainFrm::SpdBtnInfoClick()
{
    // A modal about box with the converter's own product name.
    TAboutBoxFrm box(this, LedgrinVersionBlock(), MakerSites::Defaults(), *m_launcher);
    box.SetInteraction(m_ui);
    box.exec();
}
