/*
 * Sets up the store download dialog for the V9 meters with TKytralV9's store format, its store
 * script and the store limits, and downloads over the link's current port.
 */
#include "download/forms/TKytralV9Frm.h"

#include "download/LinkPortHolder.h"
#include "download/TKytralV9.h"

TKytralV9Frm::TKytralV9Frm(QWidget* owner, const TStoreDownloadLink& link, StoredRecordFamily* data)
    : TStoreDownloadFrm(owner, link, data, StoreFormat::Of<TKytralV9>(), KytralV9StoreScript(), kLastStoreMaximum,
                        kLastStoreDefault)
{
    setWindowTitle(QStringLiteral("Kytral  / Tavik T"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    resize(394, 294);
}

TPortVirt* TKytralV9Frm::DownloadPort()
{
    // Without a port holder there is no port.
    return Link().ports ? Link().ports->CurrentPort() : nullptr;
}
