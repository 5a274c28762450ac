#pragma once

#include "download/forms/TStoreDownloadFrm.h"

// The download dialog of the ten- and twenty-window receivers ("Tavik6"): it
// takes the window's link port, made for the chosen link when there is none
// yet, and opens it with the wireless box's address as the user set it.
class TTavik6Frm final : public TStoreDownloadFrm {
    Q_OBJECT

public:
    static constexpr int kLastStoreMaximum = 2500;
    static constexpr int kLastStoreMaximum20 = 1890;

    // data must be a TTavik6, or a TTavik6_20 when twentyWindows is set.
    TTavik6Frm(QWidget* owner, bool twentyWindows, bool usbState, const TStoreDownloadLink& link,
               StoredRecordFamily* data);

    const bool FTwentyWindows;
    const bool FUsbState;

protected:
    TPortVirt* DownloadPort() override;
    QString DownloadAddress() const override { return Link().skyletAddress; }
};
