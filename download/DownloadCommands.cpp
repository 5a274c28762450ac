#include "download/DownloadCommands.h"

#include "common/TKytral.h"
#include "download/PortError.h"
#include "download/StoreDownload.h"
#include "download/TKytralK4SequoraII.h"
#include "download/TKytralTiko.h"
#include "download/TMx4.h"
#include "download/TTavik10.h"
#include "download/TTiko1_1.h"
#include "platform/D2xx.h"
#include "platform/Interaction.h"
#include "platform/SettingsStore.h"

#include <QFileInfo>

const std::vector<TReceiveCommand>& ReceiveCommands()
{
    using Framing = TReceiveCommand::Framing;
    // The receiver's image always holds its 1029-byte head, so only a larger
    // image has a record to offer.
    static const std::vector<TReceiveCommand> commands = {
        {"Tavik101Click", 19200, Framing::A,
         "Select: < Memory >,< Send datafile >,< 19200 Bds >,choose < Filename > validate then press  < Ok > button "
         "on PC",
         MakeDataSet<TTavik10>, 1029, true},
        {"KytralTiko1Click", 2400, Framing::B,
         "Select: < Memory >,< Transfer >, choose < Filename > validate then press  < Ok > button on PC",
         MakeDataSet<TKytralTiko>, 70},
        {"KytralTiko2Click", 2400, Framing::A,
         "Select: < Memory >,< Transfer >,<Binary transfer >, choose < Filename > validate then press  < Ok > button "
         "on PC",
         MakeDataSet<TTiko1_1>, 80},
        {"Mx41Click", 2400, Framing::A,
         "Select: < Transfer >,<Binary transfer >, choose < Filename > validate then press  < Ok > button on PC",
         MakeDataSet<TMx4>, 0},
    };
    return commands;
}

QString ModemPortDevice(SettingsStore& settings, int number)
{
    QString device = QStringLiteral("/dev/ttyS%1").arg(number - 1);
    settings.ReadString(kUsbLinkSettingGroup, QStringLiteral("ModemPort%1").arg(number), device);
    return device;
}

int PortPictureFor(int linkKind, int usbDevices)
{
    if (linkKind == PortKindSkylet)
        return PortPicture::Skylet;
    return usbDevices > 0 ? PortPicture::UsbDevice : PortPicture::NoDevice;
}

bool TDownloadCommands::StartReplacingData()
{
    // Replacing unsaved data without asking would lose it, and the save
    // after the download would drop its autosave copy as well.
    if (!m_window.ConfirmReplaceData())
        return false;
    m_window.ClearGrid();
    m_window.SetData(nullptr);
    // "Save" would write the new data, or nothing of them, over the file
    // the old data came from.
    m_window.ForgetFileName();
    return true;
}

TPortVirt* TDownloadCommands::OpenPort(int baud)
{
    const int kind = m_window.LinkKind();
    // The address is read at each download: a copy taken once goes stale
    // when the user types a new one.
    const QString address = m_window.SkyletAddress();
    TPortVirt* port = m_window.Ports().PortFor(kind, baud, address);
    Interaction& ui = m_window.UserInteraction();
    if (!port) {
        ui.ShowMessage(DownloadText::NotSupported);
        return nullptr;
    }
    if (port->Open(kind, baud, address, false, QString(), 0) != kind) {
        ui.Message({DownloadText::PortError, QString(), MessageIcon::Error, MessageButtons::Ok});
        return nullptr;
    }
    return port;
}

void TDownloadCommands::Receive(const TReceiveCommand& command)
{
    if (!StartReplacingData())
        return;
    m_window.ShowGrid(false);
    TPortVirt* port = OpenPort(command.baud);
    if (!port) {
        m_window.ShowGrid(true);
        return;
    }
    const MessageRequest prompt{QString::fromLatin1(command.prompt), DownloadText::OnKytral, MessageIcon::Information,
                                MessageButtons::OkCancel};
    if (m_window.UserInteraction().Message(prompt) != IdOk) {
        port->Close();
        m_window.ShowGrid(true);
        return;
    }
    m_window.SetData(command.make());

    QString failure;
    const bool whole = Transfer(*port, command, failure);
    EndTransfer(*port);
    TakeReceived(*port, command);
    if (!whole)
        m_window.UserInteraction().ShowMessage(failure);
    m_window.FinishDownload(command.leastSize);
}

bool TDownloadCommands::Transfer(TPortVirt& port, const TReceiveCommand& command, QString& failure)
{
    m_window.SetDownloadText(QString());
    m_window.ShowDownloadPanel(true);
    bool whole = true;
    m_window.RunTransfer([&] {
        try {
            if (command.framing == TReceiveCommand::Framing::A)
                port.ReceiveXbtA(nullptr, 0, &m_window.DownloadProgress());
            else
                port.ReceiveXbtB(nullptr, &m_window.DownloadProgress());
        } catch (const AppError& error) {
            // The blocks that came whole before the link failed stay in
            // the receive stream; they are shown and offered as usual.
            failure = error.Text();
            whole = false;
        }
    });
    return whole;
}

void TDownloadCommands::EndTransfer(TPortVirt& port)
{
    m_window.SetDownloadText(QString());
    m_window.ShowDownloadPanel(false);
    m_window.ResetProgress();
    m_window.ShowGrid(true);
    if (port.IsOpen())
        port.Close();
}

void TDownloadCommands::TakeReceived(TPortVirt& port, const TReceiveCommand& command)
{
    TKytral* data = m_window.Data();
    port.FReceiveStream.Seek(0);
    if (command.decodesDump)
        static_cast<TTavik10*>(data)->DecodeDump(port.FReceiveStream);
    else
        data->FStream.Write(port.FReceiveStream.Data(), port.FReceiveStream.Size());
    m_window.RefreshDisplay(true);
    TRowKeepList& rows = m_window.RowKeep();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].Kept = true;
        data->SetRowKept(int(i), true);
    }
    m_window.ShowKeptCounts();
}

bool TDownloadCommands::ModemPortReady()
{
    // A missing device would otherwise only show as a transfer that never starts.
    if (QFileInfo::exists(m_window.ModemDevice()))
        return true;
    m_window.UserInteraction().Message(
        {DownloadText::PortError, QString(), MessageIcon::Error, MessageButtons::Ok});
    return false;
}

void TDownloadCommands::Through(const TDialogDownload& command)
{
    if (command.modem && !ModemPortReady())
        return;
    if (!StartReplacingData())
        return;
    // However the command ends, also by an error the dialog raises.
    struct GridShownAgain {
        explicit GridShownAgain(TDownloadWindow& shownIn) : window(shownIn) {}
        ~GridShownAgain() { window.ShowGrid(true); }
        TDownloadWindow& window;
    };
    std::optional<GridShownAgain> gridShownAgain{std::in_place, m_window};
    m_window.ShowGrid(false);
    if (command.portBaud > 0 &&
        !m_window.Ports().PortFor(m_window.LinkKind(), command.portBaud, m_window.SkyletAddress())) {
        m_window.UserInteraction().ShowMessage(DownloadText::NotSupported);
        return;
    }
    m_window.SetData(command.make());
    // A block dump left by an earlier download must not be written beside this one.
    m_window.DumpVersionField() = 0;
    bool received = false;
    m_window.RunDialog([&] { received = command.run(*m_window.Data()); });
    gridShownAgain.reset();
    if (!received)
        return;
    m_window.RefreshDisplay(true);
    if (command.leastSize)
        m_window.FinishDownload(*command.leastSize);
}

void TDownloadCommands::MultiElectrodes()
{
    Through({MakeDataSet<TKytralK4SequoraII>, StoreLink::kBaud, false,
             [this](TKytral& data) { return ReceiveDataFiles(static_cast<TKytralK4SequoraII&>(data)); },
             std::nullopt});
}

bool TDownloadCommands::ReceiveDataFiles(TKytralK4SequoraII& data)
{
    TPortVirt& port = *m_window.Ports().CurrentPort();
    const int kind = m_window.LinkKind();
    if (port.Open(kind, StoreLink::kBaud, m_window.SkyletAddress(), false, QString(), 0) != kind) {
        m_window.UserInteraction().ShowMessage(kPortInUseText);
        EndTransfer(port);
        return false;
    }
    m_window.SetDownloadText(QString());
    m_window.ShowDownloadPanel(true);
    m_window.RunTransfer([&] {
        data.Download(port, m_window.SequoraIIFolder(), [this](const QString& text) { m_window.SetDownloadText(text); });
    });
    EndTransfer(port);
    // Each data file was offered as it came; only the one shown counts.
    m_window.SetSaved(data.LastFileSaved());
    return true;
}

void TDownloadCommands::StopDownload()
{
    m_window.Ports().CloseIfOpen();
    m_window.SetDownloadText(QString());
    m_window.ResetProgress();
    m_window.ShowDownloadPanel(false);
}
