#include "tests/fuzz/ReceiverFuzzTargets.h"

#include "download/TKytralV9.h"
#include "download/TTavik6.h"
#include "platform/MemoryStream.h"
#include "tests/fuzz/FuzzImages.h"

#include <QByteArray>
#include <cstdlib>

namespace {

const QByteArray& SavedImage(StoredRecordFamily& data)
{
    data.SaveToStream(2, false, 0, 0);
    return data.FStream.Bytes();
}

// The data set is cleared, not made anew, for each input: a load takes the
// device type and the Cole-Cole mark from the image it reads.
void RoundTrip(StoredRecordFamily& data, const QByteArray& image, bool rawTransfer)
{
    data.Clear();  // the file image holds the header alone
    if (rawTransfer) {
        MemoryStream raw;
        raw.Assign(image);
        static_cast<TKytralV9&>(data).LoadRawDump(raw);
    } else {
        LoadImage(data, image);
    }
    data.LoadFromStream();
    static QByteArray first;
    KeepCopy(first, SavedImage(data));
    data.LoadFromStream();
    if (SavedImage(data) != first)
        std::abort();
    // The report reads the image saved last, the same as the first.
    ReportAllRows(data);
}

}  // namespace

int FuzzTavik6(const uint8_t* data, std::size_t size)
{
    static TTavik6 family;
    RoundTrip(family, InputBytes(data, size), false);
    return 0;
}

int FuzzTavik6_20(const uint8_t* data, std::size_t size)
{
    static TTavik6_20 family;
    RoundTrip(family, InputBytes(data, size), false);
    return 0;
}

int FuzzKytralV9(const uint8_t* data, std::size_t size)
{
    static TKytralV9 family;
    RoundTrip(family, InputBytes(data, size), false);
    return 0;
}

int FuzzK3r(const uint8_t* data, std::size_t size)
{
    static TKytralV9 family;
    RoundTrip(family, InputBytes(data, size), true);
    return 0;
}
