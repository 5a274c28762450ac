/*
 * The download dialog of the current-generation instrument: it builds its controls, sets them for
 * the link the host chose (wireless box, USB or serial), and on Download opens a port, runs the
 * data set's transfer, then tells the instrument to erase or keep its memory. Download, and Enter
 * in the last-store box, run OkBtnClick through RunCommand and then close the dialog with IdOk;
 * Cancel closes the port and ends the dialog with IdAbort. The host's optional pointers are
 * null-checked where used, and a null pump is handled by PumpAttachment.
 */
#include "download/forms/TKytralZorvanFrm.h"

#include "download/LinkPortHolder.h"
#include "download/SkyletAddress.h"
#include "download/TKytralZorvan.h"
#include "download/forms/BusyScopePump.h"
#include "download/forms/RadioGroup.h"
#include "platform/Help.h"
#include "platform/Interaction.h"
#include "platform/forms/BusyScope.h"
#include "platform/forms/GuardedCommand.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The defaults BaudRate falls back on when the selected item is not a number, such as the USB
// link's High item or no selection.
constexpr int kUsbDefaultBaud = 273000;
constexpr int kSerialDefaultBaud = 9600;
constexpr int kLinkTextBaud = 19200;
constexpr int kWifiItem = 1;
// The byte sent after a complete transfer: kErase when the delete box is checked, kKeep otherwise;
// kReleaseCommand follows only on a dial link.
constexpr uint8_t kErase = 0x55;
constexpr uint8_t kKeep = 0x81;
constexpr uint8_t kReleaseCommand = 27;
constexpr int kReleaseWaitMs = 2000;

// Closes the port however the transfer ends.
struct PortCloser {
    // Holds a reference, so the port must outlive it; OkBtnClick creates it only after Open
    // succeeded.
    TPortVirt& port;
    ~PortCloser() { port.Close(); }
};

}  // namespace

TKytralZorvanFrm::TKytralZorvanFrm(QWidget* owner, const QByteArray& linkText, int usbLink, int openKind,
                                   TKytralZorvan* dataSet, TZorvanDownloadHost host)
    : QDialog(owner), FLinkText(linkText), FOpenKind(openKind), FUsbLink(usbLink), FDataSet(dataSet),
      m_host(host)
{
    // The order matters: PrepareForLink hides, retitles and extends controls that BuildControls
    // created.
    BuildControls();
    PrepareForLink();
}

TKytralZorvanFrm::~TKytralZorvanFrm() = default;

Interaction& TKytralZorvanFrm::Ui() const
{
    // Gives a usable interaction even when the host supplies none, so messages can always be
    // shown.
    return m_host.ui ? *m_host.ui : SilentInteraction::Instance();
}

void TKytralZorvanFrm::BuildControls()
{
    setWindowTitle(ZorvanFrmText::Caption);
    Panel1 = new QWidget(this);

    GBconfiguration = new QGroupBox(QStringLiteral(" Configuration "), Panel1);
    BaudRateRBtn = new RadioGroup(QStringLiteral("Baud rate"),
                                  {QStringLiteral("9600"), QStringLiteral("38400"), QStringLiteral("57600"),
                                   QStringLiteral("115200")},
                                  4, GBconfiguration);
    // Item 3 is 115200.
    BaudRateRBtn->SetItemIndex(3);
    IpConfigGb = new QGroupBox(QStringLiteral("Ip setting"), GBconfiguration);
    IpConfigRdBtn = new RadioGroup(QString(), {QStringLiteral("Kytral Access point"), QStringLiteral("Wifi Access")},
                                   1, IpConfigGb);
    IpConfigRdBtn->SetItemIndex(0);
    IpConfigRdBtn->OnClick([this] { IpConfigRdBtnClick(); });
    Label3 = new QLabel(QStringLiteral("Skylet IP Address"), IpConfigGb);
    IpAddressEdt = new QLineEdit(IpConfigGb);
    // Digits are optional in each of the four fields; blanks fill the rest.
    IpAddressEdt->setInputMask(QStringLiteral("000.000.000.000; "));
    IpAddressEdt->setMaxLength(15);
    IpAddressEdt->setText(ZorvanFrmText::AccessPointAddress);
    auto* ipLayout = new QGridLayout(IpConfigGb);
    ipLayout->addWidget(IpConfigRdBtn, 0, 0, 2, 1);
    ipLayout->addWidget(Label3, 0, 1);
    ipLayout->addWidget(IpAddressEdt, 1, 1);
    DeleteDataCB = new QCheckBox(QStringLiteral("delete data after download"), GBconfiguration);
    // Hidden until FormShow, which shows it only when there is link text.
    DeleteDataCB->hide();
    auto* configuration = new QVBoxLayout(GBconfiguration);
    configuration->addWidget(BaudRateRBtn);
    configuration->addWidget(IpConfigGb);
    configuration->addWidget(DeleteDataCB);

    GBstorage = new QGroupBox(QStringLiteral(" Data to download "), Panel1);
    Label1 = new QLabel(QStringLiteral("First #:"), GBstorage);
    Label2 = new QLabel(QStringLiteral("Last # :"), GBstorage);
    CSfirststore = new QSpinBox(GBstorage);
    CSfirststore->setRange(0, 44826);
    CSlaststore = new QSpinBox(GBstorage);
    CSlaststore->setRange(1, 45000);
    CSlaststore->setValue(44826);
    // The filter turns Enter in this box into a download; see CSlaststoreKeyPress.
    CSlaststore->installEventFilter(this);
    auto* storage = new QGridLayout(GBstorage);
    storage->addWidget(Label1, 0, 0);
    storage->addWidget(CSfirststore, 0, 1);
    storage->addWidget(Label2, 1, 0);
    storage->addWidget(CSlaststore, 1, 1);

    ProgressBarZorvan = new QProgressBar(Panel1);
    ProgressBarZorvan->setRange(0, 20479);
    ProgressBarZorvan->setValue(0);
    ProgressBarZorvan->setTextVisible(false);
    LabelZorvan = new QLabel(Panel1);

    OkBtn = new QPushButton(QStringLiteral("Download"), Panel1);
    OkBtn->setDefault(true);
    BitBtn1 = new QPushButton(QStringLiteral("Cancel"), Panel1);
    BitBtn3 = new QPushButton(QStringLiteral("Help"), Panel1);

    auto* groups = new QHBoxLayout;
    groups->addWidget(GBconfiguration, 3);
    groups->addWidget(GBstorage, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OkBtn);
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    buttons->addWidget(BitBtn3);
    auto* panel = new QVBoxLayout(Panel1);
    panel->addLayout(groups);
    panel->addWidget(ProgressBarZorvan);
    panel->addWidget(LabelZorvan);
    panel->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);

    // Downloading() ignores a second click while a transfer runs, since the pump keeps the window
    // answering events during the port's waits.
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        if (Downloading())
            return;
        RunCommand(Ui(), [this] { OkBtnClick(); });
        done(IdOk);
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

void TKytralZorvanFrm::PrepareForLink()
{
    // For the wireless box the baud choice is hidden; empty link text means the access point,
    // shown with its fixed address and disabled, otherwise the link text becomes the Wifi item's
    // address.
    if (m_host.skyletChecked) {
        BaudRateRBtn->hide();
        IpConfigGb->show();
        const bool accessPoint = FLinkText.isEmpty();
        IpConfigRdBtn->SetItemIndex(accessPoint ? 0 : kWifiItem);
        IpAddressEdt->setEnabled(!accessPoint);
        IpAddressEdt->setText(accessPoint ? ZorvanFrmText::AccessPointAddress : QString::fromLatin1(FLinkText));
        return;
    }
    IpConfigGb->hide();
    BaudRateRBtn->show();
    // FUsbLink 0 is the serial link; any other value is treated as USB.
    if (FUsbLink == 0) {
        BaudRateRBtn->setTitle(QStringLiteral("Baud rate (RS232 Interface)"));
        return;
    }
    // A dial number means nothing on the USB link.
    FLinkText.clear();
    BaudRateRBtn->setTitle(QStringLiteral("Baud rate (USB Interface)"));
    // The Columns check keeps a second call from adding High twice: after the first, the group has
    // five columns.
    if (BaudRateRBtn->Columns() == 4) {
        BaudRateRBtn->AddItem(QStringLiteral("High"));
        BaudRateRBtn->SetColumns(5);
        BaudRateRBtn->SetItemIndex(4);
    }
}

void TKytralZorvanFrm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TKytralZorvanFrm::FormShow()
{
    // The delete box is offered only with link text and starts unchecked on each show.
    DeleteDataCB->setVisible(!FLinkText.isEmpty());
    DeleteDataCB->setChecked(false);
    adjustSize();
}

void TKytralZorvanFrm::IpConfigRdBtnClick()
{
    // Picking an item drops the link text, so BaudRate and the release command after a transfer no
    // longer treat the link as a dial link; Wifi shows the host's last address, or nothing when
    // the host keeps none.
    FLinkText.clear();
    const bool wifi = IpConfigRdBtn->ItemIndex() == kWifiItem;
    IpAddressEdt->setEnabled(wifi);
    IpAddressEdt->setText(wifi ? (m_host.ipAddress ? *m_host.ipAddress : QString())
                               : ZorvanFrmText::AccessPointAddress);
}

bool TKytralZorvanFrm::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the last-store box are intercepted; everything else goes on to QDialog.
    if (watched == CSlaststore && event->type() == QEvent::KeyPress)
        return CSlaststoreKeyPress(static_cast<QKeyEvent*>(event)->key());
    return QDialog::eventFilter(watched, event);
}

bool TKytralZorvanFrm::CSlaststoreKeyPress(int key)
{
    // Other keys are not filtered and reach the spin box.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (!Downloading()) {
        RunCommand(Ui(), [this] { OkBtnClick(); });
        done(IdOk);
    }
    // Enter is consumed even while a transfer runs, so the spin box never gets it.
    return true;
}

void TKytralZorvanFrm::BitBtn1Click()
{
    // Closing the port is what breaks off a transfer waiting on it; RunTransfer then finds the
    // port closed and sends nothing more.
    if (m_host.ports)
        m_host.ports->CloseIfOpen();
    done(IdAbort);
}

void TKytralZorvanFrm::BitBtn3Click()
{
    ShowHelp(HelpTopic::QuintDownload);
}

TPortVirt* TKytralZorvanFrm::ChoosePort()
{
    // USB wins when both boxes are checked; with neither the kind is 0.
    const int linkKind = m_host.usbChecked ? PortKindUsb : m_host.skyletChecked ? PortKindSkylet : 0;
    const QString address = m_host.ipAddress ? *m_host.ipAddress : QString();
    TPortVirt* port = m_host.ports ? m_host.ports->PortFor(linkKind, 0, address) : nullptr;
    if (!port)
        Ui().ShowMessage(ZorvanFrmText::NotSupported);
    return port;
}

int TKytralZorvanFrm::BaudRate() const
{
    // With link text the rate is always kLinkTextBaud, whatever button is selected.
    if (!FLinkText.isEmpty())
        return kLinkTextBaud;
    bool isNumber = false;
    // The High item, or no selection (index -1 gives empty text), fails toInt and falls through to
    // the link's default.
    const int baud = BaudRateRBtn->ItemText(BaudRateRBtn->ItemIndex()).toInt(&isNumber);
    if (isNumber)
        return baud;
    // FUsbLink 1 gives the USB default, any other value the serial one.
    return FUsbLink == 1 ? kUsbDefaultBaud : kSerialDefaultBaud;
}

void TKytralZorvanFrm::OkBtnClick()
{
    if (Downloading())
        return;
    TPortVirt* port = ChoosePort();
    if (!port)
        return;
    const bool wifi = IpConfigRdBtn->ItemIndex() == kWifiItem;
    QString ipAddress;
    if (wifi) {
        // The masked text keeps blanks in its fields; SkyletAddressFromFields gives no value for
        // text it rejects, which stops the download with a message before the port opens.
        const std::optional<QString> fields = SkyletAddressFromFields(IpAddressEdt->displayText());
        if (!fields) {
            Ui().ShowMessage(ZorvanFrmText::BadIpAddress);
            return;
        }
        ipAddress = *fields;
    }
    // For the wireless box the address is the parsed one, empty for the access point item;
    // otherwise the link text is passed as the address.
    const QString address = m_host.skyletChecked ? ipAddress : QString::fromLatin1(FLinkText);
    // Open must return the kind asked for; any other result is reported as a busy port and nothing
    // more is done.
    if (port->Open(FOpenKind, BaudRate(), address, false, QString(), 0) != FOpenKind) {
        Ui().ShowMessage(ZorvanFrmText::PortBusy);
        return;
    }
    // From here every return, a declined prompt included, closes the port.
    PortCloser closer{*port};
    // The host keeps the address only after the port opened with it.
    if (wifi && m_host.ipAddress)
        *m_host.ipAddress = ipAddress;
    LabelZorvan->clear();
    ProgressBarZorvan->setValue(0);
    // A last store below the first is raised to the first, so the range is never reversed: first
    // 12 and last 5 download store 12 alone.
    if (CSlaststore->value() < CSfirststore->value())
        CSlaststore->setValue(CSfirststore->value());
    // Without link text the user must confirm; any answer but OK returns with the port closed.
    if (FLinkText.isEmpty()) {
        const MessageRequest ask{ZorvanFrmText::SelectDownload, ZorvanFrmText::SelectDownloadCaption,
                                 MessageIcon::Information, MessageButtons::OkCancel};
        if (Ui().Message(ask) != IdOk)
            return;
    }
    RunTransfer(*port, CSfirststore->value(), CSlaststore->value());
}

void TKytralZorvanFrm::RunTransfer(TPortVirt& port, int first, int last)
{
    // The window stays busy for the whole dialog, so only this flag tells
    // that a transfer runs.
    const QScopedValueRollback<bool> downloading(m_downloading, true);
    // m_downloading returns to its old value on any exit, an exception from the download included;
    // without a host busy scope the dialog's own m_ownBusy is used.
    BusyScope scope(m_host.busy ? *m_host.busy : m_ownBusy, ProgressBarZorvan, BitBtn1);
    // Attached only while the transfer runs, so the link port's waits pump this scope and the
    // window paints and answers Cancel.
    PumpAttachment attachment(m_host.pump, scope);
    scope.Pump();
    // The data set's text stream starts over for each download.
    FDataSet->FTextStream.Rewind();
    const ZorvanDownloadStatus status{[this](const QString& text) { LabelZorvan->setText(text); },
                                      [this](bool shown) { LabelZorvan->setVisible(shown); }};
    // The two status callbacks let the download set the label's text and show or hide it.
    const ZorvanDownloadResult result = FDataSet->Download(port, first, last, {}, &scope, status, FLinkText);
    // The dump version is handed back even when the transfer did not complete.
    if (m_host.dumpVersion)
        *m_host.dumpVersion = result.dumpVersion;
    // A Cancel closed the port: there is no instrument left to talk to. After
    // a transfer that did not complete, the instrument is in no known state:
    // the port closes rather than wait for a prompt that may never come.
    if (!port.IsOpen() || !result.Complete())
        return;
    EraseOrKeep(port, first, last);
    // Only a dial link gets the release command, waiting up to kReleaseWaitMs.
    if (!FLinkText.isEmpty())
        port.PromptSetCmd(kReleaseCommand, kReleaseWaitMs);
}

// The instrument erases its memory only after a transfer that received it all.
void TKytralZorvanFrm::EraseOrKeep(TPortVirt& port, int first, int last)
{
    // Unchecked, which it always is while hidden since FormShow resets it, the instrument is told
    // to keep its data.
    if (!DeleteDataCB->isChecked()) {
        port.PutChar(kKeep);
        return;
    }
    LabelZorvan->setText(ZorvanFrmText::DeleteData);
    port.PutChar(kErase);
    // The bar now counts the bytes read back, last - first of them: first 10 and last 25 read 15.
    ProgressBarZorvan->setRange(0, last - first);
    ProgressBarZorvan->setValue(0);
    for (int i = 0; i < last - first; ++i) {
        ProgressBarZorvan->setValue(i + 1);
        // Each byte read moves the bar on by one.
        port.GetChar();
    }
}
