#pragma once

#include "platform/Busy.h"

#include <QByteArray>
#include <QDialog>
#include <cstdint>

class BusyScopePump;
class Interaction;
class LinkPortHolder;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class RadioGroup;
class TKytralZorvan;
class TPortVirt;

namespace ZorvanFrmText {
inline const QString Caption = QStringLiteral("Kytral Quint / Tavik Quint  data download");
inline const QString NotSupported = QStringLiteral("Not supported");
inline const QString BadIpAddress = QStringLiteral("Not a valid IP address.");
inline const QString PortBusy =
    QStringLiteral("Another software is using the communication port, close it and try again");
inline const QString SelectDownload = QStringLiteral("Select <Data download> and click <OK Button>");
inline const QString SelectDownloadCaption = QStringLiteral("Download");
inline const QString DeleteData = QStringLiteral("Delete Data...");
inline const QString AccessPointAddress = QStringLiteral("192.168.100.76");
}  // namespace ZorvanFrmText

// What the download dialog reaches of the main window: its link port, the
// link chosen in its menu, the wireless client address it writes back, and
// where it leaves the version of a block dump for the data file.
struct TZorvanDownloadHost {
    LinkPortHolder* ports = nullptr;
    bool usbChecked = false;
    bool skyletChecked = false;
    QString* ipAddress = nullptr;
    uint32_t* dumpVersion = nullptr;
    Interaction* ui = nullptr;
    // The pump of the window's ports; the dialog's busy scope drives it
    // while a transfer runs. May be absent.
    BusyScopePump* pump = nullptr;
    // The window's busy state, which a transfer holds: a close request to the
    // window then cancels it. The dialog keeps its own when there is none.
    BusyState* busy = nullptr;
};

// The download dialog of the current instrument generation: the range of
// stores, the rate (USB or serial link) or the wireless box's address, then
// one transfer into the data set and, if asked, the erase of the
// instrument's memory. The handlers run without the dialog being shown.
class TKytralZorvanFrm : public QDialog {
    Q_OBJECT

public:
    // linkText: the wireless client address or the modem's dial number;
    // usbLink: 1 for the high-speed USB link; openKind: the kind Open is
    // given and must give back (99, 100, or the modem's COM number).
    TKytralZorvanFrm(QWidget* owner, const QByteArray& linkText, int usbLink, int openKind, TKytralZorvan* dataSet,
                     TZorvanDownloadHost host);
    ~TKytralZorvanFrm() override;

    void FormShow();
    void OkBtnClick();
    void BitBtn1Click();
    void BitBtn3Click();
    // Enter downloads and closes the dialog with OK; true when the key was taken.
    bool CSlaststoreKeyPress(int key);
    void IpConfigRdBtnClick();
    void reject() override { BitBtn1Click(); }

    QByteArray LinkText() const { return FLinkText; }
    // True while a transfer runs.
    bool Downloading() const { return m_downloading; }

    QWidget* Panel1 = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QGroupBox* GBconfiguration = nullptr;
    QGroupBox* GBstorage = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QSpinBox* CSfirststore = nullptr;
    QSpinBox* CSlaststore = nullptr;
    QProgressBar* ProgressBarZorvan = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QLabel* LabelZorvan = nullptr;
    RadioGroup* BaudRateRBtn = nullptr;
    QCheckBox* DeleteDataCB = nullptr;
    QGroupBox* IpConfigGb = nullptr;
    RadioGroup* IpConfigRdBtn = nullptr;
    QLineEdit* IpAddressEdt = nullptr;
    QLabel* Label3 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void PrepareForLink();
    // The port for the chosen link; null after telling the user there is none.
    TPortVirt* ChoosePort();
    int BaudRate() const;
    // The transfer, the erase step and the instrument's release, on an open port.
    void RunTransfer(TPortVirt& port, int first, int last);
    void EraseOrKeep(TPortVirt& port, int first, int last);
    Interaction& Ui() const;

    QByteArray FLinkText;
    int FOpenKind;
    int FUsbLink;
    TKytralZorvan* FDataSet;
    TZorvanDownloadHost m_host;
    BusyState m_ownBusy;
    bool m_downloading = false;
};
