#pragma once

#include "common/GeometryOptions.h"
#include "common/RowKeep.h"
#include "common/TKytral.h"
#include "download/LinkPortHolder.h"
#include "exports/forms/ExportCommandForms.h"
#include "mainwindow/ColumnCaptions.h"
#include "mainwindow/DataFileCommands.h"
#include "mainwindow/GpsTrackCommands.h"
#include "mainwindow/MainCommands.h"
#include "mainwindow/MainSession.h"
#include "platform/MakerSites.h"
#include "mainwindow/ProgressRelay.h"
#include "platform/Busy.h"
#include "platform/FileDialog.h"
#include "platform/forms/BusyScope.h"
#include "plots/PseudoSection.h"
#include "plots/forms/TViewIpFrm.h"
#include "positioning/forms/GoogleEarthForms.h"
#include "positioning/forms/GpsImportForms.h"
#include "positioning/forms/TopographyForms.h"
#include "positioning/forms/PelidromeImportForms.h"
#include "positioning/forms/TTrueGpsPosFrm.h"
#include "positioning/PositionMapHost.h"
#include "processing/BatchProcessor.h"
#include "processing/ProcessingCommands.h"
#include "processing/forms/CorrectionCommandForms.h"
#include "processing/forms/NodeCommandForms.h"

#include <QHash>
#include <QMainWindow>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class BusyScopePump;
class CommandEndWatch;
class DeviceChangeSource;
class DeviceChangeWatch;
class HttpFetcher;
class TImportForms;
class Interaction;
class OutsidePrograms;
class ProcessLauncher;
class QDialog;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class SettingsStore;
class TDownloadCommands;
class TMeasurementGrid;
class TMeasurementGridModel;
class UpdateCheck;
struct TDialogDownload;
struct TMainSettings;
struct TStoreDownloadLink;
struct TZorvanDownloadHost;

namespace MainFrmText {
// The download panel's message, put back after a command used it as its busy panel.
inline const QString DownloadWait = QStringLiteral("Please wait during data download ...");
}  // namespace MainFrmText

// What the main window takes from outside; an empty field means the user's own.
struct TMainFrmSetup {
    // The command line without the program's name.
    QStringList arguments;
    // Empty: the user's settings store.
    QString settingsFile;
    // Empty: TAutosaveFile::DefaultFolder().
    QString autosaveFolder;
    // Empty: the folder of the running program.
    QString programFolder;
    // Null: Qt's dialogs over the window.
    Interaction* interaction = nullptr;
    // Null: the system's programs and desktop opener, ".exe" through the runner setting.
    ProcessLauncher* launcher = nullptr;
    // Null: the network, for the update check.
    HttpFetcher* fetcher = nullptr;
    // Null: the program's link ports (USB over the settings' backend, the
    // wireless box over TCP/IP). They get the window's interaction, clock and pump.
    std::function<std::unique_ptr<TPortVirt>(int linkKind, LinkServices services)> linkPorts;
    // Null: the USB devices the settings' backend lists.
    std::function<int()> usbDeviceCount;
    // Null: the system's device manager when it runs. A null source counts
    // the devices every few seconds instead.
    std::function<std::unique_ptr<DeviceChangeSource>()> deviceChanges;
};

// The main window: owns the data set, the keep list and the settings, shows
// the menus, tool bar and status bar, and protects unsaved data with the
// autosave copy. Its commands come from the table of MainCommands(); each is
// bound by its handler name, and a command whose handler is not bound stays off.
class TMainFrm : public QMainWindow, public IpWindowHost, public PositionMapHost {
    Q_OBJECT

public:
    using THandler = std::function<void(QObject* sender)>;

    explicit TMainFrm(const TMainFrmSetup& setup = {});
    ~TMainFrm() override;

    // ---- Life cycle ----
    // The command-line file, then the offer of the autosave copy; runs once,
    // after the window is first shown.
    void FormShow();
    // The close question and the work before the window goes; false keeps it open.
    bool FormCloseQuery();
    void SetSaved(bool saved);
    bool IsSaved() const;
    // A close that cannot ask (the system asks the program to end, as at
    // logout): a running command is asked to stop and open dialogs are closed
    // first; then unsaved data go to the autosave copy, which is given up for
    // the next start, the settings are written and the window closes.
    void CloseWithoutAsking();
    // Runs once the window's close is accepted, after every other window of
    // the program has closed and the data set is gone: the program ends there.
    std::function<void()> OnClosed;
    void Timer1Timer();
    void Quitter1Click(QObject* sender);
    static QString CommonFolder(const QStringList& paths, QChar separator);

    // ---- The data set ----
    // Makes data the current data set (the old one goes), with the window's
    // services: its interaction, the progress of the running long command and
    // the geometry options.
    TKytral* SetData(std::unique_ptr<TKytral> data);
    DataSetServices Services();

    // A long command: the hourglass, the progress bar, optionally the download
    // panel's Cancel; the data set's progress goes to it while it lasts. The
    // commands are off and the autosave tick and close requests wait.
    class TLongOperation {
    public:
        explicit TLongOperation(TMainFrm& form, bool cancellable = false);
        ~TLongOperation();
        TLongOperation(const TLongOperation&) = delete;
        TLongOperation& operator=(const TLongOperation&) = delete;
        BusyScope& Scope() { return m_scope; }

    private:
        TMainFrm& m_form;
        BusyScope m_scope;
        ProgressReporter* m_previous;
        bool m_previousCancellable;
    };

    // ---- Commands ----
    // The item, sub-menu or tool-bar separator of that object name; null for none.
    QAction* Command(const QString& name) const;
    QMenu* Menu(const QString& name) const;
    QToolButton* ToolButton(const QString& name) const;
    // Binds (or rebinds) every command that names the handler; they follow
    // their own enabled state from then on.
    void BindHandler(const QString& handlerName, THandler handler);
    bool HandlerBound(const QString& handlerName) const;
    // The state the window's logic gives a command. A command also stays off
    // while its handler is unbound and while a long command runs.
    void SetCommandEnabled(const QString& name, bool enabled);
    void SetCommandsEnabled(const QStringList& names, bool enabled);
    bool CommandEnabled(const QString& name) const;
    // The Tag of a command's item or button.
    static int CommandTag(const QObject* sender);

    // ---- Shared with the file commands, the grid and the downloads ----
    // Opens a data file (a dialog first unless noDialog). Virtual so a test
    // window can watch which files the start opens.
    virtual void LoadFile(const QString& name, bool noDialog);
    void SaveFile(bool toName, const QString& name);
    // Offers to save what a download received, and writes its block dump.
    void FinishDownload(int leastSize);
    void EnableMenusAfterLoad();
    // Rebuilds the keep list and the grid rows from the data set (which first
    // re-reads its file image when parse is set) and sets the commands that
    // depend on the data.
    void RefreshDisplay(bool parse);
    // The grid's columns from FColumnVisible and the header set.
    void SetupColumns();
    // The link picture from the chosen link and the USB devices last counted.
    void ShowPortImage();
    // Status bar panel 0 ("Data :" counts) and 1 (the current file name).
    QString StatusText(int panel) const;
    void SetStatusText(int panel, const QString& text);

    // ---- Help, About box, update check and outside programs (TMainFrmHelp.cpp) ----
    void Rubriquedaide1Click(QObject* sender);
    void ToolButton11Click(QObject* sender);
    void Apropos1Click(QObject* sender);
    // Starts the web update check in the background; at start-up it runs once
    // the window is shown. Returns false: how the check ends comes later.
    bool CheckForUpdate();
    void Checkupdate1Click(QObject* sender);
    void Homepage1Click(QObject* sender);
    void Productsupport1Click(QObject* sender);
    void Sequora1Click(QObject* sender);
    void Res2Dinv2Click(QObject* sender);
    void RunRes3Dinv1Click(QObject* sender);
    void RunIx1D1Click(QObject* sender);
    void RunPelidromViewer1Click(QObject* sender);
    void ShowIabandVmnfileinPelidromViewer1Click(QObject* sender);
    void RunPelidromViewer(const QString& iab, const QString& vmn, int channel, double dateTime);
    QString FindWaveFile(const QString& folder, const QString& name) const;
    // The folder of the data file the window shows (its last file when the
    // data have no file of their own); recordings are looked for only below it.
    QString DataFileFolder() const;
    // The labels of the grid's selected rows, in grid order.
    QList<QByteArray> SelectedRowLabels() const;
    ProcessLauncher& Launcher() const { return *m_launcher; }
    UpdateCheck& Updates() const { return *m_update; }
    const MakerSites& Sites() const { return m_sites; }

    Interaction& UserInteraction() const { return *m_ui; }
    BusyState& Busy() { return m_busy; }
    const TMainSession& Session() const { return m_session; }
    QString ProgramFolder() const { return m_programFolder; }

    // ---- Opening, saving, merging, comparing and splitting data files ----
    void Ouvrir1Click(QObject* sender);
    void OpenLastFileClick(QObject* sender);
    void Save1Click(QObject* sender);
    void EnregistrerSousClick(QObject* sender);
    void Add1Click(QObject* sender);
    bool AddFileDialog();
    void AddFile(const QString& fileName);
    void FilesDifferences1Click(QObject* sender);
    void Splitonname1Click(QObject* sender);
    // Runs after each open: the kept rows that still hold raw spacing values
    // become positions.
    void TransformspacingXYZ1Click(QObject* sender);
    // What the processing commands, their dialogs and the plot windows reach
    // of the window.
    TProcessingHost& ProcessingHost();
    // ---- Views (TMainFrmViews.cpp) ----
    // "3D Rho pseudo section" (Tag 0) and "3D IP pseudo section" (Tag 1).
    void Pseudo3D1Click(QObject* sender);
    // "Formated": the report of the kept rows in the report window.
    void Formatedtype1Click(QObject* sender);
    // "File...": a text or RTF file in the report window.
    void File1Click(QObject* sender);
    // "Edit comments": the data set's comment in the report window, then the
    // header of the file image rewritten.
    void Comments1Click(QObject* sender);
    // The report window just before it is shown; tests look at it here.
    std::function<void(QDialog* report)> OnReportShown;
    TProcessingCommands& Processing() { return *m_processing; }
    // "Replace node spacing..." with the dialog at a node (the position map's click).
    void ReplaceNodeSpacing(double x, double y, double z, bool presetXY, bool presetZ) override;
    // The position map's view of the data set.
    TKytral* MapData() override { return FData.get(); }
    const TRowKeepList& MapRowKeep() override { return FRowKeep; }
    // The position map's electrode merges, in the window's long command.
    bool EditElectrodes(const ElectrodeEdit& edit) override;
    // Files dropped on the window.
    void WMDropFiles(const QStringList& files);
    // Starts the receiver viewer on a block dump written beside a data file.
    void StartReceiverViewer(const QString& vmnFile);
    TDataFileCommands& Files() { return *m_files; }

    // ---- The pseudo-section commands (TMainFrmSections.cpp) ----
    void Graph1Click(QObject* sender);
    void IPpseudosection1Click(QObject* sender);
    void SPpseudosection1Click(QObject* sender);
    // The plot windows after the data set was replaced (opened, added to,
    // downloaded): they show nothing of the old one.
    void ForgetPlottedData();
    // The plot windows take the main window's place when it is first shown.

    // ---- Data download and the link (TMainFrmDownload.cpp) ----
    void ComCheck(QObject* sender);
    void COMModem(QObject* sender);
    // "Comma", "Semi comma", "Space", "Tabulation": the spreadsheet separator
    // is the clicked item's Tag.
    void optiontableur1Click(QObject* sender);
    void DownloadGBEnter();
    // The window's one link port; closed when the window goes.
    LinkPortHolder& Ports() { return *m_ports; }
    // The pump the window's ports call while they wait; a download dialog
    // attaches its busy scope to it so its Cancel stays live.
    BusyScopePump& LinkPump() { return *m_linkPump; }
    // The picture shown in Image2: 0 no USB device, 1 a USB device, 7 the wireless box.
    int PortPictureIndex() const { return m_portPicture; }

    // ---- The grid's keep flags and selection ----
    void Displayoptions1Click(QObject* sender);
    void Selectalldata1Click(QObject* sender);
    void Check1Click(QObject* sender);
    void Uncheck1Click(QObject* sender);
    void Invert1Click(QObject* sender);
    void DeleteUnselectedDataClick(QObject* sender);
    // Flips the selected rows when the sender is the grid (its double click on
    // the rows, outside the keep marks); any other sender changes nothing.
    void TabMesureCLstViewDblClick(QObject* sender);
    // A click on a row's keep mark: flips that row.
    void KeepMarkClick(int row);
    TMeasurementGridModel* GridModel() const { return m_gridModel; }

    // ---- The grid's header commands (TMainFrmColumns.cpp) ----
    // A click on a graphable header opens the column graph, modal.
    void TabMesureCLstViewColumnClick(int viewColumn);
    // A right click on a header offers to sort the data set by its column.
    void TabMesureCLstViewColumnRightClick(int viewColumn, const QPoint& globalPos);
    void Sortascending1Click(QObject* sender);
    void Sortdescending1Click(QObject* sender);
    // The sort number of a grid column: its data column + 1; "#" gives 1.
    int HeaderSortNumber(int viewColumn) const;
    // The column graph just before it is shown; tests look at it here.
    std::function<void(QWidget* graph)> OnColumnGraphFilled;

    // ---- The IP, sounding and duplicate choice windows (TMainFrmViews.cpp) ----
    // The IP window for a row of the data set; "SELECT ONE #" for a row
    // without a record. Nothing without a data set or for a negative row.
    void ShowIpWindows(int row) override;
    void ViewIPwindows1Click(QObject* sender);
    // "View GPS track" (mode 0) and "View nodes position" (mode 1): the
    // position map, shrunk within the screen, in its mode; nothing without data.
    void ViewLatLong1Click(QObject* sender);
    void Viewnodesposition1Click(QObject* sender);
    void ShowPositionMap(int mode);
    // The reaction to a change of the grid's selection, on its current row:
    // the position map, the IP window and the sounding window, where visible.
    void TabMesureCLstViewSelectItem();
    // The position map's part of the reaction, given the row; false ends the
    // reaction there. The map's highlight unless a test sets another.
    std::function<bool(int row)> OnRowSelectedForMap;
    // M of the selected kept rows to 9999, or back from the windows; they
    // stop at a row label that is not a number.
    void SetSelectedMValueTo9999();
    void RestoreSelectedMValue();
    void ChangeMValueto9999Click(QObject* sender);
    void RestoreMvalueClick(QObject* sender);
    // The same for the one selected kept row whose label is measurement + 1.
    void SetMValueTo9999(int measurement) override;
    void RestoreMValue(int measurement) override;
    int GridRowCount() const override;
    void MoveGridSelection(int from, int to) override;
    // "Remove duplicate manually": the duplicate choice dialog for each pair.
    void Sorttablemanual1Click(QObject* sender);
    void Viewsounding1Click(QObject* sender);
    void Soundingsection1Click(QObject* sender);
    void Exterminatebaddatapoint1Click(QObject* sender);

    // ---- State other parts of the program read and write ----
    int FPortKind = 1;
    int FModemComPort = 3;
    QString FIPAddress;
    QString FRes2dinvFolder;
    QString FIx1DFolder;
    QString FRes3dinvFolder;
    QString FSequoraFolder;
    QString FSequoraIIFolder;
    QString FLastFile;
    QString FBatchFile;
    QString FDownloadAddress;
    QString FPelidromeFolder;
    char FSeparator = '\0';
    std::array<int, ColumnNumber::kFlagCount> FColumnVisible{};
    std::unique_ptr<TKytral> FData;
    TRowKeepList FRowKeep;
    int FSortColumn = 0;
    bool FDisplayReady = false;
    // A long operation may go on; cleared by Cancel and by a close request.
    bool FContinue = false;
    uint32_t FDumpVersion = 0;
    int FTypeGraph = 0;
    int FColumnHeaderIndex = 0;
    // "Long Spacing ( or UTM )", followed by every data set of the window.
    GeometryOptions FGeometry;
    // The folder of the help pages.
    QString FHelpFile;
    // The pseudo-section build's value range and the section-scale choice.
    TPlotFields FPlotFields;

    // ---- Controls ----
    QToolBar* ToolBar1 = nullptr;
    QLabel* NameLblx = nullptr;
    TMeasurementGrid* TabMesureCLstView = nullptr;
    QWidget* DownloadGB = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* ProgressBarLbl = nullptr;
    QPushButton* StopDownload = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QWidget* Panel1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    // Shown when this instance keeps no autosave copy.
    QLabel* AutosaveLbl = nullptr;
    QLabel* Image2 = nullptr;
    QTimer* Timer1 = nullptr;
    QAction* LongSpacing1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QMenu* PopupMenuColumn = nullptr;
    // The folder choice of the outside programs.
    FolderDialog OpenDirectory;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CloseOthersAndReleaseData();
    class THost;
    friend class THost;

    struct TCommandEntry {
        const TCommandSpec* spec = nullptr;
        QAction* action = nullptr;
        QMenu* menu = nullptr;
        QToolButton* button = nullptr;
        bool enabled = true;
    };

    void BuildControls();
    void BuildCommands();
    // The window's side of the file and processing commands.
    void BuildHost();
    void BuildToolButton(const TCommandSpec& spec);
    void BindBuiltHandlers();
    std::unique_ptr<SettingsStore> OpenSettings() const;
    void ReadSettings();
    void FormCreate(TMainSettings& settings);
    void CheckRadioItem(int group, int tag);
    void WriteSettings();
    // Writes the settings; the text of a failure, empty when none.
    QString StoreSettings();
    void PlaceWindow(const TMainSettings& settings);
    void StopDownloadClick();
    void SetUpDownloads(const TMainFrmSetup& setup);
    void BindDownloadHandlers();
    // The dialog-run download commands, bound by handler name.
    std::vector<std::pair<QString, TDialogDownload>> DialogDownloads();
    TStoreDownloadLink StoreDownloadLink();
    TZorvanDownloadHost ZorvanDownloadHost();
    // The current-generation dialog over the new data set.
    bool RunZorvanDialog(TKytral& data, const QByteArray& linkText, int usbLink, int openKind);
    bool RunQuintViaModem(TKytral& data);
    void ShowModemPortDevices();
    void BuildGrid(QWidget* parent);
    void SortRows(bool ascending);
    // Status panel 0 after keep flags changed: the counts, the grid repainted.
    void ShowKeepChange(int kept);
    // Status panel 0: the keep counts of the rows as they are.
    void ShowKeepCounts();
    // After every command, whatever it left on the way: panel 0 holds the
    // counts of the data set, and the position map draws it as it is.
    void AfterCommand();
    int KeptRows() const;
    void SetUpHelpAndPrograms(const TMainFrmSetup& setup);
    void ConnectRowSelection();
    // The views that show rows of the data set let go of a data set that goes;
    // with detach they also forget the window.
    void ForgetViewedRows(bool detach);
    void ShowSoundingAt(int row);
    // The row a grid item stands for: its label less 1, -1 when it is no number.
    int RowOfItem(int item) const;
    // Changes M of the selected kept rows (only the one whose row is onlyRow
    // when it is not -1), repaints them and marks the data unsaved.
    void ChangeSelectedM(const std::function<void(int row)>& change, int onlyRow);

    const TCommandEntry* Entry(const QString& name) const;
    // The handler a command runs and the sender it gets.
    QString HandlerOf(const TCommandEntry& entry) const;
    QObject* SenderOf(const TCommandEntry& entry) const;
    void Run(const TCommandEntry& entry);
    bool Runnable(const TCommandEntry& entry) const;
    void ApplyCommandState(const TCommandEntry& entry);
    void ApplyCommandStates();

    Interaction* m_ui = nullptr;
    std::unique_ptr<Interaction> m_ownUi;
    QString m_settingsFile;
    QString m_programFolder;
    QStringList m_arguments;
    BusyState m_busy;
    ProgressRelay m_progress;
    // The running long command takes the download panel's Cancel.
    bool m_longCancellable = false;
    TMainSession m_session;
    int m_autoSaveInterval = 0;
    bool m_shown = false;
    bool m_closingWithoutAsking = false;
    QHash<QString, TCommandEntry> m_commands;
    QHash<QString, THandler> m_handlers;
    TMeasurementGridModel* m_gridModel = nullptr;
    std::unique_ptr<THost> m_host;
    std::unique_ptr<TDataFileCommands> m_files;
    std::unique_ptr<TProcessingCommands> m_processing;
    std::unique_ptr<TNodeCommandForms> m_nodeCommands;
    std::unique_ptr<TCorrectionCommandForms> m_corrections;
    std::unique_ptr<TPelidromeImportForms> m_pelidrome;
    std::unique_ptr<TExportCommandForms> m_exports;
    std::unique_ptr<TGpsImportForms> m_gpsImport;
    // Made once the launcher is known.
    std::unique_ptr<TImportForms> m_imports;
    std::unique_ptr<TBatchCommands> m_batch;
    std::unique_ptr<TGpsTrackCommands> m_gpsTracks;
    std::unique_ptr<TTrueGpsPositionsForms> m_utmConversion;
    // Made once the launcher is known.
    std::unique_ptr<TGoogleEarthForms> m_googleEarth;
    std::unique_ptr<TTopographyForms> m_topography;
    MakerSites m_sites;
    QString m_exeRunner;
    std::unique_ptr<ProcessLauncher> m_ownLauncher;
    ProcessLauncher* m_launcher = nullptr;
    std::unique_ptr<HttpFetcher> m_ownFetcher;
    // After the fetcher and launcher it uses, so it goes before them.
    std::unique_ptr<UpdateCheck> m_update;
    std::unique_ptr<OutsidePrograms> m_outside;
    std::unique_ptr<BusyScopePump> m_linkPump;
    std::unique_ptr<LinkPortHolder> m_ports;
    std::unique_ptr<TDownloadCommands> m_downloads;
    DeviceChangeWatch* m_deviceWatch = nullptr;
    int m_portPicture = -1;
    // Set while Next or Prev take the selection off the row they leave.
    bool m_movingSelection = false;
    std::unique_ptr<CommandEndWatch> m_commandEnd;
};

// The one main window, set as soon as its construction begins.
extern TMainFrm* MainFrm;
