/*
 * Runs the store-by-store download over a serial port. RunStoreDownload opens the port, shows the
 * operator box, optionally flushes the port and hands it to DownloadStores. DownloadStores sends
 * one request per store through ReadStore and appends each kept, converted frame to the data set's
 * image. Afterwards the end byte is sent and the port closed, whatever the loop's outcome, and the
 * failure box follows any ending other than Complete.
 */
#include "download/StoreDownload.h"

#include "download/DownloadCommands.h"

#include <vector>

namespace {

// One store: asked for until some of it comes, at most StoreLink::kTries times.
StoreLoopEnd ReadStore(TPortVirt& port, int frameSize, uint8_t* frame)
{
    // Each try clears pending input before the request byte, so leftover bytes are not read as
    // part of this store's frame.
    for (int attempt = 0; attempt < StoreLink::kTries; ++attempt) {
        port.PurgeReceive();
        port.PutByte(StoreLink::kNextStore);
        const int read = port.ReadBlockTimeout(frame, frameSize, StoreLink::kAnswerWaitMs);
        // A full frame ends the tries at once. A negative count or a closed port means the link is
        // gone. A positive count short of frameSize is a cut frame and is not asked for again.
        // Only a read of zero bytes goes round for another try.
        if (read == frameSize)
            return StoreLoopEnd::Complete;
        if (read < 0 || !port.IsOpen())
            return StoreLoopEnd::LinkClosed;
        if (read > 0)
            return StoreLoopEnd::PartialFrame;
    }
    // Reached only after kTries reads that each returned zero bytes.
    return StoreLoopEnd::NoAnswer;
}

}  // namespace

// Example: boxes 0 and 3 checked give 1 | 8 = 9.
int ArrayMaskOf(const bool (&checked)[StoreLink::kArrayBoxes])
{
    int mask = 0;
    for (int code = 0; code < StoreLink::kArrayBoxes; ++code) {
        if (checked[code])
            mask |= 1 << code;
    }
    return mask;
}

StoreDownloadScript ReceiverStoreScript()
{
    // The receivers' download does not flush the port before the first store.
    return {QStringLiteral("On TAVIK 6"), DownloadText::PortError, false};
}

StoreDownloadScript KytralV9StoreScript()
{
    return {DownloadText::OnKytral, QStringLiteral("Read error"), true};
}

StoreLoopResult DownloadStores(TPortVirt& port, StoredRecordFamily& data, const StoreFormat& format,
                               const StoreRequest& request, ProgressReporter* bar)
{
    // Returned as it is when the format is rejected: reached 1, kept 0, end LinkClosed.
    StoreLoopResult result;
    // A record of another size would be appended from past the buffer.
    if (format.frameSize <= 0 || format.recordSize < format.frameSize ||
        data.StoredRecordSize() != format.recordSize)
        return result;

    // The buffer is recordSize long so convert can grow the frame in place into the full stored
    // record. The frame fills only its first frameSize bytes.
    std::vector<uint8_t> record(std::size_t(format.recordSize));
    if (bar) {
        bar->SetRange(1, request.last + 1);
        bar->SetPosition(1);
    }
    int store = 1;
    // Starts as Complete, so a request whose last is below 1 asks for nothing and succeeds with
    // reached 1.
    result.end = StoreLoopEnd::Complete;
    try {
        // Stores before first are still requested and only not kept, since the count of requests
        // is what tells which store a frame is.
        for (; store <= request.last; ++store) {
            if (bar && bar->CancelRequested()) {
                result.end = StoreLoopEnd::Cancelled;
                break;
            }
            result.end = ReadStore(port, format.frameSize, record.data());
            if (result.end != StoreLoopEnd::Complete)
                break;
            // accept sees the raw frame before convert changes it.
            if (store >= request.first && format.accept(record.data(), request.arrayMask)) {
                format.convert(record.data());
                data.AppendStoredRecord(record.data());
                ++result.kept;
            }
            if (bar)
                bar->SetPosition(store);
        }
    } catch (const PortError&) {
        // Records appended before the failure stay in the image.
        result.end = StoreLoopEnd::LinkClosed;
    }
    // After a full run, store is last + 1. After a break, it is the store that ended the loop.
    result.reached = store;
    return result;
}

StoreLoopResult RunStoreDownload(TPortVirt& port, Interaction& ui, int linkKind, const QString& address,
                                 const StoreDownloadScript& script, StoredRecordFamily& data,
                                 const StoreFormat& format, const StoreRequest& request, StoreProgressView* view)
{
    StoreLoopResult result;
    // Any return other than the requested kind is reported as the port being in use.
    if (port.Open(linkKind, StoreLink::kBaud, address, false, QString(), 0) != linkKind) {
        ui.ShowMessage(kPortInUseText);
        ui.Error(script.failureText, ProgramTitle());
        return result;
    }
    ui.Message({kStoreOperatorText, script.operatorCaption, MessageIcon::Information, MessageButtons::Ok, 0});

    ProgressReporter* bar = view ? view->BeginStores() : nullptr;
    try {
        // A flush failure is ignored and the download is still tried.
        if (script.purgeBeforeStores) {
            port.PurgeTransmit();
            port.PurgeReceive();
        }
    } catch (const PortError&) {
    }
    result = DownloadStores(port, data, format, request, bar);
    try {
        // Tried even after a failed or cancelled loop. An error here leaves the result unchanged.
        port.PutByte(StoreLink::kEnd);
        port.Close();
    } catch (const PortError&) {
    }
    if (view)
        view->EndStores();
    if (!result.Complete())
        ui.Error(script.failureText, ProgramTitle());
    return result;
}
