#pragma once

#include "download/StoreDownload.h"
#include "download/forms/BusyScopePump.h"
#include "platform/Busy.h"
#include "platform/forms/BusyScope.h"

#include <QDialog>
#include <QString>
#include <array>
#include <optional>

class BusyScopePump;
class LinkPortHolder;
class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

// What the command that opens a store download dialog hands it.
struct TStoreDownloadLink {
    // The window's boxes; none shows nothing.
    Interaction* ui = nullptr;
    // The window's one link port.
    LinkPortHolder* ports = nullptr;
    // The window's link kind (PortKindUsb or PortKindSkylet).
    int portKind = 0;
    // The wireless box's address as the user set it; empty: the box as access point.
    QString skyletAddress;
    // The window's busy state; the dialog keeps its own when there is none.
    BusyState* busy = nullptr;
    // The pump the window's ports call while they wait, when it has one: the
    // running download's busy scope is attached to it.
    BusyScopePump* pump = nullptr;
};

// The dialog of a store-by-store download: the electrode arrays and the range
// of stores to keep, "Download", "Cancel" and "Help". Download (or Enter in
// "Last #:") runs the whole download and closes the dialog with OK; while it
// runs the window is busy and only "Cancel" reaches it, which closes the port
// (the download then ends with its failure box) and the dialog.
class TStoreDownloadFrm : public QDialog, private StoreProgressView {
    Q_OBJECT

public:
    static constexpr int kFirstStoreMaximum = 1022;

    void OkBtnClick();
    void BitBtn1Click();
    void BitBtn3Click();
    // Escape or the title bar's close: while the download runs, as Cancel.
    void reject() override;

    // How the last download ended (reached 1 and not complete before any).
    const StoreLoopResult& Result() const { return m_result; }
    bool Downloading() const { return m_downloading; }

    QWidget* Panel1 = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QGroupBox* GBconfiguration = nullptr;
    QGroupBox* GBarray = nullptr;
    QCheckBox* arrayboxdd = nullptr;
    QCheckBox* arrayboxpd = nullptr;
    QCheckBox* arrayboxpp = nullptr;
    QCheckBox* arrayboxgr = nullptr;
    QCheckBox* arrayboxsv = nullptr;
    QCheckBox* arrayboxsp = nullptr;
    QCheckBox* arrayboxwv = nullptr;
    QCheckBox* arrayboxwp = nullptr;
    QCheckBox* arrayboxhs = nullptr;
    QCheckBox* arrayboxo = nullptr;
    QGroupBox* GBstorage = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QSpinBox* CSfirststore = nullptr;
    QSpinBox* CSlaststore = nullptr;
    QProgressBar* ProgressBarV9 = nullptr;
    QPushButton* BitBtn3 = nullptr;

    int FArrayMask = 0;
    int FLinkKind = 0;
    StoredRecordFamily* FData = nullptr;

protected:
    TStoreDownloadFrm(QWidget* owner, const TStoreDownloadLink& link, StoredRecordFamily* data,
                      const StoreFormat& format, const StoreDownloadScript& script, int lastMaximum, int lastValue);

    // The port of this download; null when no link is chosen.
    virtual TPortVirt* DownloadPort() = 0;
    // The address the port is opened with.
    virtual QString DownloadAddress() const = 0;

    const TStoreDownloadLink& Link() const { return m_link; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The array boxes by array code.
    std::array<QCheckBox*, StoreLink::kArrayBoxes> ArrayBoxes() const;
    void BuildControls(int lastMaximum, int lastValue);
    // Download and Enter in "Last #:": the download, then the dialog closes with OK.
    void DownloadAndClose();
    void ClosePort();
    ProgressReporter* BeginStores() override;
    void EndStores() override;

    TStoreDownloadLink m_link;
    StoreFormat m_format;
    StoreDownloadScript m_script;
    BusyState m_ownBusy;
    std::optional<BusyScope> m_scope;
    std::optional<PumpAttachment> m_pumped;
    StoreLoopResult m_result;
    bool m_downloading = false;
    bool m_cancelled = false;
};
