#include "tests/fuzz/ZorvanFuzzTargets.h"

#include "download/TKytralZorvan.h"
#include "platform/MemoryStream.h"

#include <QByteArrayView>
#include <cstdlib>
#include <cstring>

namespace {

// Reused across inputs: building a data set costs far more than reading a
// small input.
TKytralZorvan& Data()
{
    static TKytralZorvan data;
    return data;
}

// The rebuilt image must hold the header and exactly the rows read, each in
// the size of its kind.
int RebuildAndCheck(TKytralZorvan& data)
{
    data.SaveToStream(2, false, 0, 0);
    qint64 expected = TKytral::kHeaderSize;
    for (int row = 0; row < data.RecordCount(); ++row)
        expected += qint64(StoredRecordBytes(data.Record(row)->Kind));
    if (data.FStream.Size() != expected)
        std::abort();
    return 0;
}

QByteArrayView View(const uint8_t* data, std::size_t size)
{
    return QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size));
}

}  // namespace

int FuzzZorvanDump(const uint8_t* data, std::size_t size)
{
    TKytralZorvan& zorvan = Data();
    zorvan.DecodeRecords(View(data, size));
    return RebuildAndCheck(zorvan);
}

int FuzzZorvanQnt(const uint8_t* data, std::size_t size)
{
    TKytralZorvan& zorvan = Data();
    MemoryStream file;
    // The reader only reads: the stream can stand on the input's own bytes.
    file.Assign(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    zorvan.LoadRawDump(file);
    return RebuildAndCheck(zorvan);
}

int FuzzZorvanRecords(const uint8_t* data, std::size_t size)
{
    TKytralZorvan& zorvan = Data();
    zorvan.ClearRecords();
    if (size == 0)
        return RebuildAndCheck(zorvan);
    const int version = 1 + data[0] % 3;
    const std::size_t recordSize = ZorvanRecordSize(version == 1 ? ZorvanLayout::V1 : ZorvanLayout::V23);
    const std::size_t frame = 4 + recordSize;
    for (std::size_t at = 1; size - at >= frame; at += frame) {
        uint32_t dateWord = 0;
        std::memcpy(&dateWord, data + at, sizeof dateWord);
        zorvan.StoreRecord(View(data + at + 4, recordSize), version, dateWord);
    }
    return RebuildAndCheck(zorvan);
}
