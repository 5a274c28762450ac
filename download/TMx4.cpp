/*
 * Turns an Mx4 transfer read from FStream into native records. LoadFromStream reads the shared
 * small-meter head and then the packed transfer header, takes the header's name as the comment,
 * and lets ParseSamples turn each sample into one record per channel. Afterwards the object
 * carries the Vorlex device type, and only then do SaveToStream and ReportRecords pass through to
 * TKytral; before that they do nothing.
 */
#include "download/TMx4.h"

#include "common/PackedDate.h"
#include "download/SmallMeterFamily.h"
#include "platform/Cp1252.h"

#include <array>

TMx4::TMx4()
{
    FDeviceType = DeviceType::Mx4;
}

void TMx4::Clear()
{
    TKytral::Clear();
    FDeviceType = DeviceType::Mx4;
    FTransferHeader = TMx4TransferHeader();
}

void TMx4::LoadFromStream()
{
    // A data set that is already native is read by TKytral, not parsed again as a transfer.
    if (FDeviceType == DeviceType::Vorlex) {
        TKytral::LoadFromStream();
        return;
    }
    SmallMeter::ReadHead(*this);
    ClearRecords();
    // The header is reset first, so a short read leaves zeroed fields. Only a whole header leads
    // to parsing, but a short one still ends as a native, empty data set.
    FTransferHeader = TMx4TransferHeader();
    if (FStream.Read(&FTransferHeader, sizeof FTransferHeader) == qint64(sizeof FTransferHeader)) {
        Cp1252::SetField(FComment, sizeof FComment,
                         Cp1252::FieldBytes(FTransferHeader.Name, sizeof FTransferHeader.Name));
        ParseSamples();
    }
    FDeviceType = DeviceType::Vorlex;
    // The transfer's version word only told whether a comment follows; the
    // native data set it has become refers to no receiver files.
    FVersion = DataFileVersion::Standard;
}

void TMx4::ParseSamples()
{
    const int channels = FTransferHeader.ChannelCount;
    if (channels != 1 && channels != 2)
        return;
    const double date = PackedDateToDateTimeOrZero(FTransferHeader.Date);
    const std::array<float, 2> scales{FTransferHeader.Scale1, FTransferHeader.Scale2};
    // These are the bytes per sample after its float position: 2 for one channel, 4 for two.
    const qint64 readingBytes = qint64(channels) * qint64(sizeof(int16_t));
    // This limit counts records, not samples, and it is checked only before each sample.
    while (RecordCount() < kMaxSamples) {
        float position = 0;
        std::array<int16_t, 2> readings{};
        // The first incomplete sample ends the parse, and its bytes are dropped.
        if (!FStream.ReadValue(position) || FStream.Read(readings.data(), readingBytes) < readingBytes)
            return;
        for (int channel = 0; channel < channels; ++channel) {
            TQuintMesure* r = AppendRecord();
            if (!r)
                return;
            r->Kind = 3;
            r->ElArray = ElectrodeArray::Mixed;
            r->xM = position;
            r->xN = position;
            // Scale times raw reading, e.g. Scale1 0.5 and reading 200 give 100.
            r->Sp = scales[std::size_t(channel)] * float(readings[std::size_t(channel)]);
            r->Status.SetChannel(channel);
            r->Status.SetReserved1(channels);
            r->DateTime = date;
        }
    }
}

void TMx4::SaveToStream(int mode, bool keptOnly, int first, int last)
{
    if (FDeviceType == DeviceType::Vorlex)
        TKytral::SaveToStream(mode, keptOnly, first, last);
}

void TMx4::ReportRecords(QStringList& out, const TRowKeepList& rows, const ReportColumns& columns,
                         ProgressReporter* bar)
{
    if (FDeviceType == DeviceType::Vorlex)
        TKytral::ReportRecords(out, rows, columns, bar);
}
