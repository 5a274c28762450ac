/*
 * Turns the meter's raw frames into stored records of kRecordSize bytes and maps those records to
 * and from the shared measurement record. LoadRawDump appends converted frames to the file image
 * FStream. The two mapping methods use the shared-field helpers with four windows and handle the
 * delay, deviation and ignore flag here. ReportStore prints one stored record as text lines.
 */
#include "download/TKytralV9.h"

#include "download/ReceiverMapping.h"
#include "platform/CFormat.h"
#include "platform/MemoryStream.h"

#include <cstring>

namespace {

// Chargeability windows per record, passed to the shared-field helpers.
constexpr int kWindows = 4;

// Domains 0 and 1 measure with the transmitter's chargeability windows.
bool IsTimeDomain(int domain)
{
    return domain <= 1;
}

}  // namespace

TKytralV9::TKytralV9() : StoredRecordFamily(DeviceType::V9, kRecordSize) {}

void TKytralV9::ConvertFrame(uint8_t* record)
{
    TKytralV9Record r = ReadStored<TKytralV9Record>(record);
    ::ConvertFrame(r);
    WriteStored(r, record);
}

bool TKytralV9::AcceptFrame(const uint8_t* frame, int arrayMask)
{
    const auto f = ReadStored<TKytralV9Frame>(frame);
    return ::AcceptFrame(f.StoreFlag, f.Array, arrayMask);
}

void TKytralV9::LoadRawDump(const MemoryStream& raw)
{
    // Integer division drops a trailing partial frame: three whole frames plus ten bytes give
    // frames = 3.
    const qint64 frames = raw.Size() / kFrameSize;
    // Records are appended after the existing image rather than replacing it.
    FStream.Seek(FStream.Size());
    FStream.Reserve(FStream.Size() + frames * kRecordSize);
    uint8_t record[kRecordSize];
    for (qint64 k = 0; k < frames; ++k) {
        // The record's tail beyond the frame starts zeroed, so ConvertFrame finds zeros wherever
        // the frame has no data.
        std::memset(record, 0, sizeof record);
        std::memcpy(record, raw.Data() + k * kFrameSize, kFrameSize);
        int16_t storeFlag;
        // The store flag is read from the frame's first two bytes; a zero flag marks an empty
        // slot, which is skipped.
        std::memcpy(&storeFlag, record, sizeof storeFlag);
        if (storeFlag == 0)
            continue;
        ConvertFrame(record);
        FStream.Write(record, kRecordSize);
    }
}

void TKytralV9::ToMeasurement(const uint8_t* stored, TQuintMesure& r) const
{
    const auto s = ReadStored<TKytralV9Record>(stored);
    SharedFieldsToMeasurement<TKytralV9Record, kWindows>(s, r);
    // The delay counts only in the time domain (domain 0 or 1); other domains report 0.
    r.Mdly = IsTimeDomain(s.Frame.Domain) ? s.Frame.MD : 0;
    r.Dev = s.Frame.Q;
    r.Ignored = s.Frame.Ignored;
}

void TKytralV9::FromMeasurement(const TQuintMesure& r, uint8_t* stored) const
{
    auto s = ReadStored<TKytralV9Record>(stored);
    SharedFieldsFromMeasurement<TKytralV9Record, kWindows>(r, s);
    // A delay says the receiver measured the windows itself.
    s.Frame.Domain = r.Mdly != 0.0f ? 1 : 2;
    s.Frame.MD = r.Mdly != 0.0f ? TruncateToInt16(r.Mdly) : 0;
    s.Frame.Q = TruncateToInt16(r.Dev);
    s.Frame.Ignored = r.Ignored;
    WriteStored(s, stored);
}

void TKytralV9::ReportStore(QByteArray& text, int n, const uint8_t* stored) const
{
    const auto s = ReadStored<TKytralV9Record>(stored);
    const TKytralV9Frame& f = s.Frame;
    ReportFormatLine(text, "#%d   %s  Time:%d ms", {(long long)(n + 1), KytralV9DomainText(f.Domain), (long long)f.Time});
    ReportLine(text, ReportArrayName(*this, f.Array));
    for (int i = 0; i < 4; ++i)
        CFormatAppend(text, i == 0 ? "%s=%7.1f m" : "   %s=%7.1f m", {GeometryLabel(f.Array, i), double(f.G[i])});
    EndReportLine(text);
    // Outside the time domain Q is shown divided by ten as mV/V; inside it Q is a percent and the
    // four window chargeabilities follow.
    if (!IsTimeDomain(f.Domain)) {
        ReportFormatLine(text, " Rho=%8.2f Ohm.m          Sp=%7.1f mV            Q=%7.1fmV/V",
                         {double(s.Rho), double(f.Sp), f.Q / 10.0});
    } else {
        ReportFormatLine(text, " Rho=%8.2f Ohm.m            Sp=%7.1f mV            Q=%7.1f%%",
                         {double(s.Rho), double(f.Sp), double(f.Q)});
        ReportFormatLine(text, "   M=%7.1f mV/V    M1=%7.1f mV/V  M2=%7.1f mV/V  M3=%7.1f mV/V  M4=%7.1f mV/V",
                         {double(s.M), double(s.Mi[0]), double(s.Mi[1]), double(s.Mi[2]), double(s.Mi[3])});
    }
    ReportFormatLine(text, "  Vp=%9.3f mV    In=%8.2f mA", {double(f.Vp), double(f.In)});
    ReportLine(text, "");
}
