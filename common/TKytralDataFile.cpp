// The binary data file: parsing the image in FStream, building it, and writing
// it to files.
#include "common/TKytral.h"
#include "common/ZeroBytes.h"

#include "platform/Cp1252.h"
#include "platform/Interaction.h"
#include "platform/Progress.h"
#include "platform/SafeFileName.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Length of the part every record shares. ReadRecords starts a record only when this many bytes
// remain, and it divides the remaining size by this length to size its reservations.
constexpr std::size_t kCommon = kCommonRecordBytes;

// With Long Spacing on, the raw remote position 99999.99 becomes the long one.
// The bounds are compared in double, as the coordinates were always widened.
// Tells whether a coordinate changed.
bool ApplyLongSpacing(TQuintMesure& r)
{
    bool changed = false;
    // Each of the twelve coordinates is tested on its own, so one record can have some coordinates
    // replaced and others left as read.
    for (float* c : {&r.xA, &r.xB, &r.xM, &r.xN, &r.yA, &r.yB, &r.yM, &r.yN, &r.zA, &r.zB, &r.zM, &r.zN}) {
        if (double(*c) > 99999.89 && double(*c) < 100000.09) {
            *c = 9999999.0f;
            changed = true;
        }
    }
    // ReadRecords treats true as a non-canonical image, because the record in memory no longer
    // matches the bytes it was read from.
    return changed;
}

}  // namespace

void TKytral::LoadFromStream()
{
    // Both are cleared first because ReadWaveFileBlock appends names and ReadRecords pushes one
    // reference per record. Without this, a second load would add to the first.
    FWaveFiles.clear();
    FWaveFileIndex.clear();
    FStream.Rewind();
    // A short image fills the header fields as far as its bytes go.
    FStream.Read(&FVersion, sizeof FVersion);
    FStream.Read(&FDeviceType, sizeof FDeviceType);
    FStream.Read(FComment, sizeof FComment);
    if (DataFileVersion::HasColeColeBlock(FVersion))
        ReadColeColeBlock();
    if (DataFileVersion::HasWaveFileBlock(FVersion))
        ReadWaveFileBlock();
    // Offset where the records begin. ImageHeadIsCanonical checks that a rebuilt head would end
    // exactly here.
    const qint64 recordsStart = FStream.Position();
    const bool canonicalRecords = ReadRecords();
    // The head is compared only when the records already matched. A false here forces a full
    // rebuild where a header-only rewrite might otherwise have been tried.
    m_parsedImageIsCanonical = canonicalRecords && ImageHeadIsCanonical(recordsStart);
}

TDataFileVersion TKytral::WrittenVersion() const
{
    // Only the WaveFiles version survives a save. Every other loaded version is written as
    // Standard, with the Cole-Cole bit added when FHasColeCole is set.
    TDataFileVersion version =
        FVersion == DataFileVersion::WaveFiles ? DataFileVersion::WaveFiles : DataFileVersion::Standard;
    if (FHasColeCole)
        version |= DataFileVersion::ColeColeBit;
    return version;
}

bool TKytral::ImageHeadIsCanonical(qint64 recordsStart) const
{
    // A loaded version that a save would change cannot be canonical, since the first bytes would
    // differ.
    if (FVersion != WrittenVersion())
        return false;
    MemoryStream head;
    WriteHeader(head);
    if (DataFileVersion::HasWaveFileBlock(FVersion))
        WriteWaveFileBlock(head);
    const qint64 coleColeStart = head.Size();
    // The head is rebuilt into a scratch stream and compared byte for byte. After it, exactly
    // kColeColeBlockSize bytes must lie before the records when the block is present.
    if (recordsStart != coleColeStart + (FHasColeCole ? kColeColeBlockSize : 0) ||
        std::memcmp(FStream.Data(), head.Data(), std::size_t(head.Size())) != 0)
        return false;
    if (!FHasColeCole)
        return true;
    // The entries of the records came from these bytes; a rebuild writes zeros after them.
    const char* unused = FStream.Data() + coleColeStart + qint64(m_count) * qint64(sizeof(TColeColeEntry));
    return AllBytesZero(unused, std::size_t(FStream.Data() + recordsStart - unused));
}

void TKytral::StartImage(qint64 expectedBytes)
{
    // The old image's memory is reused (grown in place where it must) when no
    // one else holds it: fresh memory costs a page fault per page touched.
    FStream.SetSize(0);
    // Reserving the expected size up front lets the writes that follow append without regrowing
    // the buffer.
    FStream.Reserve(expectedBytes);
}

void TKytral::ReadColeColeBlock()
{
    FHasIpWindows = 1;
    FHasColeCole = 1;
    // Takes at most one block. A truncated image yields fewer bytes, and the lower bound of zero
    // guards a negative remainder.
    const qint64 available = std::clamp<qint64>(FStream.Remaining(), 0, kColeColeBlockSize);
    FColeCole.AssignBytes(FStream.Data() + FStream.Position(), std::size_t(available));
    // Skips exactly the bytes copied, so a short block leaves the stream at its end and no records
    // are read.
    FStream.Seek(FStream.Position() + available);
}

void TKytral::ReadWaveFileBlock()
{
    // Zeroed so that a short read leaves the rest of the folder field empty.
    char folder[kWaveFolderSize] = {};
    FStream.Read(folder, sizeof folder);
    FWaveFolder = Cp1252::FieldBytes(folder, sizeof folder);
    uint16_t count = 0;
    if (!FStream.ReadValue(count))
        return;
    for (int i = 0; i < count; ++i) {
        uint16_t length = 0;
        if (!FStream.ReadValue(length))
            return;
        // A name cut short is still appended with the bytes that were read, and then reading
        // stops. Names read so far are kept.
        QByteArray name(length, '\0');
        const qint64 got = FStream.Read(name.data(), length);
        FWaveFiles.append(Cp1252::FieldBytes(name.constData(), std::size_t(got)));
        if (got < length)
            return;
    }
}

bool TKytral::ReadRecords()
{
    const bool longSpacing = Geometry().longSpacing;
    const bool withReferences = DataFileVersion::HasWaveFileBlock(FVersion);
    const int arrayNames = int(FArrayNames.size());
    bool canonical = true;
    ClearRecords();
    // Capped at kMaxRecords. For example, room for 10 common parts reserves 10 slots.
    ReserveBlock(int(std::min<qint64>(kMaxRecords, FStream.Remaining() / qint64(kCommon))));
    if (withReferences)
        FWaveFileIndex.reserve(std::size_t(std::min<qint64>(kMaxRecords, FStream.Remaining() / qint64(kCommon))));
    int row = 0;
    // A trailing fragment shorter than kCommon is never read. It leaves Remaining above zero, so
    // the result at the end is false.
    for (; row < kMaxRecords && FStream.Remaining() >= qint64(kCommon); ++row) {
        TQuintMesure& record = m_records.emplace_back();
        char* bytes = RecordBytes(record);
        FStream.Read(bytes, kCommon);
        // A tail cut short keeps its missing bytes zero.
        const qint64 tail = qint64(StoredRecordBytes(record.Kind) - kCommon);
        // The tail's length depends on the Kind just read from the common part. A short read
        // leaves the record usable but not canonical.
        canonical = FStream.Read(bytes + kCommon, tail) == tail && canonical;
        if (longSpacing)
            canonical = !ApplyLongSpacing(record) && canonical;
        // The keep flag mirror and the grid set these right.
        canonical = canonical && (record.Ignored == 0 || record.Ignored == 1) && record.ElArray >= 0 &&
                    record.ElArray < arrayNames;
        if (withReferences) {
            TWaveFileRef reference;
            // The reference is pushed even when short, so FWaveFileIndex stays aligned with the
            // rows by index.
            canonical = FStream.Read(&reference, sizeof reference) == qint64(sizeof reference) && canonical;
            FWaveFileIndex.push_back(reference);
        }
    }
    m_present.assign(std::size_t(row), 1);
    m_count = row;

    // Warns only when at least one more full common part lies beyond the cap.
    if (row == kMaxRecords && FStream.Remaining() >= qint64(kCommon))
        WarnRecordLimit();
    return canonical && FStream.Remaining() == 0;
}

void TKytral::WarnRecordLimit() const
{
    UserInteraction().Warning(QString::number(kMaxRecords) + QStringLiteral(" data points max kept"),
                              QStringLiteral("WARNING"));
}

void TKytral::SaveToStream(int mode, bool keptOnly, int first, int last)
{
    // Mode 1 first tries to patch only the header. When that is not possible, or for any other
    // mode, the whole image is rebuilt.
    if (mode == 1 && RewriteHeaderInPlace())
        return;
    WriteImage(keptOnly, first, last);
}

std::vector<int> TKytral::SlotsToWrite(bool keptOnly, int first, int last) const
{
    first = std::clamp(first, 0, kMaxRecords);
    // A last of 0 or below means up to the end. For example, first 5, last 0 and m_count 20 give
    // rows 5 to 19, minus ignored ones when keptOnly is set.
    last = last <= 0 ? kMaxRecords : std::min(last, kMaxRecords);
    std::vector<int> written;
    written.reserve(std::size_t(std::max(0, std::min(last, m_count) - first)));
    last = std::min(last, m_count);
    for (int row = first; row < last; ++row) {
        const TQuintMesure* record = Record(row);
        if (!(keptOnly && record->Ignored != 0))
            written.push_back(row);
    }
    return written;
}

// Used both for saving and for the canonical check, so any change here affects both.
void TKytral::WriteHeader(MemoryStream& stream) const
{
    stream.WriteValue(FVersion);
    stream.WriteValue(FDeviceType);
    stream.Write(FComment, sizeof FComment);
}

void TKytral::WriteWaveFileBlock(MemoryStream& stream) const
{
    char folder[kWaveFolderSize];
    Cp1252::SetField(folder, sizeof folder, FWaveFolder);
    stream.Write(folder, sizeof folder);
    // Counts and lengths are stored as 16 bits. Names are cut to 0xFFFE bytes so that the length,
    // which counts the terminating zero, still fits. For example, "a.wav" is stored with length 6.
    const int count = std::min<qsizetype>(FWaveFiles.size(), 0xFFFF);
    stream.WriteValue(uint16_t(count));
    for (int i = 0; i < count; ++i) {
        const QByteArray name = FWaveFiles[i].left(0xFFFE);
        stream.WriteValue(uint16_t(name.size() + 1));
        stream.Write(name.constData(), name.size() + 1);
    }
}

void TKytral::WriteImage(bool keptOnly, int first, int last)
{
    // Set before writing, so the header carries the version the image is written in.
    FVersion = WrittenVersion();
    const bool withReferences = FVersion == DataFileVersion::WaveFiles;
    const std::vector<int> written = SlotsToWrite(keptOnly, first, last);

    // The estimate allows a full record plus a reference for each slot, the header, the Cole-Cole
    // block and 64 KiB of slack.
    StartImage(kHeaderSize + (FHasColeCole ? kColeColeBlockSize : 0) + 64 * 1024 +
                    qint64(written.size()) * qint64(sizeof(TQuintMesure) + sizeof(TWaveFileRef)));
    WriteHeader(FStream);
    if (withReferences)
        WriteWaveFileBlock(FStream);
    if (FHasColeCole)
        WriteColeColeBlock(written);

    ProgressReporter& progress = Progress();
    progress.SetRange(0, m_count);
    progress.SetPosition(0);
    for (const int row : written) {
        const TQuintMesure& record = m_records[std::size_t(row)];
        FStream.Write(RecordBytes(record), qint64(StoredRecordBytes(record.Kind)));
        if (withReferences) {
            // Rows with no stored reference get a default-constructed one, keeping one reference
            // per written record.
            const TWaveFileRef none;
            FStream.WriteValue(std::size_t(row) < FWaveFileIndex.size() ? FWaveFileIndex[std::size_t(row)] : none);
        }
        if (row % 100 == 0)
            progress.SetPosition(row);
    }
    // Cuts off whatever the previous image held beyond the bytes just written.
    FStream.SetSize(FStream.Position());
    progress.SetPosition(0);
}

void TKytral::WriteColeColeBlock(const std::vector<int>& written)
{
    // Entry k belongs to the k-th record written, so that compacted images
    // keep every record's own values.
    for (const int row : written)
        FStream.WriteValue(std::as_const(FColeCole)[std::size_t(row)]);
    // The block always takes room for kMaxRecords entries, whatever number was written. For
    // example, 3 written rows leave kMaxRecords - 3 further entries, so the records start at the
    // same offset.
    FStream.SetSize(FStream.Position() + qint64(kMaxRecords - written.size()) * qint64(sizeof(TColeColeEntry)));
    FStream.Seek(FStream.Size());
}

bool TKytral::RewriteHeaderInPlace()
{
    const TDataFileVersion version = WrittenVersion();
    // The fast path needs an image that is already built, carries the same version and, for wave
    // files, has an identical wave block right after the header.
    if (FStream.Size() < kHeaderSize)
        return false;
    TDataFileVersion imageVersion;
    std::memcpy(&imageVersion, FStream.Data(), sizeof imageVersion);
    if (imageVersion != version)
        return false;
    if (version == DataFileVersion::WaveFiles) {
        MemoryStream block;
        WriteWaveFileBlock(block);
        if (FStream.Size() < kHeaderSize + block.Size() ||
            std::memcmp(FStream.Data() + kHeaderSize, block.Data(), std::size_t(block.Size())) != 0)
            return false;
    }
    FVersion = version;
    MemoryStream header;
    WriteHeader(header);
    // Only the first kHeaderSize bytes are overwritten, so the records and blocks stay as they
    // are.
    std::memcpy(FStream.MutableData(), header.Data(), kHeaderSize);
    return true;
}

void TKytral::SaveToFile(const QString& fileName)
{
    if (fileName.isEmpty())
        return;
    // Mode 2 skips the header-only path and writes every row.
    SaveToStream(2, false, 0, 0);
    FStream.SaveToFile(fileName);
}

void TKytral::SplitByName(const QString& prefix)
{
    int start = 0;
    // Splits the rows into consecutive runs by name. Ignored rows neither end a run nor join the
    // comparison. For example, names A, B (ignored), A, C give runs 0–2 and 3, saved as A_1.bin
    // and C_4.bin.
    while (start < m_count) {
        const QByteArray name = m_records[std::size_t(start)].NameBytes();
        int end = start + 1;
        for (; end < m_count; ++end) {
            const TQuintMesure* record = Record(end);
            if (record->Ignored != 0)
                continue;
            if (record->NameBytes() != name)
                break;
        }
        if (!prefix.isEmpty()) {
            // keptOnly drops the ignored rows inside the run from the file.
            SaveToStream(2, true, start, end);
            const QString fileName =
                SafeFileName(Cp1252::Decode(name)) + QLatin1Char('_') + QString::number(start + 1) + QStringLiteral(".bin");
            FStream.SaveToFile(prefix + fileName);
        }
        start = end;
    }
}
