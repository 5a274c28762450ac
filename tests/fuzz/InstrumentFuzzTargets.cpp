/*
 * Runs the small instruments' decoders over fuzz input and aborts when a round trip breaks. Both
 * meter images go through FuzzMeterImage: load, save in mode 2 and keep that image, reload, save
 * again and compare. For a device type other than Vorlex, the input is then loaded again, saved in
 * mode 1 and checked by CheckHeadRewrite against the kept image. The dump and transfer targets
 * check their saved image's size through CheckNativeImage. Each target keeps one static data set
 * across inputs.
 */
#include "tests/fuzz/InstrumentFuzzTargets.h"

#include "download/TKytralTiko.h"
#include "download/TMx4.h"
#include "download/TTavik10.h"
#include "download/TTiko1_1.h"
#include "platform/MemoryStream.h"
#include "tests/fuzz/FuzzImages.h"

#include <QByteArray>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The native image a decoder built holds the header and every record of the
// kind the decoder gives.
void CheckNativeImage(const TKytral& decoded, int kind)
{
    // Header plus fixed bytes per record for the kind; e.g. 10 records of kind 1 must give
    // kHeaderSize + 10 × StoredRecordBytes(1).
    const qint64 expected = TKytral::kHeaderSize + qint64(decoded.RecordCount()) * qint64(StoredRecordBytes(kind));
    if (decoded.FStream.Size() != expected)
        std::abort();
}

// A head rewrite keeps every stored record: in place behind a whole head, or
// by rebuilding the image of a meter's short head whole.
void CheckHeadRewrite(const QByteArray& input, const QByteArray& rewritten, const QByteArray& rebuilt)
{
    // The version is the image's leading bytes; an input shorter than a header leaves it at its
    // starting value.
    TDataFileVersion version = 0;
    if (input.size() >= TKytral::kHeaderSize)
        std::memcpy(&version, input.constData(), sizeof version);
    const bool inPlace = SmallMeter::ImageHasComment(version);
    // In place, only the bytes past the header must match the input; otherwise the whole rewrite
    // must equal the first mode-2 image.
    if (inPlace ? rewritten.mid(TKytral::kHeaderSize) != input.mid(TKytral::kHeaderSize) : rewritten != rebuilt)
        std::abort();
}

template <typename TData>
int FuzzMeterImage(TData& data, const uint8_t* bytes, std::size_t size)
{
    data.Clear();
    LoadImage(data, bytes, size);
    data.LoadFromStream();
    const int rows = data.RecordCount();
    data.SaveToStream(2, false, 0, 0);
    static QByteArray first;
    KeepCopy(first, data.FStream.Bytes());
    // A reload of the saved image and a second save must give the same record count and the same
    // bytes as the first save.
    data.LoadFromStream();
    data.SaveToStream(2, false, 0, 0);
    if (data.RecordCount() != rows || data.FStream.Bytes() != first)
        std::abort();

    // The raw input is loaded again rather than the saved image, so the head rewrite sees the
    // bytes as they came.
    if (data.FDeviceType != DeviceType::Vorlex) {
        const QByteArray input = InputBytes(bytes, size);
        LoadImage(data, input);
        data.SaveToStream(1, false, 0, 0);
        CheckHeadRewrite(input, data.FStream.Bytes(), first);
    }

    ReportAllRows(data);
    return 0;
}

}  // namespace

int FuzzTavik10Dump(const uint8_t* bytes, std::size_t size)
{
    static auto data = std::make_unique<TTavik10>();
    MemoryStream dump;
    dump.Assign(InputBytes(bytes, size));
    data->DecodeDump(dump);
    CheckNativeImage(*data, 1);
    return 0;
}

int FuzzTikoImage(const uint8_t* bytes, std::size_t size)
{
    static auto data = std::make_unique<TKytralTiko>();
    return FuzzMeterImage(*data, bytes, size);
}

int FuzzTiko1_1Image(const uint8_t* bytes, std::size_t size)
{
    static auto data = std::make_unique<TTiko1_1>();
    return FuzzMeterImage(*data, bytes, size);
}

int FuzzMx4Transfer(const uint8_t* bytes, std::size_t size)
{
    static auto data = std::make_unique<TMx4>();
    data->Clear();
    LoadImage(*data, bytes, size);
    data->LoadFromStream();
    // A transfer must load as a Vorlex data set; any other device type after the load aborts.
    if (data->FDeviceType != DeviceType::Vorlex)
        std::abort();
    data->SaveToStream(2, false, 0, 0);
    CheckNativeImage(*data, 3);
    ReportAllRows(*data);
    return 0;
}
