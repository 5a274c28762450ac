// The multi-electrode meter's serial transfer: the host paces the meter with
// 0x11 (send) and 0x13 (stop) around every header and entry, so no more than
// about one entry ever waits in the receive queue.
#include "download/TKytralK4SequoraII.h"

#include "download/TPortIP.h"
#include "platform/AppError.h"
#include "platform/Interaction.h"

#include <exception>

namespace {

constexpr uint8_t kFileMark = 0xA5;
constexpr uint8_t kXon = 0x11;
constexpr uint8_t kXoff = 0x13;
constexpr int kSyncWaitMs = 20000;
constexpr int kSecondMarkWaitMs = 10000;
constexpr int kEntryWaitMs = 20000;
constexpr int kFillerWaitMs = 50;
constexpr int kNextFileWaitMs = 200;
constexpr int kNextMarkWaitMs = 500;
// A wireless link can pause longer than the meter's gap between two files.
constexpr int kWirelessPauseMs = 2000;

// The parts of the data files as the meter sends them.
class LinkEntries final : public TKytralK4SequoraII::EntrySource {
public:
    explicit LinkEntries(TPortVirt& port) : m_port(port) {}

    bool Read(void* entry, int size) override
    {
        if (m_port.RxCount() <= size)
            m_port.PutByte(kXon);
        const int read = m_port.ReadBytesTimeout(static_cast<uint8_t*>(entry), size, kEntryWaitMs);
        m_port.PutByte(kXoff);
        return read == size;
    }
    // Stops at the first byte that does not come: the meter has stopped, and
    // waiting for each of up to 65535 claimed bytes would hold the transfer
    // for most of an hour.
    void SkipFiller(int count) override
    {
        m_port.PutByte(kXon);
        int skipped = 0;
        while (skipped < count && m_port.GetCharTimeout(kFillerWaitMs) >= 0)
            ++skipped;
        m_port.PutByte(kXoff);
    }

private:
    TPortVirt& m_port;
};

// Waits for the 0xA5 0xA5 that starts the transfer, with no limit but the
// port being closed; false then.
bool Synchronise(TPortVirt& port)
{
    for (;;) {
        const int first = port.GetCharTimeout(kSyncWaitMs);
        if (!port.IsOpen())
            return false;
        if (first != kFileMark)
            continue;
        const int second = port.GetCharTimeout(kSecondMarkWaitMs);
        if (!port.IsOpen())
            return false;
        if (second == kFileMark)
            return true;
    }
}

enum class NextFile {
    Found,  // 0xA5 0xA5: another file follows
    End,    // silence: the transfer is over
    Cut,    // a lone 0xA5 and then nothing
    Stray,  // after the silence, bytes that start no file
};

// After a file: the mark of the next one, or the silence that ends the
// transfer. A wireless link is given more time before the silence counts.
NextFile AwaitNextFile(TPortVirt& port, bool wireless)
{
    for (;;) {
        int b = port.GetCharTimeout(kNextFileWaitMs);
        if (b < 0 && wireless && port.IsOpen()) {
            b = port.GetCharTimeout(kWirelessPauseMs);
            if (b >= 0 && b != kFileMark)
                return NextFile::Stray;
        }
        if (b < 0)
            return NextFile::End;
        if (b != kFileMark)
            continue;
        const int second = port.GetCharTimeout(kNextMarkWaitMs);
        if (second < 0)
            return NextFile::Cut;
        if (second == kFileMark)
            return NextFile::Found;
    }
}

}  // namespace

void TKytralK4SequoraII::Download(TPortVirt& port, const QString& sequenceFolder, const TStatusText& status)
{
    const TStatusText say = status ? status : [](const QString&) {};
    Interaction& ui = UserInteraction();
    const MessageRequest ask{K4SequoraText::SerialPrompt, K4SequoraText::SerialPromptCaption,
                             MessageIcon::Information, MessageButtons::OkCancel, 0};
    if (ui.Message(ask) != IdOk) {
        port.Close();
        return;
    }
    say(K4SequoraText::Synchronisation);
    StartTransfer();
    bool converted = false;
    bool incomplete = false;
    try {
        if (!Synchronise(port)) {
            ui.ShowMessage(K4SequoraText::DownloadTimeout);
        } else {
            port.PutByte(kXoff);
            const bool wireless = dynamic_cast<const TPortIP*>(&port) != nullptr;
            LinkEntries source(port);
            for (int counter = 1;;) {
                bool end = false;
                try {
                    const FileRead read = ReadDataFile(source, counter, say);
                    if (read == FileRead::Cut) {
                        ui.ShowMessage(K4SequoraText::DownloadTimeout);
                        break;
                    }
                    incomplete |= read == FileRead::ShortMeasureList;
                    port.PutByte(kXon);
                    ++counter;
                    const NextFile next = AwaitNextFile(port, wireless);
                    port.PutByte(kXoff);
                    end = next != NextFile::Found;
                    incomplete |= next == NextFile::Stray;
                    // A file that came whole is converted even when what
                    // follows it is cut.
                    converted = true;
                    ConvertDataFile(FDataFile, sequenceFolder, counter - 1);
                    if (next == NextFile::Cut)
                        ui.ShowMessage(K4SequoraText::DownloadTimeout);
                } catch (const std::exception& error) {
                    const QString text = QString::fromUtf8(error.what());
                    ui.ShowMessage(text.isEmpty() ? K4SequoraText::DownloadError : text);
                    if (!text.isEmpty() && !port.IsOpen())
                        end = true;
                }
                if (end)
                    break;
            }
        }
    } catch (const std::exception&) {
        // Only the synchronisation is outside the per-file handler.
        ui.ShowMessage(K4SequoraText::DownloadTimeout);
    }
    port.PutByte(kXon);
    if (incomplete)
        ui.Warning(K4SequoraText::MaybeIncomplete, QStringLiteral("WARNING"));
    if (!converted)
        SaveToStream(2, false, 0, 0);
}
