#pragma once

#include "common/TKytral.h"
#include "download/ZorvanRecord.h"

#include <QByteArrayView>
#include <QString>
#include <cstdint>

class MemoryStream;

// The fixed texts of the raw-file reader.
namespace ZorvanText {
inline const QString NoVersion = QStringLiteral("Version ???");
inline const QString NoSize = QStringLiteral("Size ???");
inline const QString BadVersion = QStringLiteral(
    "Bad Version, Upload and Install new version or this file is not a KYTRAL/TAVIK datafile ");
inline const QString DataError = QStringLiteral(" Data ERROR ");
}  // namespace ZorvanText

// Data of the current instrument generation (device type 8). Its records are
// the native ones; the family adds the readers of the instrument's record, of
// its block dump (".vmn", ".iab") and of its raw transfer file (".qnt").
class TKytralZorvan : public TKytral {
public:
    static constexpr int kBlockSize = 528;
    static constexpr int kBlockHeadSize = 16;
    static constexpr uint8_t kRecordMarker = 0x55;
    static constexpr uint32_t kQntValueSize = kZorvanValuesV23;

    TKytralZorvan();
    void Clear() override;

    enum class StoreResult { Stored, EmptySlot, TableFull };
    // Converts the instrument record held in the receive buffer of the layout
    // into the next empty slot; version 1 gives kind 1, version 2 kind 2, and
    // version 3 (and any other) kind 3 dated by dateWord. Every reader goes
    // through these; an empty slot stores nothing.
    StoreResult StoreRecordV1(uint32_t dateWord = 0);
    StoreResult StoreRecordV23(int kind, uint32_t dateWord);
    // Copies bytes (the layout's size, or fewer, the rest zero) into the
    // receive buffer of the instrument version and stores it.
    StoreResult StoreRecord(QByteArrayView bytes, int version, uint32_t dateWord);

    // Replaces the records by those of a block dump (528-byte blocks). Blocks
    // without a record or cut short give none; decoding ends with the data.
    void DecodeRecords(QByteArrayView dump);
    // Replaces the records by those of a raw transfer file, read from the
    // stream's position, and rebuilds the file image; tells the user why a
    // file is refused or broken.
    void LoadRawDump(MemoryStream& file);

    // The receive buffers: the last instrument record of each layout.
    TZorvanRecordV1 FRecordV1{};
    TZorvanRecordV23 FRecordV23{};

private:
    template <typename Raw>
    StoreResult Store(const Raw& raw, int kind, uint32_t dateWord);
    void ReadQntFrames(MemoryStream& file);
    // Once per read: more records came than the data set holds.
    void NoteTableFull();

    bool m_limitWarned = false;
};
