/*
 * Builds the store download dialog and runs it. OK (or Enter in "Last #:") reads the range and the
 * array boxes into a mask, asks the subclass for the port and address, and runs RunStoreDownload
 * with the dialog as its progress view. That call brackets the stores with BeginStores and
 * EndStores, which set up and tear down the busy scope and its pump attachment. m_downloading
 * guards against a second run while one is in progress. Cancel sets m_cancelled, closes the port
 * and rejects, so DownloadAndClose does not accept when the download returns.
 */
#include "download/forms/TStoreDownloadFrm.h"

#include "download/DownloadCommands.h"
#include "download/LinkPortHolder.h"
#include "download/forms/BusyScopePump.h"
#include "platform/Help.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QCheckBox* ArrayBox(const QString& caption, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setChecked(true);
    return box;
}

QSpinBox* StoreSpin(int maximum, int value, QWidget* parent)
{
    auto* spin = new QSpinBox(parent);
    spin->setRange(1, maximum);
    spin->setValue(value);
    return spin;
}

}  // namespace

TStoreDownloadFrm::TStoreDownloadFrm(QWidget* owner, const TStoreDownloadLink& link, StoredRecordFamily* data,
                                     const StoreFormat& format, const StoreDownloadScript& script, int lastMaximum,
                                     int lastValue)
    : QDialog(owner), FLinkKind(link.portKind), FData(data), m_link(link), m_format(format), m_script(script)
{
    BuildControls(lastMaximum, lastValue);
    connect(OkBtn, &QPushButton::clicked, this, &TStoreDownloadFrm::DownloadAndClose);
    connect(BitBtn1, &QPushButton::clicked, this, &TStoreDownloadFrm::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TStoreDownloadFrm::BitBtn3Click);
    CSlaststore->installEventFilter(this);
    // A spin box's key presses reach its inner line edit, so the filter is installed there too.
    // This lets Enter in "Last #:" start the download from either widget.
    CSlaststore->findChild<QLineEdit*>()->installEventFilter(this);
}

void TStoreDownloadFrm::BuildControls(int lastMaximum, int lastValue)
{
    Panel1 = new QWidget(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Panel1);

    GBconfiguration = new QGroupBox(QStringLiteral(" Configuration "), Panel1);
    GBarray = new QGroupBox(QStringLiteral(" Electrode array "), GBconfiguration);
    GBarray->setToolTip(QStringLiteral("Select all types of electrode arrays you want to store"));
    arrayboxdd = ArrayBox(QStringLiteral("Dipole Dipole"), GBarray);
    arrayboxpd = ArrayBox(QStringLiteral("Pole Dipole"), GBarray);
    arrayboxpp = ArrayBox(QStringLiteral("Pole Pole"), GBarray);
    arrayboxgr = ArrayBox(QStringLiteral("Grad. RCTGL"), GBarray);
    arrayboxsv = ArrayBox(QStringLiteral("Schlum. VES"), GBarray);
    arrayboxsp = ArrayBox(QStringLiteral("Schlum. PRF"), GBarray);
    arrayboxwv = ArrayBox(QStringLiteral("Wenner VES"), GBarray);
    arrayboxwp = ArrayBox(QStringLiteral("Wenner PRF"), GBarray);
    arrayboxhs = ArrayBox(QStringLiteral("Hole surf."), GBarray);
    arrayboxo = ArrayBox(QStringLiteral("Other"), GBarray);
    auto* arrays = new QGridLayout(GBarray);
    const auto boxes = ArrayBoxes();
    for (int code = 0; code < StoreLink::kArrayBoxes; ++code)
        arrays->addWidget(boxes[code], code % 5, code / 5);

    GBstorage = new QGroupBox(QStringLiteral(" Storage "), GBconfiguration);
    Label1 = new QLabel(QStringLiteral("First #:"), GBstorage);
    Label2 = new QLabel(QStringLiteral("Last #:"), GBstorage);
    // First # runs from 1 to kFirstStoreMaximum. Last # gets the subclass's maximum and starting
    // value.
    CSfirststore = StoreSpin(kFirstStoreMaximum, 1, GBstorage);
    CSlaststore = StoreSpin(lastMaximum, lastValue, GBstorage);
    auto* storage = new QGridLayout(GBstorage);
    storage->addWidget(Label1, 0, 0);
    storage->addWidget(CSfirststore, 0, 1);
    storage->addWidget(Label2, 1, 0);
    storage->addWidget(CSlaststore, 1, 1);

    auto* configuration = new QVBoxLayout(GBconfiguration);
    configuration->addWidget(GBarray);
    configuration->addWidget(GBstorage);

    OkBtn = new QPushButton(QStringLiteral("Download"), Panel1);
    BitBtn1 = new QPushButton(QStringLiteral("Cancel"), Panel1);
    BitBtn3 = new QPushButton(QStringLiteral("Help"), Panel1);
    // Enter belongs to "Last #:"; elsewhere it must not start a download.
    for (QPushButton* button : {OkBtn, BitBtn1, BitBtn3}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OkBtn);
    buttons->addWidget(BitBtn1);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn3);

    ProgressBarV9 = new QProgressBar(Panel1);
    ProgressBarV9->setRange(1, 2);
    ProgressBarV9->setValue(1);
    ProgressBarV9->setTextVisible(false);
    // Hidden but still taking its place, so the dialog does not jump when it shows.
    QSizePolicy keepPlace = ProgressBarV9->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    ProgressBarV9->setSizePolicy(keepPlace);
    ProgressBarV9->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(GBconfiguration, 1);
    top->addLayout(buttons);
    auto* panel = new QVBoxLayout(Panel1);
    panel->addLayout(top);
    panel->addWidget(ProgressBarV9);
}

std::array<QCheckBox*, StoreLink::kArrayBoxes> TStoreDownloadFrm::ArrayBoxes() const
{
    // The position of each box here is its array code, which sets both its place in the grid and
    // its bit in ArrayMaskOf.
    return {arrayboxdd, arrayboxpd, arrayboxpp, arrayboxgr, arrayboxsv,
            arrayboxsp, arrayboxwv, arrayboxwp, arrayboxhs, arrayboxo};
}

void TStoreDownloadFrm::OkBtnClick()
{
    if (m_downloading)
        return;
    // A last store below the first is raised to it: first 10 and last 4 becomes the range 10 to
    // 10.
    if (CSlaststore->value() < CSfirststore->value())
        CSlaststore->setValue(CSfirststore->value());
    // Locks the arrays and the stores so the request built below matches what the user sees.
    GBconfiguration->setEnabled(false);
    bool checked[StoreLink::kArrayBoxes] = {};
    const auto boxes = ArrayBoxes();
    for (int code = 0; code < StoreLink::kArrayBoxes; ++code)
        checked[code] = boxes[code]->isChecked();
    FArrayMask = ArrayMaskOf(checked);

    // Without the window's boxes, messages go to the silent interaction and nothing is shown.
    Interaction& ui = m_link.ui ? *m_link.ui : SilentInteraction::Instance();
    // Without a data set no port is asked for. Both cases end with "Not supported" while
    // m_downloading is still false.
    TPortVirt* port = FData ? DownloadPort() : nullptr;
    if (!port) {
        ui.ShowMessage(DownloadText::NotSupported);
        return;
    }
    // While the flag is set, further OK presses and Enter are ignored and reject acts as Cancel.
    // The dialog passes itself as the progress view, so RunStoreDownload calls BeginStores and
    // EndStores.
    m_downloading = true;
    const StoreRequest request{CSfirststore->value(), CSlaststore->value(), FArrayMask};
    m_result = RunStoreDownload(*port, ui, FLinkKind, DownloadAddress(), m_script, *FData, m_format, request, this);
    m_downloading = false;
}

void TStoreDownloadFrm::DownloadAndClose()
{
    if (m_downloading)
        return;
    OkBtnClick();
    // m_cancelled is set by Cancel during the download, which has already rejected the dialog.
    // Otherwise the dialog closes with OK, including after the "Not supported" message.
    if (!m_cancelled)
        accept();
}

void TStoreDownloadFrm::BitBtn1Click()
{
    // The flag must be set before the port closes, because closing ends the running download and
    // DownloadAndClose then checks it. The base reject is called directly so the override does not
    // send it back here.
    m_cancelled = true;
    ClosePort();
    QDialog::reject();
}

void TStoreDownloadFrm::reject()
{
    // When idle, Escape only closes the dialog and leaves the port open.
    if (m_downloading) {
        BitBtn1Click();
        return;
    }
    QDialog::reject();
}

void TStoreDownloadFrm::ClosePort()
{
    // Closes whatever port the holder has at present. With no holder there is nothing to close.
    if (TPortVirt* port = m_link.ports ? m_link.ports->CurrentPort() : nullptr)
        port->Close();
}

void TStoreDownloadFrm::BitBtn3Click()
{
    ShowHelp(HelpTopic::ReceiverDownload);
}

bool TStoreDownloadFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Both the main Return key and the keypad Enter start the download. The event is taken so
        // the spin box does not also handle it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            DownloadAndClose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

ProgressReporter* TStoreDownloadFrm::BeginStores()
{
    ProgressBarV9->show();
    // The scope uses the window's busy state when there is one, otherwise the dialog's own. It is
    // given the bar and the Cancel button. The attachment refers to the scope, so it is made after
    // it and released before it in EndStores.
    m_scope.emplace(m_link.busy ? *m_link.busy : m_ownBusy, ProgressBarV9, BitBtn1);
    m_pumped.emplace(m_link.pump, *m_scope);
    return &*m_scope;
}

void TStoreDownloadFrm::EndStores()
{
    m_pumped.reset();
    m_scope.reset();
    ProgressBarV9->hide();
    // Setting the bar back to its minimum makes the next download start with an empty bar.
    ProgressBarV9->setValue(1);
}
