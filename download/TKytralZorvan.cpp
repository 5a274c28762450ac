/*
 * Fills the data set with native records from the instrument's record layouts, taken from a single
 * buffer, a block dump or a raw transfer file. Each source copies a record into the receive buffer
 * FRecordV1 or FRecordV23 and calls Store, which skips empty slots and reports a full table.
 * NoteTableFull warns once, until DecodeRecords or LoadRawDump resets its flag. LoadRawDump checks
 * the header words before ReadQntFrames walks the frames, then rebuilds the file image.
 */
#include "download/TKytralZorvan.h"

#include "platform/Interaction.h"
#include "platform/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace {

// A ".qnt" frame: record number, date word, record, check word.
constexpr int32_t kLastFrame = -1;
// Raw transfer files are accepted only with version words 1 to 3.
constexpr uint32_t kFirstQntVersion = 1;
constexpr uint32_t kLastQntVersion = 3;

const unsigned char* ValueBytes(const TZorvanRecordV23& raw)
{
    // Points past the name at the values, the bytes a frame's check word covers.
    return reinterpret_cast<const unsigned char*>(&raw) + kZorvanNameSize;
}

}  // namespace

TKytralZorvan::TKytralZorvan()
{
    FDeviceType = DeviceType::Zorvan;
}

void TKytralZorvan::Clear()
{
    TKytral::Clear();
    // The device type is set again after the base Clear, and the warning flag is reset so a new
    // read can warn.
    FDeviceType = DeviceType::Zorvan;
    FRecordV1 = {};
    FRecordV23 = {};
    m_limitWarned = false;
}

template <typename Raw>
TKytralZorvan::StoreResult TKytralZorvan::Store(const Raw& raw, int kind, uint32_t dateWord)
{
    // An empty slot is tested before a record is appended, so it takes no place in the table; a
    // null from AppendRecord means the table is full.
    if (IsEmptyZorvanSlot(raw.Head.Name))
        return StoreResult::EmptySlot;
    TQuintMesure* record = AppendRecord();
    if (!record)
        return StoreResult::TableFull;
    ConvertZorvanRecord(raw, kind, dateWord, *record);
    return StoreResult::Stored;
}

TKytralZorvan::StoreResult TKytralZorvan::StoreRecordV1(uint32_t dateWord)
{
    return Store(FRecordV1, 1, dateWord);
}

TKytralZorvan::StoreResult TKytralZorvan::StoreRecordV23(int kind, uint32_t dateWord)
{
    return Store(FRecordV23, kind, dateWord);
}

TKytralZorvan::StoreResult TKytralZorvan::StoreRecord(QByteArrayView bytes, int version, uint32_t dateWord)
{
    const auto fill = [&bytes](auto& buffer) {
        // Short input is padded with zeros and long input is cut to the buffer: ten bytes leave
        // the rest of the buffer zero.
        const std::size_t count = std::min(std::size_t(bytes.size()), sizeof buffer);
        std::memcpy(&buffer, bytes.data(), count);
        std::memset(reinterpret_cast<char*>(&buffer) + count, 0, sizeof buffer - count);
    };
    if (version == 1) {
        fill(FRecordV1);
        return StoreRecordV1(dateWord);
    }
    fill(FRecordV23);
    // Version 2 gives kind 2; version 3 and any other version give kind 3.
    return StoreRecordV23(version == 2 ? 2 : 3, dateWord);
}

void TKytralZorvan::NoteTableFull()
{
    if (m_limitWarned)
        return;
    m_limitWarned = true;
    WarnRecordLimit();
}

void TKytralZorvan::DecodeRecords(QByteArrayView dump)
{
    ClearRecords();
    m_limitWarned = false;
    const qsizetype size = dump.size();
    // Blocks are tried every kBlockSize bytes while a head still fits: a dump of 1040 bytes is
    // tried at 0 and 528 only.
    for (qsizetype block = 0; size - block >= kBlockHeadSize; block += kBlockSize) {
        const char* head = dump.data() + block;
        if (uint8_t(head[0]) != kRecordMarker || size - block < kBlockHeadSize + qsizetype(kZorvanValuesV23))
            continue;
        // The block holds the name without its last byte, which stays zero.
        std::memcpy(FRecordV23.Head.Name, head + 1, kZorvanNameSize - 1);
        FRecordV23.Head.Name[kZorvanNameSize - 1] = 0;
        uint32_t dateWord = 0;
        // The date word sits at byte 12 of the head, and the values follow the 16-byte head.
        std::memcpy(&dateWord, head + 12, sizeof dateWord);
        std::memcpy(reinterpret_cast<char*>(&FRecordV23) + kZorvanNameSize, head + kBlockHeadSize, kZorvanValuesV23);
        if (StoreRecordV23(3, dateWord) == StoreResult::TableFull) {
            NoteTableFull();
            // The first full table ends decoding; later blocks are not read.
            return;
        }
    }
}

void TKytralZorvan::LoadRawDump(MemoryStream& file)
{
    ClearRecords();
    m_limitWarned = false;
    uint32_t version = 0;
    uint32_t size = 0;
    // A missing or refused header returns before the image is rebuilt, leaving the records
    // cleared.
    if (!file.ReadValue(version)) {
        UserInteraction().ShowMessage(ZorvanText::NoVersion);
        return;
    }
    if (!file.ReadValue(size)) {
        UserInteraction().ShowMessage(ZorvanText::NoSize);
        return;
    }
    // The size word must equal the value size that each frame's check covers.
    if (version < kFirstQntVersion || version > kLastQntVersion || size != kQntValueSize) {
        UserInteraction().ShowMessage(ZorvanText::BadVersion);
        return;
    }
    try {
        ReadQntFrames(file);
    } catch (const std::exception&) {
        UserInteraction().ShowMessage(ZorvanText::DataError);
    }
    // The records read so far make the image, whatever ended the reading.
    SaveToStream(2, false, 0, 0);
}

void TKytralZorvan::ReadQntFrames(MemoryStream& file)
{
    for (;;) {
        // Kept so that a frame whose check fails can be read again from a later position.
        const qint64 frameStart = file.Position();
        int32_t recordNumber = 0;
        if (!file.ReadValue(recordNumber) || recordNumber == kLastFrame)
            return;
        uint32_t dateWord = 0;
        uint32_t check = 0;
        // A frame cut short ends at the data's end: the next read finds nothing.
        if (!file.ReadValue(dateWord) || !file.ReadValue(FRecordV23) || !file.ReadValue(check))
            continue;
        // The check is computed over the values only, not over the name or the date word.
        if (check != ZorvanCheckWord(ValueBytes(FRecordV23), kZorvanValuesV23)) {
            // Look for the next frame four bytes on.
            file.Seek(frameStart + 4);
            continue;
        }
        // Frames after the first full table are left unread.
        if (StoreRecordV23(3, dateWord) == StoreResult::TableFull) {
            NoteTableFull();
            return;
        }
    }
}
