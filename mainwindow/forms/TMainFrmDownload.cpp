// Data download, the link choice and the link picture: the window's side of
// the download commands.
#include "download/DownloadCommands.h"
#include "download/TKytralV9.h"
#include "download/TKytralZorvan.h"
#include "download/TPortUSB.h"
#include "download/TTavik6.h"
#include "download/forms/BusyScopePump.h"
#include "download/forms/TKytralV9Frm.h"
#include "download/forms/TKytralZorvanFrm.h"
#include "download/forms/TNumeroFrm.h"
#include "download/forms/TTavik6Frm.h"
#include "mainwindow/forms/LinkPictures.h"
#include "mainwindow/forms/MeasurementGrid.h"
#include "mainwindow/forms/MeasurementGridModel.h"
#include "mainwindow/forms/TMainFrmHost.h"
#include "platform/D2xx.h"
#include "platform/Interaction.h"
#include "platform/SettingsStore.h"
#include "platform/forms/DeviceChangeWatch.h"
#include "platform/forms/UsbHotplugMonitor.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>

namespace {

bool ItemChecked(const TMainFrm& form, const QString& name)
{
    const QAction* item = form.Command(name);
    // A command that was not built counts as unchecked.
    return item && item->isChecked();
}

// The receivers' and V9 meters' dialogs: their result is not used, what
// they stored is shown and offered.
template <typename Dialog, typename... Flags>
bool RunStoreDialog(TMainFrm* owner, const TStoreDownloadLink& link, TKytral& data, Flags... flags)
{
    // dynamic_cast gives a null pointer when the data set is not a StoredRecordFamily, and that
    // pointer is passed on unchanged.
    Dialog dialog(owner, flags..., link, dynamic_cast<StoredRecordFamily*>(&data));
    dialog.exec();
    // The result is true however the dialog was closed.
    return true;
}

int CountProgramUsbDevices()
{
    SettingsStore settings;
    const std::unique_ptr<D2xxDriver> driver = MakeD2xxDriver(settings);
    // With no driver made from the settings, the count is 0.
    return driver ? CountUsbDevices(*driver) : 0;
}

}  // namespace

// The pump is made first because the link services, the port factory and every later download use
// it. Test setups may supply their own port maker, USB counter and change source; otherwise the
// program's defaults are used. A device change redraws the link picture.
void TMainFrm::SetUpDownloads(const TMainFrmSetup& setup)
{
    m_linkPump = std::make_unique<BusyScopePump>();
    const LinkServices services{m_ui, &SteadyLinkClock::Instance(), m_linkPump.get()};
    LinkPortHolder::Factory factory = ProgramLinkPortFactory(services);
    if (setup.linkPorts)
        factory = [make = setup.linkPorts, services](int linkKind) { return make(linkKind, services); };
    m_ports = std::make_unique<LinkPortHolder>(std::move(factory), *m_ui);
    m_downloads = std::make_unique<TDownloadCommands>(*m_host);
    // The watch is parented to the window, which deletes it.
    m_deviceWatch = new DeviceChangeWatch(setup.usbDeviceCount ? setup.usbDeviceCount : CountProgramUsbDevices,
                                          setup.deviceChanges ? setup.deviceChanges() : UsbHotplugMonitor::Make(), this);
    connect(m_deviceWatch, &DeviceChangeWatch::changed, this, [this] { ShowPortImage(); });
    BindDownloadHandlers();
    ShowModemPortDevices();
}

void TMainFrm::BindDownloadHandlers()
{
    for (const TReceiveCommand& command : ReceiveCommands())
        BindHandler(QString::fromLatin1(command.handler), [this, &command](QObject*) { m_downloads->Receive(command); });
    for (auto& [handler, command] : DialogDownloads())
        BindHandler(handler, [this, command = std::move(command)](QObject*) { m_downloads->Through(command); });
    BindHandler(QStringLiteral("MultiElectrodesmode1Click"), [this](QObject*) { m_downloads->MultiElectrodes(); });
    BindHandler(QStringLiteral("ComCheck"), [this](QObject* sender) { ComCheck(sender); });
    BindHandler(QStringLiteral("COMModem"), [this](QObject* sender) { COMModem(sender); });
}

std::vector<std::pair<QString, TDialogDownload>> TMainFrm::DialogDownloads()
{
    // Builds a Tavik6 dialog runner for the normal or the twenty-window variant; the Usb check is
    // read when the dialog runs, not when it is bound.
    const auto tavik6 = [this](bool twentyWindows) {
        return [this, twentyWindows](TKytral& data) {
            const bool usb = ItemChecked(*this, QStringLiteral("Usb"));
            return RunStoreDialog<TTavik6Frm>(this, StoreDownloadLink(), data, twentyWindows, usb);
        };
    };
    // On the Skylet link the IP address is the link text and the USB link is 0; on any other link
    // the text is empty, the USB link is 1 when Usb is checked, and FPortKind is the open kind.
    const auto quint = [this](TKytral& data) {
        if (FPortKind == PortKindSkylet)
            return RunZorvanDialog(data, FIPAddress.toLatin1(), 0, PortKindSkylet);
        return RunZorvanDialog(data, QByteArray(), ItemChecked(*this, QStringLiteral("Usb")) ? 1 : 0, FPortKind);
    };
    // Only the V9 entry passes StoreLink::kBaud, and only the modem entry sets the third field
    // true.
    return {
        {QStringLiteral("Tavik61Click"), {MakeDataSet<TTavik6>, 0, false, tavik6(false), 1029}},
        {QStringLiteral("Tavik620Ip1Click"), {MakeDataSet<TTavik6_20>, 0, false, tavik6(true), 1029}},
        {QStringLiteral("KytraltavikV9xx1Click"),
         {MakeDataSet<TKytralV9>, StoreLink::kBaud, false,
          [this](TKytral& data) { return RunStoreDialog<TKytralV9Frm>(this, StoreDownloadLink(), data); }, 1029}},
        {QStringLiteral("KytralZorvan1Click"), {MakeDataSet<TKytralZorvan>, 0, false, quint, 0}},
        {QStringLiteral("Quintmodem1Click"),
         {MakeDataSet<TKytralZorvan>, 0, true, [this](TKytral& data) { return RunQuintViaModem(data); }, 0}},
    };
}

TStoreDownloadLink TMainFrm::StoreDownloadLink()
{
    return {m_ui, m_ports.get(), FPortKind, FIPAddress, &m_busy, m_linkPump.get()};
}

TZorvanDownloadHost TMainFrm::ZorvanDownloadHost()
{
    const bool usb = ItemChecked(*this, QStringLiteral("Usb"));
    const bool skylet = ItemChecked(*this, QStringLiteral("Skylet"));
    return {m_ports.get(), usb, skylet, &FIPAddress, &FDumpVersion, m_ui, m_linkPump.get(), &m_busy};
}

bool TMainFrm::RunZorvanDialog(TKytral& data, const QByteArray& linkText, int usbLink, int openKind)
{
    TKytralZorvanFrm dialog(this, linkText, usbLink, openKind, &static_cast<TKytralZorvan&>(data),
                            ZorvanDownloadHost());
    dialog.exec();
    return true;
}

bool TMainFrm::RunQuintViaModem(TKytral& data)
{
    QString dial;
    TNumeroFrm book(this, &dial, PhoneBookFile::ForProgram(m_programFolder), *m_ui);
    // Any dialog result other than 1 cancels the download and returns false.
    if (book.exec() != 1)
        return false;
    // The number chosen in the book is the link text, and the modem COM port is the open kind.
    return RunZorvanDialog(data, dial.toLatin1(), ItemChecked(*this, QStringLiteral("Usb")) ? 1 : 0, FModemComPort);
}

void TMainFrm::ShowModemPortDevices()
{
    const std::unique_ptr<SettingsStore> settings = OpenSettings();
    for (int number = 1; number <= 4; ++number) {
        // The names are built as "COM" plus the number plus "2": number 3 looks up "COM32".
        // Numbers without an item are skipped.
        if (QAction* item = Command(QStringLiteral("COM%1").arg(number) + u'2')) {
            const QString device = ModemPortDevice(*settings, number);
            item->setToolTip(device);
            item->setStatusTip(device);
        }
    }
}

void TMainFrm::StopDownloadClick()
{
    // FContinue is cleared before the stop request, so loops that poll it end even if the stop is
    // not seen at once.
    FContinue = false;
    m_downloads->StopDownload();
}

void TMainFrm::DownloadGBEnter()
{
    ProgressBarLbl->clear();
}

void TMainFrm::ComCheck(QObject* sender)
{
    // The sender's Tag is the chosen port kind, and radio group 2 shows it checked.
    FPortKind = CommandTag(sender);
    CheckRadioItem(2, FPortKind);
    // Only the Skylet kind asks for an address; cancelling leaves FIPAddress as it was.
    if (FPortKind == PortKindSkylet) {
        if (const std::optional<QString> address =
                m_ui->AskText(DownloadText::SkyletCaption, DownloadText::SkyletPrompt, FIPAddress))
            FIPAddress = *address;
    }
    ShowPortImage();
}

void TMainFrm::COMModem(QObject* sender)
{
    FModemComPort = CommandTag(sender);
    CheckRadioItem(3, FModemComPort);
}

void TMainFrm::optiontableur1Click(QObject* sender)
{
    FSeparator = char(CommandTag(sender));
    CheckRadioItem(1, CommandTag(sender));
}

void TMainFrm::ShowPortImage()
{
    // Does nothing before SetUpDownloads has made the watch.
    if (!m_deviceWatch)
        return;
    // Resizing redraws from the last count: the bus is only asked by the watch.
    if (FPortKind != PortKindSkylet)
        FPortKind = PortKindUsb;
    const int picture = PortPictureFor(FPortKind, m_deviceWatch->LastCount());
    // The pixmap is rebuilt only when the picture number changes.
    if (picture != m_portPicture) {
        m_portPicture = picture;
        Image2->setPixmap(LinkPicture(picture, Image2->size()));
    }
    // The tooltip is refreshed from the current port on every call.
    if (TPortVirt* port = m_ports->CurrentPort())
        Image2->setToolTip(port->GetInfoText());
}

// ---- The download commands ----

QString TMainFrm::THost::FinishDownload(int leastSize)
{
    // The host methods forward to the window's own members.
    return m_form.m_files->FinishDownload(leastSize);
}

bool TMainFrm::THost::ConfirmReplaceData()
{
    return m_form.m_files->ConfirmReplaceData();
}

void TMainFrm::THost::ForgetFileName()
{
    m_form.m_files->ForgetFileName();
}

LinkPortHolder& TMainFrm::THost::Ports()
{
    return *m_form.m_ports;
}

int TMainFrm::THost::LinkKind() const
{
    return m_form.FPortKind;
}

QString TMainFrm::THost::SkyletAddress() const
{
    return m_form.FIPAddress;
}

void TMainFrm::THost::ClearGrid()
{
    // The grid is marked not ready and the kept rows are cleared inside one rebuild, so the model
    // reports a single reset.
    m_form.FDisplayReady = false;
    m_form.m_gridModel->BeginRebuild();
    m_form.FRowKeep.clear();
    m_form.m_gridModel->EndRebuild();
    m_form.SetStatusText(0, QString());
}

void TMainFrm::THost::ShowGrid(bool shown)
{
    m_form.TabMesureCLstView->setVisible(shown);
}

void TMainFrm::THost::ShowKeptCounts()
{
    m_form.m_gridModel->RepaintRows();
    m_form.ShowKeepCounts();
}

ProgressReporter& TMainFrm::THost::DownloadProgress()
{
    return m_form.m_progress;
}

void TMainFrm::THost::RunTransfer(const std::function<void()>& work)
{
    TLongOperation operation(m_form, true);
    // The pump is attached to the operation's scope for the whole transfer; it is destroyed first,
    // so it is detached before the long operation ends.
    const PumpAttachment pumped(m_form.m_linkPump.get(), operation.Scope());
    work();
}

void TMainFrm::THost::RunDialog(const std::function<void()>& work)
{
    // While work runs, m_busy is set, so Run ignores any command that reaches the window.
    BusyGuard busy(m_form.m_busy);
    work();
}

QString TMainFrm::THost::ModemDevice() const
{
    // The settings are opened anew on each call, so the device shown follows the current modem
    // port.
    const std::unique_ptr<SettingsStore> settings = m_form.OpenSettings();
    return ModemPortDevice(*settings, m_form.FModemComPort);
}
