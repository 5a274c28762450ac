/*
 * Sets up the shared store download dialog for the receivers. twentyWindows chooses the record
 * format and the last-store maximum, which is also the starting Last # value, e.g. 1890 with
 * twenty windows and 2500 otherwise.
 */
#include "download/forms/TTavik6Frm.h"

#include "download/LinkPortHolder.h"
#include "download/TTavik6.h"

TTavik6Frm::TTavik6Frm(QWidget* owner, bool twentyWindows, bool usbState, const TStoreDownloadLink& link,
                       StoredRecordFamily* data)
    : TStoreDownloadFrm(owner, link, data,
                        twentyWindows ? StoreFormat::Of<TTavik6_20>() : StoreFormat::Of<TTavik6>(),
                        ReceiverStoreScript(), twentyWindows ? kLastStoreMaximum20 : kLastStoreMaximum,
                        twentyWindows ? kLastStoreMaximum20 : kLastStoreMaximum),
      FTwentyWindows(twentyWindows), FUsbState(usbState)
{
    setWindowTitle(QStringLiteral("Tavik6"));
    resize(398, 296);
}

TPortVirt* TTavik6Frm::DownloadPort()
{
    const TStoreDownloadLink& link = Link();
    // The holder gives a port for the window's link kind at the store link's rate, made when none
    // exists yet. With no holder the result is null, and the base dialog reports "Not supported".
    return link.ports ? link.ports->PortFor(link.portKind, StoreLink::kBaud, link.skyletAddress) : nullptr;
}
