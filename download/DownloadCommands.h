#pragma once

#include "common/DataSetHost.h"
#include "download/LinkPortHolder.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ProgressReporter;
class SettingsStore;
class TKytral;
class TKytralK4SequoraII;

// The fixed texts of the download commands.
namespace DownloadText {
inline const QString PortError = QStringLiteral("Port error");
inline const QString NotSupported = QStringLiteral("Not supported");
inline const QString OnKytral = QStringLiteral("On KYTRAL");
inline const QString SkyletCaption = QStringLiteral("IP address ex:192.168.1.15");
inline const QString SkyletPrompt =
    QStringLiteral("Enter IP address for WIFI client or leave blank for Kytral access point:");
}  // namespace DownloadText

// A new, empty data set of the family, as the download commands make it.
template <typename Family>
std::unique_ptr<TKytral> MakeDataSet()
{
    return std::make_unique<Family>();
}

// The serial device a modem port item ("COM 1".."COM 4") stands for: the
// setting Platform/ModemPortN, else /dev/ttyS(N-1).
QString ModemPortDevice(SettingsStore& settings, int number);

// A download command whose transfer a dialog of its own (or a routine over
// the port) runs on a new data set.
struct TDialogDownload {
    std::function<std::unique_ptr<TKytral>()> make;
    // The rate the link port is made for before the dialog (the wireless
    // box's reminder names it); 0: the dialog makes the port itself.
    int portBaud = 0;
    // The chosen modem port's device must exist.
    bool modem = false;
    // Runs the transfer into the new data set; false when there is nothing
    // to show or offer (the user gave up before it).
    std::function<bool(TKytral& data)> run;
    // What FinishDownload needs the image to exceed; none: no file offered here.
    std::optional<int> leastSize;
};

// A command that receives a small instrument's whole memory in one block
// transfer.
struct TReceiveCommand {
    enum class Framing { A, B };
    const char* handler;
    int baud;
    Framing framing;
    const char* prompt;
    std::function<std::unique_ptr<TKytral>()> make;
    // What FinishDownload needs the image to exceed before it offers a file.
    int leastSize;
    // The receiver's dump is decoded into records rather than copied as the image.
    bool decodesDump = false;
};
const std::vector<TReceiveCommand>& ReceiveCommands();

// The link pictures of the status area.
namespace PortPicture {
inline constexpr int NoDevice = 0;
inline constexpr int UsbDevice = 1;
inline constexpr int Skylet = 7;
}  // namespace PortPicture
// The picture for the chosen link and the USB devices listed.
int PortPictureFor(int linkKind, int usbDevices);

// What the download commands need of the main window. The window implements
// it over its file commands, which save what a download brought.
class TDownloadWindow : public virtual TDataSetHost {
public:
    // Offers to save the data set a download filled, with the block dump
    // beside it; the data file written, or empty.
    virtual QString FinishDownload(int leastSize) = 0;
    // True when there is nothing unsaved to lose, or the user agreed to lose it.
    virtual bool ConfirmReplaceData() = 0;
    // The data no longer come from the file shown: "Save" asks for a name.
    virtual void ForgetFileName() = 0;
    // Makes data the current data set with the window's services; the old one goes.
    virtual void SetData(std::unique_ptr<TKytral> data) = 0;
    // The block dump version the window's last download left; 0: none.
    virtual uint32_t& DumpVersionField() = 0;
    // The download panel and its text.
    virtual void ShowDownloadPanel(bool shown) = 0;
    virtual void SetDownloadText(const QString& text) = 0;
    // Folder of the second-generation sequence program (its sequence files).
    virtual QString SequoraIIFolder() const = 0;
    virtual LinkPortHolder& Ports() = 0;
    // The link chosen in the Communication port menu (PortKindUsb or PortKindSkylet).
    virtual int LinkKind() const = 0;
    // The wireless box's address as the settings hold it now.
    virtual QString SkyletAddress() const = 0;
    // The grid stops reading the data set and loses its rows; status panel 0 is emptied.
    virtual void ClearGrid() = 0;
    virtual void ShowGrid(bool shown) = 0;
    // Status panel 0 from the keep list, without touching any keep flag.
    virtual void ShowKeptCounts() = 0;
    // The progress bar a transfer moves.
    virtual ProgressReporter& DownloadProgress() = 0;
    // Runs a transfer over the open port as a long command with the panel's
    // Cancel, whose busy scope the port pumps in every wait: the window paints
    // and the Cancel closes the port while the instrument is silent.
    virtual void RunTransfer(const std::function<void()>& work) = 0;
    // Runs a download dialog with the window busy: its commands off, the
    // autosave tick waiting, a close request refused (it closes the port).
    virtual void RunDialog(const std::function<void()>& work) = 0;
    // The serial device of the modem port chosen in the Modem Port menu.
    virtual QString ModemDevice() const = 0;
};

// The Data download commands that run without a dialog of their own, and the
// download panel's Cancel.
class TDownloadCommands {
public:
    explicit TDownloadCommands(TDownloadWindow& window) : m_window(window) {}

    // Receives the memory of the command's instrument into a new data set and
    // offers to save it. What a failing transfer brought whole is kept.
    void Receive(const TReceiveCommand& command);
    // The common start, the dialog or routine over the new data set, then
    // the grid refreshed and the save offered.
    void Through(const TDialogDownload& command);
    // "Multi Electrodes mode": the meter's data files over the serial link,
    // each offered as its own file while it comes.
    void MultiElectrodes();
    // The panel's Cancel: closes the port, so the waiting transfer ends.
    void StopDownload();

private:
    bool ModemPortReady();
    bool ReceiveDataFiles(TKytralK4SequoraII& data);
    // The common start: false when the user keeps unsaved data.
    bool StartReplacingData();
    TPortVirt* OpenPort(int baud);
    bool Transfer(TPortVirt& port, const TReceiveCommand& command, QString& failure);
    void TakeReceived(TPortVirt& port, const TReceiveCommand& command);
    void EndTransfer(TPortVirt& port);

    TDownloadWindow& m_window;
};
