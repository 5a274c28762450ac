#include "tests/fuzz/ReceiverFuzzTargets.h"

#include "download/TKytralV9.h"
#include "download/TTavik6.h"
#include "platform/MemoryStream.h"

#include <QByteArray>
#include <QStringList>
#include <cstdlib>
#include <cstring>

namespace {

// Back to the state of a data set just made, without making one: a load takes
// the device type and the Cole-Cole mark from the image it reads.
void Reset(StoredRecordFamily& data, TDeviceType type)
{
    data.FDeviceType = type;
    data.FHasIpWindows = 1;
    data.FHasColeCole = 0;
    data.FVersion = DataFileVersion::Standard;
    std::memset(data.FComment, 0, sizeof data.FComment);
}

QByteArray SaveAndLoad(StoredRecordFamily& data)
{
    data.SaveToStream(2, false, 0, 0);
    QByteArray image = data.FStream.Bytes();
    data.LoadFromStream();
    return image;
}

void RoundTrip(StoredRecordFamily& data, TDeviceType type, const QByteArray& image, bool rawTransfer)
{
    Reset(data, type);
    if (rawTransfer) {
        MemoryStream raw;
        raw.Assign(image);
        data.ClearRecords();
        data.SaveToStream(2, false, 0, 0);  // the header alone
        static_cast<TKytralV9&>(data).LoadRawDump(raw);
    } else {
        data.FStream.Assign(image);
    }
    data.LoadFromStream();
    const QByteArray first = SaveAndLoad(data);
    if (SaveAndLoad(data) != first)
        std::abort();
    TRowKeepList rows(std::size_t(data.RecordCount()), {true, {}});
    QStringList report;
    data.ReportRecords(report, rows, {}, nullptr);
}

QByteArray Bytes(const uint8_t* data, std::size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

}  // namespace

int FuzzTavik6(const uint8_t* data, std::size_t size)
{
    static TTavik6 family;
    RoundTrip(family, DeviceType::Tavik6, Bytes(data, size), false);
    return 0;
}

int FuzzTavik6_20(const uint8_t* data, std::size_t size)
{
    static TTavik6_20 family;
    RoundTrip(family, DeviceType::Tavik6_20, Bytes(data, size), false);
    return 0;
}

int FuzzKytralV9(const uint8_t* data, std::size_t size)
{
    static TKytralV9 family;
    RoundTrip(family, DeviceType::V9, Bytes(data, size), false);
    return 0;
}

int FuzzK3r(const uint8_t* data, std::size_t size)
{
    static TKytralV9 family;
    RoundTrip(family, DeviceType::V9, Bytes(data, size), true);
    return 0;
}
