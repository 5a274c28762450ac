#pragma once

#include "download/LinkPortHolder.h"
#include "mainwindow/DataFileCommands.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class ProgressReporter;
class TKytral;

// The fixed texts of the download commands.
namespace DownloadText {
inline const QString PortError = QStringLiteral("Port error");
inline const QString NotSupported = QStringLiteral("Not supported");
inline const QString OnKytral = QStringLiteral("On KYTRAL");
inline const QString SkyletCaption = QStringLiteral("IP address ex:192.168.1.15");
inline const QString SkyletPrompt =
    QStringLiteral("Enter IP address for WIFI client or leave blank for Kytral access point:");
}  // namespace DownloadText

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

// What the download commands need of the main window beyond the file commands.
class TDownloadWindow : public virtual TDataFileWindow {
public:
    virtual TDataFileCommands& Files() = 0;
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
    virtual void ResetDownloadProgress() = 0;
};

// The Data download commands that run without a dialog of their own, and the
// download panel's Cancel.
class TDownloadCommands {
public:
    explicit TDownloadCommands(TDownloadWindow& window) : m_window(window) {}

    // Receives the memory of the command's instrument into a new data set and
    // offers to save it. What a failing transfer brought whole is kept.
    void Receive(const TReceiveCommand& command);
    // The panel's Cancel: closes the port, so the waiting transfer ends.
    void StopDownload();

private:
    // The common start: false when the user keeps unsaved data.
    bool StartReplacingData();
    TPortVirt* OpenPort(int baud);
    bool Transfer(TPortVirt& port, const TReceiveCommand& command, QString& failure);
    void TakeReceived(TPortVirt& port, const TReceiveCommand& command);
    void EndTransfer(TPortVirt& port);

    TDownloadWindow& m_window;
};
