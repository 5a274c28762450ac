/*
 * Builds and runs the program's main window: it makes the controls, reads the settings, places the
 * window, and restores and stores its state over its life. The constructor runs in a fixed order.
 * Controls and commands come first, then the host and handlers, then downloads, settings, help and
 * programs, and finally the import forms. After the first show, a queued FormShow offers recovery,
 * opens the command-line file and checks for updates. A close goes through either FormCloseQuery
 * or CloseWithoutAsking, which end in closeEvent. TLongOperation sends the data set's progress to
 * one busy scope and puts back the earlier target when it ends.
 */
#include "mainwindow/forms/TMainFrm.h"

#include "download/DownloadCommands.h"
#include "download/forms/BusyScopePump.h"
#include "mainwindow/FilePaths.h"
#include "mainwindow/KeepFlags.h"
#include "mainwindow/MainSettings.h"
#include "mainwindow/OutsidePrograms.h"
#include "mainwindow/UpdateCheck.h"
#include "mainwindow/forms/ImportForms.h"
#include "mainwindow/forms/MeasurementGrid.h"
#include "mainwindow/forms/TMainFrmHost.h"
#include "platform/Help.h"
#include "platform/HttpFetch.h"
#include "platform/Interaction.h"
#include "platform/ProcessLauncher.h"
#include "platform/SettingsStore.h"
#include "platform/WindowPlacement.h"
#include "platform/forms/DeviceChangeWatch.h"
#include "platform/forms/GuardedCommand.h"
#include "platform/forms/MainFormPlacement.h"
#include "platform/forms/QtInteraction.h"
#include "positioning/forms/TViewLatLongFrm.h"

#include <QApplication>
#include <QCloseEvent>
#include <algorithm>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

TMainFrm* MainFrm = nullptr;

namespace {

// The starting size of the window; PlaceWindow centres a rectangle of this size when the settings
// hold no placement.
constexpr QSize kDesignClientSize(1258, 495);
constexpr QSize kSmallestSize(600, 400);
constexpr int kStatusPanelWidths[] = {160, 340};
// The wait between tries of CloseWithoutAsking while a command or a modal dialog is still running.
constexpr int kCloseRetryMs = 100;

// The primary screen comes first and the other screens follow in Qt's order. The list is empty
// when there is no screen at all.
std::vector<QRect> AvailableScreens()
{
    std::vector<QRect> screens;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        screens.push_back(primary->availableGeometry());
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            screens.push_back(screen->availableGeometry());
    }
    return screens;
}

}  // namespace

// A setup field left empty falls back to the program's folder or to the default autosave folder.
TMainFrm::TMainFrm(const TMainFrmSetup& setup)
    : m_settingsFile(setup.settingsFile),
      m_programFolder(setup.programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : setup.programFolder),
      m_arguments(setup.arguments),
      m_session(setup.autosaveFolder.isEmpty() ? TAutosaveFile::DefaultFolder() : setup.autosaveFolder)
{
    // Code called from here on may already reach the window through MainFrm.
    MainFrm = this;
    SetMainForm(this);
    setObjectName(QStringLiteral("MainFrm"));
    setWindowTitle(QStringLiteral("Vorlex II"));
    // A missing interaction is replaced by one the window owns, so m_ui is never null once this
    // block has run.
    m_ui = setup.interaction;
    if (!m_ui) {
        m_ownUi = std::make_unique<QtInteraction>(this);
        m_ui = m_ownUi.get();
    }
    // These defaults hold until ReadSettings, so SetupColumns and the grid see valid flags even
    // earlier.
    FColumnVisible = TMainSettings::DefaultColumnVisible();

    BuildControls();
    BuildCommands();
    BuildHost();
    BindBuiltHandlers();
    // With no position map open, selection handling goes on; otherwise the map's answer decides
    // whether the rest of the reaction runs.
    OnRowSelectedForMap = [](int row) { return !ViewLatLongFrm || ViewLatLongFrm->ShowSelectedRow(row); };
    SetUpDownloads(setup);

    // Each change of the busy state enables or disables the commands again.
    m_busy.SetListener([this](bool) { ApplyCommandStates(); });
    // A close request or Cancel during a transfer ends it: the port closes
    // and the waiting transfer raises.
    m_busy.SetCancelListener([this] {
        FContinue = false;
        m_ports->CloseIfOpen();
    });

    // This must follow BuildControls and BuildCommands, because it checks LongSpacing1 and starts
    // Timer1.
    ReadSettings();
    SetUpHelpAndPrograms(setup);
    // The import forms take the launcher, which SetUpHelpAndPrograms has just chosen.
    m_imports = std::make_unique<TImportForms>(*m_host, *m_files, *m_launcher, m_programFolder, this);
    ShowPortImage();
    // The process keeps its normal priority here: a raised one would change
    // nothing the user sees.
    m_commandEnd = std::make_unique<CommandEndWatch>([this] { AfterCommand(); });
}

TMainFrm::~TMainFrm()
{
    // Dropped first, so the end-of-command callback no longer reaches a window that is being taken
    // apart.
    m_commandEnd.reset();
    ForgetViewedRows(true);
    // The global pointer and the help service are cleared only by the window that still holds
    // them.
    if (MainFrm == this) {
        MainFrm = nullptr;
        SetHelpService(nullptr, QString());
    }
}

void TMainFrm::BuildControls()
{
    resize(kDesignClientSize);
    setMinimumSize(kSmallestSize);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    BuildGrid(central);
    layout->addWidget(TabMesureCLstView, 1);

    ProgressBar1 = new QProgressBar(central);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setFixedHeight(10);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);
    layout->addWidget(ProgressBar1);

    Panel1 = new QWidget(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(22);
    auto* panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    StatusBar1 = new QStatusBar(Panel1);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // Panel 0 is 160 wide unless the text for 64000 of 64000 rows, plus 12, is wider in the
    // current font. Panel 1 stays 340, because its count term is 0.
    for (int panel = 0; panel < 2; ++panel) {
        auto* text = new QLabel(StatusBar1);
        text->setObjectName(QStringLiteral("StatusPanel%1").arg(panel));
        text->setAlignment(Qt::AlignCenter);
        // The widths were chosen for a smaller font: the counts of a full data
        // set must still fit in panel 0.
        const int counts = panel == 0 ? text->fontMetrics().horizontalAdvance(KeepStatusText(64000, 64000)) + 12 : 0;
        text->setFixedWidth(std::max(kStatusPanelWidths[panel], counts));
        text->setFrameShape(QFrame::Panel);
        text->setFrameShadow(QFrame::Sunken);
        StatusBar1->addWidget(text);
    }
    AutosaveLbl = new QLabel(StatusBar1);
    AutosaveLbl->setObjectName(QStringLiteral("AutosaveLbl"));
    AutosaveLbl->hide();
    StatusBar1->addPermanentWidget(AutosaveLbl);
    panelLayout->addWidget(StatusBar1, 1);
    auto* spacer = new QWidget(Panel1);
    spacer->setObjectName(QStringLiteral("Panel2"));
    spacer->setFixedWidth(2);
    panelLayout->addWidget(spacer);
    auto* indicator = new QFrame(Panel1);
    indicator->setObjectName(QStringLiteral("Panel3"));
    indicator->setFixedSize(49, 22);
    Image2 = new QLabel(indicator);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(0, 0, 49, 22);
    Image2->setAlignment(Qt::AlignCenter);
    panelLayout->addWidget(indicator);
    layout->addWidget(Panel1);
    setCentralWidget(central);

    // The download panel floats over the grid, centred by resizeEvent.
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("DownloadGB"));
    panel->setFrameShape(QFrame::Box);
    panel->setFixedSize(377, 113);
    panel->setAutoFillBackground(true);
    auto* panelBox = new QVBoxLayout(panel);
    Label1 = new QLabel(MainFrmText::DownloadWait, panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    ProgressBarLbl = new QLabel(panel);
    ProgressBarLbl->setObjectName(QStringLiteral("ProgressBarLbl"));
    StopDownload = new QPushButton(QStringLiteral("Cancel"), panel);
    StopDownload->setObjectName(QStringLiteral("StopDownload"));
    panelBox->addWidget(Label1, 0, Qt::AlignCenter);
    panelBox->addWidget(ProgressBarLbl, 0, Qt::AlignCenter);
    panelBox->addWidget(StopDownload, 0, Qt::AlignCenter);
    panel->hide();
    DownloadGB = panel;
    connect(StopDownload, &QPushButton::clicked, this, [this] { StopDownloadClick(); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // An autosave tick runs through RunCommand just as a menu command does.
    connect(Timer1, &QTimer::timeout, this, [this] { RunCommand(*m_ui, [this] { Timer1Timer(); }); });
}

// An empty file name opens the default settings store; a name opens that file.
std::unique_ptr<SettingsStore> TMainFrm::OpenSettings() const
{
    if (m_settingsFile.isEmpty())
        return std::make_unique<SettingsStore>();
    return std::make_unique<SettingsStore>(m_settingsFile);
}

// Any problems the store reports are shown in one message, one per line, before the values are
// used.
void TMainFrm::ReadSettings()
{
    std::unique_ptr<SettingsStore> store = OpenSettings();
    TMainSettings settings = ReadMainSettings(*store, ColumnCaptions(), m_programFolder);
    m_sites = ReadMakerSites(*store);
    m_exeRunner = ReadExeRunner(*store);
    if (!store->Problems().isEmpty())
        m_ui->ShowMessage(store->Problems().join(QLatin1Char('\n')));

    FSeparator = settings.FSeparator;
    FPortKind = settings.FPortKind;
    FIPAddress = settings.FIPAddress;
    FModemComPort = settings.FModemComPort;
    FRes2dinvFolder = settings.FRes2dinvFolder;
    FRes3dinvFolder = settings.FRes3dinvFolder;
    FIx1DFolder = settings.FIx1DFolder;
    FSequoraFolder = settings.FSequoraFolder;
    FPelidromeFolder = settings.FPelidromeFolder;
    FSequoraIIFolder = settings.FSequoraIIFolder;
    FLastFile = settings.FLastFile;
    FBatchFile = settings.FBatchFile;
    FColumnVisible = settings.FColumnVisible;
    FTypeGraph = settings.FTypeGraph;
    FColumnHeaderIndex = settings.FColumnHeaderIndex;
    LongSpacing1->setChecked(settings.LongSpacing);
    FGeometry.longSpacing = settings.LongSpacing;
    m_autoSaveInterval = settings.AutoSaveInterval;
    // The autosave interval read from the settings becomes the timer's period.
    Timer1->start(m_autoSaveInterval);
    PlaceWindow(settings);
    FormCreate(settings);
}

// The design rectangle is centred on the primary screen's free area. The settings pick the saved
// placement or this default, and the result is then fitted into the screens.
void TMainFrm::PlaceWindow(const TMainSettings& settings)
{
    QRect design(QPoint(0, 0), kDesignClientSize);
    if (QScreen* primary = QGuiApplication::primaryScreen())
        design.moveCenter(primary->availableGeometry().center());
    setGeometry(FitWindowToScreens(settings.Placement(design, minimumSize()), AvailableScreens()));
}

// ApplyMenuChoices may change the settings it is given, so the separator, port kind and modem port
// are copied again after it.
void TMainFrm::FormCreate(TMainSettings& settings)
{
    ApplyMenuChoices(settings);
    FSeparator = settings.FSeparator;
    FPortKind = settings.FPortKind;
    FModemComPort = settings.FModemComPort;
    // Radio groups 1, 2 and 3 are the separator, the link kind and the modem COM port; the item
    // whose tag equals the value is checked.
    CheckRadioItem(1, static_cast<unsigned char>(FSeparator));
    CheckRadioItem(2, FPortKind);
    CheckRadioItem(3, FModemComPort);
    SetupColumns();
    // Every named command whose start state is not On begins disabled; entries with an empty name
    // are skipped.
    for (const TCommandSpec& spec : MainCommands()) {
        if (spec.start != CommandStart::On && spec.name[0] != '\0')
            SetCommandEnabled(spec.Name(), false);
    }
    FDownloadAddress.clear();
}

// This only checks the matching items and never unchecks others; entries without an action are
// left alone.
void TMainFrm::CheckRadioItem(int group, int tag)
{
    for (const TCommandEntry& entry : std::as_const(m_commands)) {
        if (entry.spec->group == group && entry.spec->tag == tag && entry.action)
            entry.action->setChecked(true);
    }
}

void TMainFrm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show leads to FormShow. Queuing the call lets the window finish showing
    // first.
    if (m_shown)
        return;
    m_shown = true;
    // After the window is up, so the questions appear over it.
    QMetaObject::invokeMethod(this, [this] { FormShow(); }, Qt::QueuedConnection);
}

void TMainFrm::FormShow()
{
    // The copy of an earlier session is offered before the command-line file
    // opens: opening a file marks the data saved, which would delete the copy
    // before it was ever offered. Each step on its own, so that one that fails
    // does not keep the other from running; none once the program must end,
    // since the copies must then stay as they are.
    const auto step = [this](const std::function<void()>& action) {
        if (!m_session.Ending())
            RunCommand(*m_ui, action);
    };
    step([this] {
        TRecoveryActions actions;
        actions.loadFile = [this](const QString& name) { LoadFile(name, true); };
        actions.forgetFileName = [this] { m_files->ForgetFileName(); };
        actions.lastFile = &FLastFile;
        m_session.OfferRecovery(*m_ui, actions);
    });
    step([this] {
        m_session.TellAutosaveProblem(*m_ui, [this](const QString& text) {
            AutosaveLbl->setText(text);
            AutosaveLbl->setToolTip(m_session.Autosave().Problem());
            AutosaveLbl->show();
        });
    });
    step([this] {
        TMainSession::OpenCommandLineFile(m_arguments, *m_ui, [this](const QString& name) { LoadFile(name, true); });
    });
    step([this] { CheckForUpdate(); });
}

// For SaveFirst, Save as runs and the window stays open, so the user must close again. For Close,
// the settings are written, the port is closed, and the other windows and the data go.
bool TMainFrm::FormCloseQuery()
{
    switch (m_session.QueryClose(*m_ui, m_busy)) {
    case TMainSession::CloseAnswer::Refused:
        return false;
    case TMainSession::CloseAnswer::SaveFirst:
        // "Save as...", whatever state its item is in.
        if (const TCommandEntry* entry = Entry(QStringLiteral("EnregistrerSous")))
            Run(*entry);
        return false;
    case TMainSession::CloseAnswer::Close:
        break;
    }
    WriteSettings();
    m_ports->CloseIfOpen();
    CloseOthersAndReleaseData();
    return true;
}

void TMainFrm::CloseOthersAndReleaseData()
{
    // The program ends with this window: the others go first, while the data
    // set they show still exists; one that refuses cannot hold the program.
    // The pointers notice a window that a close deleted.
    const QWidgetList windows = QApplication::topLevelWidgets();
    // The list is copied into guarded pointers, so a window that an earlier close deleted is
    // skipped.
    for (const QPointer<QWidget>& window : std::vector<QPointer<QWidget>>(windows.begin(), windows.end())) {
        if (window && window != this && window->isVisible())
            window->close();
    }
    FData.reset();
}

void TMainFrm::WriteSettings()
{
    const QString failure = StoreSettings();
    if (!failure.isEmpty())
        m_ui->ShowMessage(failure);
}

// Each field is copied into the settings, and the placement comes from the current geometry.
QString TMainFrm::StoreSettings()
{
    TMainSettings settings;
    settings.FSeparator = FSeparator;
    settings.FPortKind = FPortKind;
    settings.FIPAddress = FIPAddress;
    settings.FModemComPort = FModemComPort;
    settings.SetPlacement(geometry());
    settings.FRes2dinvFolder = FRes2dinvFolder;
    settings.FRes3dinvFolder = FRes3dinvFolder;
    settings.FIx1DFolder = FIx1DFolder;
    settings.FSequoraFolder = FSequoraFolder;
    settings.FPelidromeFolder = FPelidromeFolder;
    settings.FSequoraIIFolder = FSequoraIIFolder;
    settings.FLastFile = FLastFile;
    settings.FBatchFile = FBatchFile;
    settings.FColumnVisible = FColumnVisible;
    settings.LongSpacing = LongSpacing1->isChecked();
    settings.FTypeGraph = FTypeGraph;
    settings.FColumnHeaderIndex = FColumnHeaderIndex;
    settings.AutoSaveInterval = m_autoSaveInterval;
    std::unique_ptr<SettingsStore> store = OpenSettings();
    return WriteMainSettings(*store, settings, ColumnCaptions());
}

void TMainFrm::CloseWithoutAsking()
{
    // Asked first, so FormShow steps that are still queued no longer run.
    m_session.RequestEnd();
    // The data set may be half rewritten while a command runs, and a dialog
    // waits inside a command: both end first, and this comes back. A command
    // may run in a dialog of its own, outside this window's busy state.
    if (m_busy.IsBusy() || BusyScope::AnyRunning() || QApplication::activeModalWidget()) {
        m_busy.RequestCancel();
        BusyScope::CancelAll();
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        // This repeats every 100 ms until nothing is busy and no modal dialog is left; only then
        // is the data kept.
        QTimer::singleShot(kCloseRetryMs, this, [this] { CloseWithoutAsking(); });
        return;
    }
    // Nobody is there to read a message: failures go unreported.
    m_session.KeepForNextStart(FData != nullptr, [this](const QString& path) { SaveFile(true, path); });
    // The failure text is dropped, because no one is left to read it.
    StoreSettings();
    // With this flag, closeEvent skips the question and closes at once.
    m_closingWithoutAsking = true;
    close();
}

void TMainFrm::closeEvent(QCloseEvent* event)
{
    // After CloseWithoutAsking the close is always accepted; otherwise FormCloseQuery decides
    // inside a guarded command. OnClosed runs only on acceptance.
    bool canClose = m_closingWithoutAsking;
    if (canClose)
        CloseOthersAndReleaseData();
    else
        RunCommand(*m_ui, [&] { canClose = FormCloseQuery(); });
    if (!canClose) {
        event->ignore();
        return;
    }
    event->accept();
    if (OnClosed)
        OnClosed();
}

void TMainFrm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Centres the download panel. For example, at 1258×495 the 377×113 panel lands at 629−188 =
    // 441 and 247−56 = 191.
    DownloadGB->move(width() / 2 - DownloadGB->width() / 2, height() / 2 - DownloadGB->height() / 2);
    ShowPortImage();
}

void TMainFrm::SetSaved(bool saved)
{
    m_session.SetSaved(saved);
}

bool TMainFrm::IsSaved() const
{
    return m_session.IsSaved();
}

void TMainFrm::Timer1Timer()
{
    // The session is told whether there is a data set and whether a command is busy; it saves
    // through SaveFile under the path it picks.
    m_session.AutosaveTick(FData != nullptr, m_busy, [this](const QString& path) { SaveFile(true, path); });
}

void TMainFrm::Quitter1Click(QObject*)
{
    close();
}

QString TMainFrm::CommonFolder(const QStringList& paths, QChar separator)
{
    return ::CommonFolder(paths, separator);
}

// The views let go of rows before the old data set is destroyed by the move. A null data set is
// allowed; it gets no services, and the result is then null.
TKytral* TMainFrm::SetData(std::unique_ptr<TKytral> data)
{
    ForgetViewedRows(false);
    FData = std::move(data);
    ForgetPlottedData();
    if (FData)
        FData->SetServices(Services());
    return FData.get();
}

void TMainFrm::AfterCommand()
{
    // An export's progress text, the panel a cancelled or refused read
    // emptied: the counts come back. Without a data set there is nothing to count.
    if (FData)
        ShowKeepCounts();
    if (ViewLatLongFrm && ViewLatLongFrm->Host() == this)
        ViewLatLongFrm->FollowData();
}

DataSetServices TMainFrm::Services()
{
    return DataSetServices{m_ui, &m_progress, &FGeometry};
}

// The current progress target and the cancellable flag are saved here and restored by the
// destructor, so operations can nest. Cancel is offered only when cancellable is set.
TMainFrm::TLongOperation::TLongOperation(TMainFrm& form, bool cancellable)
    : m_form(form),
      m_scope(form.m_busy, form.ProgressBar1, cancellable ? form.StopDownload : nullptr),
      m_previous(form.m_progress.Target()),
      m_previousCancellable(form.m_longCancellable)
{
    m_form.m_progress.Attach(&m_scope);
    m_form.m_longCancellable = cancellable;
}

TMainFrm::TLongOperation::~TLongOperation()
{
    m_form.m_progress.Attach(m_previous);
    m_form.m_longCancellable = m_previousCancellable;
}

QString TMainFrm::StatusText(int panel) const
{
    // The panels are found by the object names that BuildControls gave them. A panel number other
    // than 0 or 1 gives an empty string.
    auto* text = StatusBar1->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(panel));
    return text ? text->text() : QString();
}

void TMainFrm::SetStatusText(int panel, const QString& text)
{
    // Setting the text of a panel that does not exist does nothing.
    if (auto* label = StatusBar1->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(panel)))
        label->setText(text);
}
