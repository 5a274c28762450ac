// Data download, the link choice and the link picture: the window's side of
// the download commands.
#include "download/DownloadCommands.h"
#include "download/TPortUSB.h"
#include "download/forms/BusyScopePump.h"
#include "mainwindow/forms/LinkPictures.h"
#include "mainwindow/forms/MeasurementGrid.h"
#include "mainwindow/forms/MeasurementGridModel.h"
#include "mainwindow/forms/TMainFrmHost.h"
#include "platform/D2xx.h"
#include "platform/Interaction.h"
#include "platform/SettingsStore.h"
#include "platform/forms/DeviceChangeWatch.h"

#include <QLabel>
#include <QProgressBar>

namespace {

int CountProgramUsbDevices()
{
    SettingsStore settings;
    const std::unique_ptr<D2xxDriver> driver = MakeD2xxDriver(settings);
    return driver ? CountUsbDevices(*driver) : 0;
}

}  // namespace

void TMainFrm::SetUpDownloads(const TMainFrmSetup& setup)
{
    m_linkPump = std::make_unique<BusyScopePump>();
    const LinkServices services{m_ui, &SteadyLinkClock::Instance(), m_linkPump.get()};
    LinkPortHolder::Factory factory = ProgramLinkPortFactory(services);
    if (setup.linkPorts)
        factory = [make = setup.linkPorts, services](int linkKind) { return make(linkKind, services); };
    m_ports = std::make_unique<LinkPortHolder>(std::move(factory), *m_ui);
    m_downloads = std::make_unique<TDownloadCommands>(*m_host);
    m_deviceWatch = new DeviceChangeWatch(setup.usbDeviceCount ? setup.usbDeviceCount : CountProgramUsbDevices, this);
    connect(m_deviceWatch, &DeviceChangeWatch::changed, this, [this] { ShowPortImage(); });
    BindDownloadHandlers();
}

void TMainFrm::BindDownloadHandlers()
{
    for (const TReceiveCommand& command : ReceiveCommands())
        BindHandler(QString::fromLatin1(command.handler), [this, &command](QObject*) { m_downloads->Receive(command); });
    BindHandler(QStringLiteral("ComCheck"), [this](QObject* sender) { ComCheck(sender); });
    BindHandler(QStringLiteral("COMModem"), [this](QObject* sender) { COMModem(sender); });
}

void TMainFrm::StopDownloadClick()
{
    FContinue = false;
    m_downloads->StopDownload();
}

void TMainFrm::DownloadGBEnter()
{
    ProgressBarLbl->clear();
}

void TMainFrm::ComCheck(QObject* sender)
{
    FPortKind = CommandTag(sender);
    CheckRadioItem(2, FPortKind);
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

void TMainFrm::ShowPortImage()
{
    if (!m_deviceWatch)
        return;
    // Resizing redraws from the last count: the bus is only asked by the watch.
    if (FPortKind != PortKindSkylet)
        FPortKind = PortKindUsb;
    const int picture = PortPictureFor(FPortKind, m_deviceWatch->LastCount());
    if (picture != m_portPicture) {
        m_portPicture = picture;
        Image2->setPixmap(LinkPicture(picture, Image2->size()));
    }
    if (TPortVirt* port = m_ports->CurrentPort())
        Image2->setToolTip(port->GetInfoText());
}

// ---- The download commands ----

TDataFileCommands& TMainFrm::THost::Files()
{
    return *m_form.m_files;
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
    m_form.SetStatusText(0, KeepStatusText(m_form.KeptRows(), int(m_form.FRowKeep.size())));
}

ProgressReporter& TMainFrm::THost::DownloadProgress()
{
    return m_form.m_progress;
}

void TMainFrm::THost::ResetDownloadProgress()
{
    m_form.ProgressBar1->setValue(0);
}
