#pragma once

#include "common/TKytral.h"
#include "download/ZorvanRecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <functional>

class MemoryStream;
class ProgressReporter;
class TPortVirt;

// The fixed texts of the raw-file reader.
namespace ZorvanText {
inline const QString NoVersion = QStringLiteral("Version ???");
inline const QString NoSize = QStringLiteral("Size ???");
inline const QString BadVersion = QStringLiteral(
    "Bad Version, Upload and Install new version or this file is not a KYTRAL/TAVIK datafile ");
inline const QString DataError = QStringLiteral(" Data ERROR ");
}  // namespace ZorvanText

// The fixed texts of the download.
namespace ZorvanDownloadText {
inline const QString Synchronization = QStringLiteral("Synchronization...");
inline const QString UnknownSystem = QStringLiteral("Unknown system, try a lower speed rate ");
inline const QString PromptError = QStringLiteral("Prompt error");
inline const QString VersionTimeout = QStringLiteral("Time out Version ???");
inline const QString SizeTimeout = QStringLiteral("Time out Size ???");
inline const QString BadVersion = QStringLiteral("Bad Version, Upload and Install new version.");
inline const QString ErrorOnData = QStringLiteral(" Error on Data: ");
QString Connected(const QString& systemName, const QString& where);
}  // namespace ZorvanDownloadText

// Where the download tells the user how it goes: the status line's text, and
// the line shown or hidden while a block is asked again.
struct ZorvanDownloadStatus {
    std::function<void(const QString& text)> text;
    std::function<void(bool shown)> shown;
};

// How a download ended. Only a complete transfer may be followed by the
// instrument's erase; a block dump is pending for the data file only when the
// whole of it came and was copied.
struct ZorvanDownloadResult {
    enum class End { Complete, TimedOut, Refused, Failed };
    End end = End::Failed;
    // 0x40000003 or 0x50000003 after a complete block transfer, else 0.
    uint32_t dumpVersion = 0;
    bool Complete() const { return end == End::Complete; }
};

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

    // The dump versions the instrument sends its memory as blocks with.
    static constexpr uint32_t kBlockDumpVersionVmn = 0x40000003;
    static constexpr uint32_t kBlockDumpVersionIab = 0x50000003;
    static constexpr int kMaxSelectionBytes = 11;

    // Fetches stores first to last from the instrument on port (open): the
    // records replace those of the data set and the file image is rebuilt,
    // also when the transfer fails midway. A non-empty link text selects the
    // link whose instrument answers with a prompt and takes command 38 first.
    // Tells the user itself why a transfer ended early.
    ZorvanDownloadResult Download(TPortVirt& port, int first, int last, const QByteArray& selection,
                                  ProgressReporter* bar, const ZorvanDownloadStatus& status,
                                  const QByteArray& linkText);

    // The receive buffers: the last instrument record of each layout.
    TZorvanRecordV1 FRecordV1{};
    TZorvanRecordV23 FRecordV23{};

private:
    class Transfer;
    template <typename Raw>
    StoreResult Store(const Raw& raw, int kind, uint32_t dateWord);
    void ReadQntFrames(MemoryStream& file);
    // Once per read: more records came than the data set holds.
    void NoteTableFull();

    bool m_limitWarned = false;
};
