#pragma once

#include "download/forms/TStoreDownloadFrm.h"

// The download dialog of the V9 meters and the Tavik T receiver: the command
// that opens it has made the window's link port; the wireless box is reached
// as the access point, as the command's reminder tells the user.
class TKytralV9Frm final : public TStoreDownloadFrm {
    Q_OBJECT

public:
    static constexpr int kLastStoreMaximum = 1022;
    static constexpr int kLastStoreDefault = 818;

    // data must be a TKytralV9.
    TKytralV9Frm(QWidget* owner, const TStoreDownloadLink& link, StoredRecordFamily* data);

protected:
    TPortVirt* DownloadPort() override;
    QString DownloadAddress() const override { return QString(); }
};
