#pragma once

#include "download/StoredRecordFamily.h"
#include "download/TPortVirt.h"

#include <QString>
#include <cstdint>

// The store-by-store exchange of the receivers and the V9 meters: the host
// sends one byte for the next store and the instrument answers with that
// store's frame; stores carry no numbers, so the count of requests is the only
// thing that tells which store a frame is.
namespace StoreLink {
inline constexpr uint8_t kNextStore = 7;
inline constexpr uint8_t kEnd = 4;
inline constexpr int kTries = 4;
inline constexpr int kAnswerWaitMs = 5000;
inline constexpr int kBaud = 9600;
inline constexpr int kArrayBoxes = 10;
}  // namespace StoreLink

// How one family's stores come over the link and become its stored records.
struct StoreFormat {
    int frameSize = 0;
    int recordSize = 0;
    bool (*accept)(const uint8_t* frame, int arrayMask) = nullptr;
    // Turns the frame at the start of a recordSize buffer into the stored record.
    void (*convert)(uint8_t* record) = nullptr;

    template <typename Family>
    static StoreFormat Of()
    {
        return {Family::kFrameSize, Family::kRecordSize, &Family::AcceptFrame, &Family::ConvertFrame};
    }
};

// Which stores the user asked for: every store up to last is requested, and
// those from first on whose array code has its bit in the mask are kept.
struct StoreRequest {
    int first = 1;
    int last = 1;
    int arrayMask = 0;
};

// The mask of the array boxes: bit j for the box of array code j.
int ArrayMaskOf(const bool (&checked)[StoreLink::kArrayBoxes]);

enum class StoreLoopEnd {
    Complete,
    NoAnswer,      // no byte of a store came in any of the tries
    PartialFrame,  // a store came cut short
    LinkClosed,    // the port closed (Cancel, a lost link) or failed
    Cancelled,     // the user asked the running download to stop
};

struct StoreLoopResult {
    // The store the loop ended at; last + 1 when every store came.
    int reached = 1;
    int kept = 0;
    StoreLoopEnd end = StoreLoopEnd::LinkClosed;
    bool Complete() const { return end == StoreLoopEnd::Complete; }
};

// Asks for the stores one at a time and appends each kept one, converted, to
// the data set's file image. A store that sent nothing is asked for again;
// one that came only in part is not, since asking again would fetch the next
// store in its place: the loop ends there, keeping what came before. The bar
// runs from 1 to last + 1; a cancel it reports ends the loop like a closed
// port. Never raises for a port failure.
StoreLoopResult DownloadStores(TPortVirt& port, StoredRecordFamily& data, const StoreFormat& format,
                               const StoreRequest& request, ProgressReporter* bar);

// What a dialog's download says and does around the stores.
struct StoreDownloadScript {
    // The caption of the operator box: "On TAVIK 6", "On KYTRAL".
    QString operatorCaption;
    // Shown (error icon) when the port does not open or not every store came.
    QString failureText;
    // The V9 meters flush both directions once before the first request.
    bool purgeBeforeStores = false;
};

// The receivers' download ("Port error") and the V9 meters' ("Read error").
StoreDownloadScript ReceiverStoreScript();
StoreDownloadScript KytralV9StoreScript();

inline const QString kPortInUseText =
    QStringLiteral("Another software is using the communication port, close it and try again");
inline const QString kStoreOperatorText =
    QStringLiteral("<Serial function (9600 Bds): Dump Hexa> then <Handshake : Block> ");

// Where the dialog shows the loop's progress: begun after the operator box,
// ended before the failure box.
class StoreProgressView {
public:
    virtual ~StoreProgressView() = default;
    virtual ProgressReporter* BeginStores() = 0;
    virtual void EndStores() = 0;
};

// A whole download: the port opened at 9600 baud for linkKind with address,
// the operator box, the stores, the end byte and the port closed; the
// failure box when the port did not open or the loop ended early. The result
// has reached 1 when the port did not open.
StoreLoopResult RunStoreDownload(TPortVirt& port, Interaction& ui, int linkKind, const QString& address,
                                 const StoreDownloadScript& script, StoredRecordFamily& data,
                                 const StoreFormat& format, const StoreRequest& request, StoreProgressView* view);
