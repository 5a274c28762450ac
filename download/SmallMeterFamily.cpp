/*
 * Reads, writes and reports the small meters' data file images. Each image is a head of version
 * and device type, followed by a comment from a given version on, and then fixed-size stored
 * records. Loading turns each stored record into a measurement record and keeps its bytes. Saving
 * rebuilds each stored record from those kept bytes, overlaid with the measurement fields. The
 * report reads the image itself, and a Vorlex device type hands each of these operations to the
 * base class.
 */
#include "download/SmallMeterFamily.h"

#include "download/TKytralTiko.h"
#include "download/TTiko1_1.h"
#include "platform/Cp1252.h"
#include "platform/NumberFormat.h"
#include "platform/Progress.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace SmallMeter {

bool ImageHasComment(TDataFileVersion version)
{
    return version >= kFirstVersionWithComment;
}

void ReadHead(TKytral& data)
{
    // The head sits at the start of the image, whatever was read before.
    data.FStream.Rewind();
    data.FStream.Read(&data.FVersion, sizeof data.FVersion);
    data.FStream.Read(&data.FDeviceType, sizeof data.FDeviceType);
    // Older images have no comment, so their records follow the device type directly and FComment
    // keeps its previous contents.
    if (ImageHasComment(data.FVersion))
        data.FStream.Read(data.FComment, sizeof data.FComment);
}

uint8_t TimeCodeOf(float timeMs)
{
    // Time in ms becomes whole seconds less one. Example: 3000 ms gives 2, read back as (2 + 1) x
    // 1000 = 3000 ms, while 500 ms gives 0 and reads back as 1000 ms.
    const double seconds = std::trunc(double(timeMs) / 1000.0 - 1.0);
    if (!std::isfinite(seconds))
        return 0;
    // The low 8 bits of the two's complement integer, for any size of value.
    double low = std::fmod(seconds, 256.0);
    // fmod keeps the sign: a time of 0 ms gives -1, then 255.
    if (low < 0)
        low += 256.0;
    return uint8_t(low);
}

const char* DomainText(uint8_t domain)
{
    // Any byte other than 0 and 1 gives empty text, although ReadRecord treats every non-zero byte
    // as time domain.
    switch (domain) {
    case 0:
        return "Tx-Rx freq. domain";
    case 1:
        return "Tx-Rx time domain";
    default:
        return "";
    }
}

}  // namespace SmallMeter

namespace {

// Rows 0 to 9.
constexpr TParameterLabels kTiko1_1Labels[] = {
    {"  XC", "  XP", "   D", "Line"}, {"  XC", "  XP", "   D", "Line"}, {"  XC", "Li c", "Li p", "  CP"},
    {"  XP", "Line", "   D", "CC/2"}, {"CC/2", "PP/2", "Line", "opt1"}, {"   X", "CC/2", "PP/2", "Line"},
    {"CC/3", "Line", "opt1", "opt2"}, {"   X", "CC/3", "Line", "opt1"}, {"Ref.", "li.X", "li.Y", "PP/2"},
    {"   K", "opt1", "opt2", "opt3"},
};

// Rows 0 to 13.
constexpr TParameterLabels kTikoLabels[] = {
    {"  XC", "  XP", "   D", "Line"}, {"  XC", "  XP", "   D", "Line"}, {"  XC", "  XP", "   D", "Line"},
    {"  XP", "Line", "   D", "CC/2"}, {"CC/2", "PP/2", "Line", "opt1"}, {"   X", "CC/2", "PP/2", "Line"},
    {"CC/3", "Line", "opt1", "opt2"}, {"   X", "CC/3", "Line", "opt1"}, {"Ref.", "li.X", "li.Y", "PP/2"},
    {"   D", "#Lvl", "Node", "Line"}, {"   D", "#Lvl", "Node", "Line"}, {"   D", "#Lvl", "Node", "Line"},
    {"CC/3", "#Lvl", "Node", "Line"}, {"   K", "opt1", "opt2", "opt3"},
};

// Used for an array code outside the family's table.
constexpr TParameterLabels kUnknownLabels = {"?", "?", "?", "?"};

}  // namespace

TKytralTiko::TKytralTiko() : TSmallMeterFamily(DeviceType::Tiko, kTikoLabels)
{
    FHasIpWindows = 0;
}

void TKytralTiko::Clear()
{
    TSmallMeterFamily::Clear();
    // Set again after the family's Clear so that a cleared set matches a new one.
    FHasIpWindows = 0;
}

TTiko1_1::TTiko1_1() : TSmallMeterFamily(DeviceType::Tiko1_1, kTiko1_1Labels) {}

template <typename TStored>
TSmallMeterFamily<TStored>::TSmallMeterFamily(TDeviceType deviceType, std::span<const TParameterLabels> labels)
    : m_layout(deviceType), m_labels(labels)
{
    // m_layout keeps the same type, so Clear can restore it.
    FDeviceType = deviceType;
}

template <typename TStored>
void TSmallMeterFamily<TStored>::Clear()
{
    TKytral::Clear();
    // A cleared set keeps its own device type, whatever the base Clear leaves.
    FDeviceType = TDeviceType(m_layout);
}

template <typename TStored>
void TSmallMeterFamily<TStored>::ReadRecord(const TStored& stored, TQuintMesure& r) const
{
    r.ElArray = stored.ArrayCode;
    // The inverse of TimeCodeOf: code 2 gives 3000 ms.
    r.Time = 1000.0f * float(stored.TimeCode + 1);
    // Any non-zero domain byte is read as time domain with its fixed delay.
    r.Mdly = stored.Domain != 0 ? SmallMeter::kTimeDomainMdly : 0.0f;
    r.xA = stored.P[0];
    r.xB = stored.P[1];
    r.xM = stored.P[2];
    r.xN = stored.P[3];
    r.Sp = stored.Sp;
    r.Vp = stored.Vp;
    r.In = stored.In;
    r.Rho = stored.Rho;
    r.M = stored.M;
    r.Dev = stored.Q;
    r.Ignored = stored.Ignored;
}

template <typename TStored>
void TSmallMeterFamily<TStored>::LoadFromStream()
{
    if (FDeviceType == DeviceType::Vorlex) {
        TKytral::LoadFromStream();
        return;
    }
    SmallMeter::ReadHead(*this);
    ClearRecords();
    // Keeps each record's bytes so that fields with no measurement counterpart survive a save.
    StoredBytes().Reset(m_layout, kStoredRecordSize);
    TStored stored;
    // A short read ends the loop, so a trailing partial record is dropped.
    while (FStream.Read(&stored, kStoredRecordSize) == kStoredRecordSize) {
        TQuintMesure* record = AppendRecord();
        // A null record means the limit was reached; the stores after it are not read.
        if (!record) {
            WarnRecordLimit();
            break;
        }
        ReadRecord(stored, *record);
        // The record just appended is the last row.
        StoredBytes().Set(RecordCount() - 1, &stored);
    }
}

template <typename TStored>
TStored TSmallMeterFamily<TStored>::StoredRecordOf(int row) const
{
    TStored stored;
    // Starts from the loaded bytes so unmapped fields carry over; a row without a record returns
    // them unchanged.
    StoredBytes().CopyOut(row, m_layout, &stored, kStoredRecordSize);
    const TQuintMesure* r = Record(row);
    if (!r)
        return stored;
    stored.ArrayCode = uint8_t(r->ElArray);
    stored.TimeCode = SmallMeter::TimeCodeOf(r->Time);
    // Only the exact time-domain delay writes 1; any other delay writes 0.
    stored.Domain = r->Mdly == SmallMeter::kTimeDomainMdly ? 1 : 0;
    stored.P[0] = r->xA;
    stored.P[1] = r->xB;
    stored.P[2] = r->xM;
    stored.P[3] = r->xN;
    stored.Sp = r->Sp;
    stored.Vp = r->Vp;
    stored.In = r->In;
    stored.Rho = r->Rho;
    stored.M = r->M;
    stored.Q = r->Dev;
    stored.Ignored = uint8_t(r->Ignored);
    return stored;
}

template <typename TStored>
void TSmallMeterFamily<TStored>::WriteHead()
{
    // The head is always written as the standard version with a comment, whatever version was
    // loaded.
    FVersion = DataFileVersion::Standard;
    FStream.WriteValue(FVersion);
    FStream.WriteValue(FDeviceType);
    FStream.Write(FComment, sizeof FComment);
}

template <typename TStored>
bool TSmallMeterFamily<TStored>::RewriteHeadInPlace()
{
    TDataFileVersion imageVersion = 0;
    // An image shorter than a head cannot take the head in place.
    if (FStream.Size() < kHeaderSize)
        return false;
    std::memcpy(&imageVersion, FStream.Data(), sizeof imageVersion);
    // Only an image that already has a comment has the same head size, so older images get a full
    // save.
    if (!SmallMeter::ImageHasComment(imageVersion))
        return false;
    FStream.Rewind();
    WriteHead();
    return true;
}

template <typename TStored>
void TSmallMeterFamily<TStored>::SaveToStream(int mode, bool keptOnly, int first, int last)
{
    if (FDeviceType == DeviceType::Vorlex) {
        TKytral::SaveToStream(mode, keptOnly, first, last);
        return;
    }
    // Mode 1 rewrites only the head when it can, and otherwise falls through to a full save.
    if (mode == 1 && RewriteHeadInPlace())
        return;
    first = std::clamp(first, 0, kMaxRecords);
    // Example: first -5 and last 0 give the range 0 to kMaxRecords; the loop still stops at the
    // first row without a record.
    last = last <= 0 ? kMaxRecords : std::min(last, kMaxRecords);
    // Counts every row in range, including rows that keptOnly later skips.
    StartImage(kHeaderSize + qint64(std::max(0, std::min(last, RecordCount()) - first)) * kStoredRecordSize);
    WriteHead();
    for (int row = first; row < last; ++row) {
        const TQuintMesure* r = Record(row);
        if (!r)
            break;
        if (keptOnly && r->Ignored != 0)
            continue;
        const TStored stored = StoredRecordOf(row);
        FStream.Write(&stored, kStoredRecordSize);
    }
}

template <typename TStored>
TParameterLabels TSmallMeterFamily<TStored>::LabelsOf(int arrayCode) const
{
    // A code beyond the table's rows gets the "?" labels.
    return arrayCode >= 0 && std::size_t(arrayCode) < m_labels.size() ? m_labels[std::size_t(arrayCode)]
                                                                      : kUnknownLabels;
}

template <typename TStored>
void TSmallMeterFamily<TStored>::ReportRecord(QStringList& out, int number, const TStored& stored) const
{
    out.append(QStringLiteral("#%1   %2  Time:%3 s")
                   .arg(number)
                   .arg(QLatin1String(SmallMeter::DomainText(stored.Domain)))
                   .arg(int(stored.TimeCode) + 1));
    out.append(ArrayName(stored.ArrayCode));
    const TParameterLabels labels = LabelsOf(stored.ArrayCode);
    QByteArray line;
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            line += "   ";
        line += labels[std::size_t(i)];
        line += '=';
        line += FixedPointText(stored.P[i], 2, 7);
        line += " m";
    }
    out.append(QString::fromLatin1(line));
    out.append(QString::fromLatin1(" Rho=" + FixedPointText(stored.Rho, 2, 8) + " Ohm.m            Sp=" +
                                   FixedPointText(stored.Sp, 1, 7) + " mV            Q=" +
                                   FixedPointText(stored.Q, 1, 7) + "%"));
    // M is printed only for a time-domain store.
    if (stored.Domain != 0)
        out.append(QString::fromLatin1("   M=" + FixedPointText(stored.M, 1, 7) + " mV/V"));
    out.append(QString::fromLatin1("  Vp=" + FixedPointText(stored.Vp, 3, 9) + " mV    In=" +
                                   FixedPointText(stored.In, 2, 8) + " mA"));
    out.append(QString());
}

template <typename TStored>
void TSmallMeterFamily<TStored>::ReportRecords(QStringList& out, const TRowKeepList& rows,
                                               const ReportColumns& columns, ProgressReporter* bar)
{
    if (FDeviceType == DeviceType::Vorlex) {
        TKytral::ReportRecords(out, rows, columns, bar);
        return;
    }
    // The image is only read: the data set keeps its own head fields.
    FStream.Rewind();
    TDataFileVersion version = 0;
    FStream.Read(&version, sizeof version);
    // The device type is skipped, not read, so the data set's own field stays as it is.
    FStream.Seek(FStream.Position() + qint64(sizeof FDeviceType));
    out.append(CommentText());
    if (SmallMeter::ImageHasComment(version))
        FStream.Seek(FStream.Position() + kCommentSize);
    if (bar)
        bar->SetRange(0, int(rows.size()));
    TStored stored;
    for (int n = 0; FStream.Read(&stored, kStoredRecordSize) == kStoredRecordSize; ++n) {
        if (bar)
            bar->SetPosition(n);
        // n is the record's position in the image, and the report numbers records from 1.
        if (IsRowKept(rows, n))
            ReportRecord(out, n + 1, stored);
    }
}

// Explicit instantiation, because the template's members are defined only in this file.
template class TSmallMeterFamily<TTikoStoredRecord>;
template class TSmallMeterFamily<TTiko1_1StoredRecord>;
