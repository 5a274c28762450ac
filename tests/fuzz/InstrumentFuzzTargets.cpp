#include "tests/fuzz/InstrumentFuzzTargets.h"

#include "common/TKytralVorlex.h"
#include "download/TKytralTiko.h"
#include "download/TMx4.h"
#include "download/TTavik10.h"
#include "download/TTiko1_1.h"
#include "platform/MemoryStream.h"

#include <QByteArray>
#include <QStringList>
#include <cstdlib>
#include <memory>

namespace {

QByteArray Bytes(const uint8_t* data, std::size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

TRowKeepList AllKept(const TKytral& data)
{
    return TRowKeepList(std::size_t(data.RecordCount()), TRowKeepEntry{true, QByteArray("1")});
}

// The native image a decoder built must read back as the same records.
void CheckNativeImage(const TKytral& decoded)
{
    static auto native = std::make_unique<TKytralVorlex>();
    native->FStream.CopyFrom(decoded.FStream);
    native->LoadFromStream();
    if (native->RecordCount() != decoded.RecordCount())
        std::abort();
}

template <typename TData>
int FuzzMeterImage(TData& data, TDeviceType deviceType, const uint8_t* bytes, std::size_t size)
{
    data.FDeviceType = deviceType;
    data.FStream.Assign(Bytes(bytes, size));
    data.LoadFromStream();
    const int rows = data.RecordCount();
    data.SaveToStream(2, false, 0, 0);
    const QByteArray first = data.FStream.Bytes();
    data.LoadFromStream();
    data.SaveToStream(2, false, 0, 0);
    if (data.RecordCount() != rows || data.FStream.Bytes() != first)
        std::abort();

    // A head rewrite keeps every stored record of the meter's own layout.
    if (data.FDeviceType != DeviceType::Vorlex) {
        data.FStream.Assign(Bytes(bytes, size));
        data.SaveToStream(1, false, 0, 0);
        data.LoadFromStream();
        if (data.RecordCount() != rows)
            std::abort();
    }

    QStringList report;
    data.ReportRecords(report, AllKept(data), {}, nullptr);
    return 0;
}

}  // namespace

int FuzzTavik10Dump(const uint8_t* bytes, std::size_t size)
{
    static auto data = std::make_unique<TTavik10>();
    MemoryStream dump;
    dump.Assign(Bytes(bytes, size));
    data->DecodeDump(dump);
    CheckNativeImage(*data);
    return 0;
}

int FuzzTikoImage(const uint8_t* bytes, std::size_t size)
{
    static auto data = std::make_unique<TKytralTiko>();
    return FuzzMeterImage(*data, DeviceType::Tiko, bytes, size);
}

int FuzzTiko1_1Image(const uint8_t* bytes, std::size_t size)
{
    static auto data = std::make_unique<TTiko1_1>();
    return FuzzMeterImage(*data, DeviceType::Tiko1_1, bytes, size);
}

int FuzzMx4Transfer(const uint8_t* bytes, std::size_t size)
{
    static auto data = std::make_unique<TMx4>();
    data->FDeviceType = DeviceType::Mx4;
    data->FStream.Assign(Bytes(bytes, size));
    data->LoadFromStream();
    if (data->FDeviceType != DeviceType::Vorlex)
        std::abort();
    data->SaveToStream(2, false, 0, 0);
    CheckNativeImage(*data);
    QStringList report;
    data->ReportRecords(report, AllKept(*data), {}, nullptr);
    return 0;
}
