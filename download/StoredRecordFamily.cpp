#include "download/StoredRecordFamily.h"

#include "platform/Cp1252.h"
#include "platform/Progress.h"
#include "platform/StringList.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Unsigned comparisons of the version word, as the family images are read.
bool HasComment(TDataFileVersion version)
{
    return version >= DataFileVersion::Standard;
}

bool HasColeColeBlock(TDataFileVersion version)
{
    return version >= DataFileVersion::ColeColeLegacy;
}

}  // namespace

StoredRecordFamily::StoredRecordFamily(TDeviceType deviceType, int recordSize)
    : m_layout(deviceType), m_recordSize(recordSize)
{
    StartEmpty();
}

void StoredRecordFamily::Clear()
{
    TKytral::Clear();
    StartEmpty();
}

void StoredRecordFamily::StartEmpty()
{
    FDeviceType = m_layout;
    FHasIpWindows = 1;
    StoredBytes().Reset(m_layout, m_recordSize);
    FStream.Rewind();
    WriteHeader(FVersion);
}

void StoredRecordFamily::AppendStoredRecord(const void* record)
{
    FStream.Seek(FStream.Size());
    FStream.Write(record, m_recordSize);
}

void StoredRecordFamily::ReadHeader()
{
    FStream.Rewind();
    FStream.Read(&FVersion, sizeof FVersion);
    FStream.Read(&FDeviceType, sizeof FDeviceType);
    if (HasComment(FVersion))
        FStream.Read(FComment, sizeof FComment);
    if (HasColeColeBlock(FVersion))
        ReadColeColeBlock();
}

void StoredRecordFamily::SkipHeader()
{
    FStream.Rewind();
    TDataFileVersion version = 0;
    FStream.ReadValue(version);
    FStream.Seek(FStream.Position() + 1);
    qint64 skip = 0;
    if (HasComment(version))
        skip += kCommentSize;
    if (HasColeColeBlock(version))
        skip += kColeColeBlockSize;
    FStream.Seek(std::min(FStream.Position() + skip, FStream.Size()));
}

void StoredRecordFamily::LoadFromStream()
{
    if (FDeviceType == DeviceType::Vorlex) {
        TKytral::LoadFromStream();
        return;
    }
    // An image whose header names the native type (as the spacing transform
    // leaves it) holds native records, whatever class reads it; its header is
    // then read by the native rules alone.
    constexpr qsizetype kDeviceTypeOffset = sizeof(TDataFileVersion);
    if (FStream.Size() > kDeviceTypeOffset && TDeviceType(FStream.Data()[kDeviceTypeOffset]) == DeviceType::Vorlex) {
        TKytral::LoadFromStream();
        return;
    }
    ReadHeader();
    ClearRecords();
    StoredBytes().Reset(m_layout, m_recordSize);
    const std::size_t size = std::size_t(m_recordSize);
    const qint64 available = std::max<qint64>(0, FStream.Remaining()) / qint64(size);
    const int count = int(std::min<qint64>(available, kMaxRecords));
    const auto* bytes = reinterpret_cast<const uint8_t*>(FStream.Data() + FStream.Position());
    for (int row = 0; row < count; ++row) {
        const uint8_t* stored = bytes + std::size_t(row) * size;
        ToMeasurement(stored, *AppendRecord());
        StoredBytes().Set(row, stored);
    }
    FStream.Seek(FStream.Position() + qint64(count) * qint64(size));
    if (available > kMaxRecords)
        WarnRecordLimit();
}

TDataFileVersion StoredRecordFamily::VersionToWrite() const
{
    return DataFileVersion::Standard + TDataFileVersion(FHasIpWindows != 0 && FHasColeCole != 0 ? 1 : 0);
}

void StoredRecordFamily::WriteHeader(TDataFileVersion version)
{
    FVersion = version;
    FStream.WriteValue(FVersion);
    FStream.WriteValue(FDeviceType);
    FStream.Write(FComment, sizeof FComment);
}

// Writes the header over the start of the image when the image already has the
// layout the new header names (a comment and the same Cole-Cole block);
// otherwise the records behind it would be read from the wrong place.
bool StoredRecordFamily::RewriteHeaderInPlace(TDataFileVersion version)
{
    if (FStream.Size() < kHeaderSize)
        return false;
    TDataFileVersion imageVersion;
    std::memcpy(&imageVersion, FStream.Data(), sizeof imageVersion);
    if (!HasComment(imageVersion) || HasColeColeBlock(imageVersion) != HasColeColeBlock(version))
        return false;
    FStream.Rewind();
    WriteHeader(version);
    return true;
}

void StoredRecordFamily::SaveToStream(int mode, bool keptOnly, int first, int last)
{
    if (FDeviceType == DeviceType::Vorlex) {
        TKytral::SaveToStream(mode, keptOnly, first, last);
        return;
    }
    const TDataFileVersion version = VersionToWrite();
    if (mode == 1 && RewriteHeaderInPlace(version))
        return;

    const std::vector<int> written = SlotsToWrite(keptOnly, first, last);

    const bool withBlock = HasColeColeBlock(version);
    StartImage(kHeaderSize + (withBlock ? kColeColeBlockSize : 0) + qint64(written.size()) * m_recordSize);
    WriteHeader(version);
    if (withBlock)
        WriteColeColeBlock(written);
    std::vector<uint8_t> stored(static_cast<std::size_t>(m_recordSize));
    for (const int row : written) {
        StoredBytes().CopyOut(row, m_layout, stored.data(), m_recordSize);
        FromMeasurement(*Record(row), stored.data());
        FStream.Write(stored.data(), m_recordSize);
    }
}

void StoredRecordFamily::ReportRecords(QStringList& out, const TRowKeepList& rows, const ReportColumns& columns,
                                       ProgressReporter* bar)
{
    if (FDeviceType == DeviceType::Vorlex) {
        TKytral::ReportRecords(out, rows, columns, bar);
        return;
    }
    const QString comment = CommentText();
    SkipHeader();
    if (bar)
        bar->SetRange(0, int(rows.size()));
    const std::size_t size = std::size_t(m_recordSize);
    const qint64 count = std::max<qint64>(0, FStream.Remaining()) / qint64(size);
    const auto* bytes = reinterpret_cast<const uint8_t*>(FStream.Data() + FStream.Position());
    // A store past the keep list has no row to be kept by.
    const qint64 reported = std::min<qint64>(count, qint64(rows.size()));
    // The text goes into the text stream, whose memory the last report left,
    // a store at a time through one buffer.
    FTextStream.SetSize(0);
    QByteArray text = ReportBanner();
    for (qint64 n = 0; n < reported; ++n) {
        if (bar)
            bar->SetPosition(int(n));
        if (!rows[std::size_t(n)].Kept)
            continue;
        ReportStore(text, int(n), bytes + std::size_t(n) * size);
        FTextStream.Write(text.constData(), text.size());
        text.resize(0);
    }
    FTextStream.Write(text.constData(), text.size());
    out.clear();
    out.append(comment);
    StringList::AppendCp1252Lines(out, FTextStream.Bytes());
}

QByteArray ReportArrayName(const TKytral& data, int code)
{
    return Cp1252::Encode(data.ArrayName(code));
}
