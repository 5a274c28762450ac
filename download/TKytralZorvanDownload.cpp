// The download of the current instrument generation: identification, dump
// version, then the stores record by record (versions 1-3) or as one block
// transfer.
#include "download/TKytralZorvan.h"
#include "download/TPortVirt.h"
#include "platform/Cp1252.h"
#include "platform/Interaction.h"
#include "platform/Progress.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>
#include <utility>

namespace {

constexpr int kHeaderWaitMs = 20000;
constexpr int kRecordWaitMs = 1000;
constexpr int kStartPauseMs = 300;
constexpr int kNumberRetryPauseMs = 200;
constexpr int kRecordRetryPauseMs = 1000;
constexpr int kCheckRetryPauseMs = 500;
constexpr int kLinkCommandWaitMs = 2000;
constexpr uint8_t kLinkStartCommand = 38;
constexpr int kLinkGreetingBytes = 4;
constexpr int kCommentNameLength = 40;
constexpr int32_t kEndOfStores = -1;
constexpr uint8_t kSendAgain = 0x0F;
constexpr uint8_t kAccepted = 0x55;

// What the instrument's dump version and record size ask for.
enum class Transfer { Refused, Blocks, Records };

Transfer TransferOf(uint32_t version, uint32_t size)
{
    if (version == TKytralZorvan::kBlockDumpVersionVmn || version == TKytralZorvan::kBlockDumpVersionIab)
        return Transfer::Blocks;
    if ((version == 1 && size == kZorvanValuesV1) || ((version == 2 || version == 3) && size == kZorvanValuesV23))
        return Transfer::Records;
    return Transfer::Refused;
}

// The bar the routine is given, remembering where it stands: an error
// reports that position.
class TrackedBar final : public ProgressReporter {
public:
    explicit TrackedBar(ProgressReporter* bar) : m_bar(bar) {}
    void SetRange(int minimum, int maximum) override
    {
        if (m_bar)
            m_bar->SetRange(minimum, maximum);
    }
    void SetPosition(int position) override
    {
        m_position = position;
        if (m_bar)
            m_bar->SetPosition(position);
    }
    bool CancelRequested() const override { return m_bar && m_bar->CancelRequested(); }
    int Position() const { return m_position; }

private:
    ProgressReporter* m_bar;
    int m_position = 0;
};

}  // namespace

QString ZorvanDownloadText::Connected(const QString& systemName, const QString& where)
{
    return QStringLiteral("Connected to %1 at %2").arg(systemName, where);
}

// One run of the download over an open port.
class TKytralZorvan::Transfer {
public:
    Transfer(TKytralZorvan& data, TPortVirt& port, ProgressReporter* bar, const ZorvanDownloadStatus& status)
        : m_data(data), m_port(port), m_bar(bar), m_status(status)
    {
    }

    ZorvanDownloadResult Run(int first, int last, const QByteArray& selection, const QByteArray& linkText);

private:
    ZorvanDownloadResult Exchange(int first, int last, const QByteArray& selection, const QByteArray& linkText);

    void Say(const QString& text) const
    {
        if (m_status.text)
            m_status.text(text);
    }
    void Identify(const QByteArray& linkText);
    // A little-endian word within timeoutMs; false when it did not come whole.
    bool ReadWord(uint32_t& value, int timeoutMs);
    bool ReadExactly(void* buffer, int count, int timeoutMs);
    void SendWord(int32_t value);
    void SendSelection(const QByteArray& selection);
    uint32_t ReceiveBlocks(uint32_t version);
    void ReceiveRecords(int first, int last, uint32_t version);
    // Reads one record frame after its number; false when a read came short
    // (the port has then paused and purged, and the record is asked again).
    bool ReadRecord(uint32_t version, uint32_t& dateWord, uint32_t& check);

    TKytralZorvan& m_data;
    TPortVirt& m_port;
    TrackedBar m_bar;
    const ZorvanDownloadStatus& m_status;
    bool m_blocksStarted = false;
};

ZorvanDownloadResult TKytralZorvan::Download(TPortVirt& port, int first, int last, const QByteArray& selection,
                                             ProgressReporter* bar, const ZorvanDownloadStatus& status,
                                             const QByteArray& linkText)
{
    return Transfer(*this, port, bar, status).Run(first, last, selection, linkText);
}

// The image is rebuilt however the transfer ends, so it always holds the
// rows the data set shows.
ZorvanDownloadResult TKytralZorvan::Transfer::Run(int first, int last, const QByteArray& selection,
                                                  const QByteArray& linkText)
{
    ZorvanDownloadResult result;
    m_data.ClearRecords();
    m_data.m_limitWarned = false;
    Say(ZorvanDownloadText::Synchronization);
    m_data.FStream.Rewind();
    try {
        result = Exchange(first, last, selection, linkText);
    } catch (const std::exception&) {
        // A block transfer cut short still holds its complete blocks.
        if (m_blocksStarted)
            m_data.DecodeRecords(QByteArrayView(m_port.FReceiveStream.Bytes()));
        m_data.UserInteraction().ShowMessage(ZorvanDownloadText::ErrorOnData + QString::number(m_bar.Position()));
        result = {};
    }
    m_data.SaveToStream(2, false, 0, 0);
    return result;
}

ZorvanDownloadResult TKytralZorvan::Transfer::Exchange(int first, int last, const QByteArray& selection,
                                                       const QByteArray& linkText)
{
    using End = ZorvanDownloadResult::End;
    const auto endWith = [this](const QString& message, End end) {
        m_data.UserInteraction().ShowMessage(message);
        return ZorvanDownloadResult{end, 0};
    };
    Identify(linkText);
    uint32_t version = 0;
    uint32_t size = 0;
    if (!ReadWord(version, kHeaderWaitMs))
        return endWith(ZorvanDownloadText::VersionTimeout, End::TimedOut);
    if (!ReadWord(size, kHeaderWaitMs))
        return endWith(ZorvanDownloadText::SizeTimeout, End::TimedOut);
    const ::Transfer kind = TransferOf(version, size);
    if (kind == ::Transfer::Refused)
        return endWith(ZorvanDownloadText::BadVersion, End::Refused);
    SendWord(first);
    SendWord(last);
    if (kind == ::Transfer::Blocks) {
        m_blocksStarted = true;
        return {End::Complete, ReceiveBlocks(version)};
    }
    SendSelection(selection);
    ReceiveRecords(first, last, version);
    return {End::Complete, 0};
}

void TKytralZorvan::Transfer::Identify(const QByteArray& linkText)
{
    QString systemName = ZorvanDownloadText::UnknownSystem;
    QString where(kCommentNameLength, QLatin1Char(' '));
    m_port.Connect(systemName, where);
    if (!linkText.isEmpty()) {
        uint8_t greeting[kLinkGreetingBytes];
        m_port.ReadBuffer(greeting, kLinkGreetingBytes);
        if (!m_port.WaitPrompt())
            throw AppError(ZorvanDownloadText::PromptError);
        m_port.SetCmd(kLinkStartCommand, kLinkCommandWaitMs);
    }
    Say(ZorvanDownloadText::Connected(systemName, where));
    Cp1252::SetField(m_data.FComment, sizeof m_data.FComment, Cp1252::Encode(systemName.left(kCommentNameLength)));
}

bool TKytralZorvan::Transfer::ReadWord(uint32_t& value, int timeoutMs)
{
    uint8_t bytes[4];
    if (m_port.ReadBlockTimeout(bytes, 4, timeoutMs) != 4)
        return false;
    value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return true;
}

// Each stretch of timeoutMs must bring at least one byte, as when every byte
// is waited for on its own; the bytes are taken as they come, not one by one.
bool TKytralZorvan::Transfer::ReadExactly(void* buffer, int count, int timeoutMs)
{
    auto* bytes = static_cast<uint8_t*>(buffer);
    for (int read = 0; read < count;) {
        const int taken = m_port.ReadBlockTimeout(bytes + read, count - read, timeoutMs);
        if (taken <= 0)
            return false;
        read += taken;
    }
    return true;
}

void TKytralZorvan::Transfer::SendWord(int32_t value)
{
    const auto bits = uint32_t(value);
    for (int shift = 0; shift < 32; shift += 8)
        m_port.PutChar(uint8_t(bits >> shift));
}

void TKytralZorvan::Transfer::SendSelection(const QByteArray& selection)
{
    // A text and its zero byte, never more than the instrument's field.
    QByteArray bytes = selection == "*" ? QByteArray() : selection;
    bytes.append('\0');
    for (const char b : bytes.left(kMaxSelectionBytes))
        m_port.PutChar(uint8_t(b));
}

uint32_t TKytralZorvan::Transfer::ReceiveBlocks(uint32_t version)
{
    m_port.LoadXbtC(&m_bar, m_status.shown);
    m_data.FTextStream.Clear();
    m_data.FTextStream.Write(m_port.FReceiveStream.Data(), m_port.FReceiveStream.Size());
    m_data.DecodeRecords(QByteArrayView(m_port.FReceiveStream.Bytes()));
    // Only now is there a whole dump for the data file to carry.
    return version;
}

bool TKytralZorvan::Transfer::ReadRecord(uint32_t version, uint32_t& dateWord, uint32_t& check)
{
    dateWord = 0;
    const bool shortLayout = version == 1;
    void* record = shortLayout ? static_cast<void*>(&m_data.FRecordV1) : static_cast<void*>(&m_data.FRecordV23);
    const int recordSize = int(ZorvanRecordSize(shortLayout ? ZorvanLayout::V1 : ZorvanLayout::V23));
    const bool recordCame = (version != 3 || ReadExactly(&dateWord, 4, kRecordWaitMs)) &&
                            ReadExactly(record, recordSize, kRecordWaitMs);
    if (!recordCame) {
        m_port.Pause(kRecordRetryPauseMs);
        m_port.PurgeReceive();
        return false;
    }
    if (!ReadWord(check, kRecordWaitMs)) {
        m_port.Pause(kCheckRetryPauseMs);
        m_port.PurgeReceive();
        return false;
    }
    return true;
}

void TKytralZorvan::Transfer::ReceiveRecords(int first, int last, uint32_t version)
{
    m_bar.SetRange(0, last - first + 1);
    m_bar.SetPosition(0);
    uint8_t control = kSendAgain;
    // The store and check word of the last refused reception: the same wrong
    // check sent twice for one store is taken as the instrument's own.
    std::optional<std::pair<int32_t, uint32_t>> refused;
    m_port.Pause(kStartPauseMs);
    for (;;) {
        m_port.PutChar(control);
        control = kSendAgain;
        int32_t number = 0;
        if (!ReadExactly(&number, 4, kRecordWaitMs)) {
            m_port.Pause(kNumberRetryPauseMs);
            m_port.PurgeReceive();
            continue;
        }
        if (number == kEndOfStores || number > last || m_data.RecordCount() >= kMaxRecords)
            return;
        // The bar's place of the store; a number from the wire stays on the bar.
        const int position = int(std::clamp<qint64>(qint64(number) - first, 0, qint64(last) - first + 1));
        uint32_t dateWord = 0;
        uint32_t check = 0;
        if (!ReadRecord(version, dateWord, check))
            continue;
        const bool shortLayout = version == 1;
        const auto* values = reinterpret_cast<const unsigned char*>(
                                 shortLayout ? static_cast<const void*>(&m_data.FRecordV1)
                                             : static_cast<const void*>(&m_data.FRecordV23)) +
                             kZorvanNameSize;
        const uint32_t sum = ZorvanCheckWord(values, shortLayout ? kZorvanValuesV1 : kZorvanValuesV23);
        const bool emptySlot = IsEmptyZorvanSlot(shortLayout ? m_data.FRecordV1.Head.Name : m_data.FRecordV23.Head.Name);
        const auto reception = std::make_pair(number, check);
        if (sum == check || refused == reception) {
            refused.reset();
            m_bar.SetPosition(position);
            control = kAccepted;
            if (!emptySlot) {
                if (shortLayout)
                    m_data.StoreRecordV1();
                else
                    m_data.StoreRecordV23(int(version), dateWord);
            }
            continue;
        }
        refused = reception;
        if (emptySlot) {
            control = kAccepted;
            m_bar.SetPosition(position);
        }
    }
}
