/*
 * Runs the store-by-store download for one of three record families against a port scripted with
 * the input, then checks the result. No more stores may be kept than whole frames in the input.
 * The image must grow by exactly one record size per kept store, and reloading it must give the
 * same count.
 */
#include "tests/fuzz/StoreDownloadFuzzTarget.h"

#include "download/StoreDownload.h"
#include "download/TKytralV9.h"
#include "download/TTavik6.h"
#include "tests/fuzz/ScriptedBytesPort.h"

#include <cstdlib>

namespace {

void Download(StoredRecordFamily& family, const StoreFormat& format, const uint8_t* data, std::size_t size)
{
    static InstantClock clock;
    static ScriptedBytesPort port(clock);
    static NullProgress bar;
    family.Clear();  // the file image holds the header alone
    const qint64 header = family.FStream.Size();
    port.Load(data + 2, size - 2);
    // data[0] / 3 % 4 gives 0 to 3, so the first store is 1 to 4. The mask always has its two low
    // bits set and stays within ten bits. For example, data[1] = 0x81 gives (0x204 | 3) & 0x3FF =
    // 0x207.
    const StoreRequest request{1 + data[0] / 3 % 4, 2500, ((data[1] << 2) | 3) & 0x3FF};
    const StoreLoopResult result = DownloadStores(port, family, format, request, &bar);
    const qint64 frames = qint64(size - 2) / format.frameSize;
    if (result.kept > frames || family.FStream.Size() != header + qint64(result.kept) * format.recordSize)
        std::abort();
    family.LoadFromStream();
    if (family.RecordCount() != result.kept)
        std::abort();
}

}  // namespace

int FuzzStoreDownload(const uint8_t* data, std::size_t size)
{
    static TTavik6 tavik6;
    static TTavik6_20 tavik6_20;
    static TKytralV9 v9;
    if (size < 2)
        return 0;
    switch (data[0] % 3) {
    case 0:
        Download(tavik6, StoreFormat::Of<TTavik6>(), data, size);
        break;
    case 1:
        Download(tavik6_20, StoreFormat::Of<TTavik6_20>(), data, size);
        break;
    default:
        Download(v9, StoreFormat::Of<TKytralV9>(), data, size);
        break;
    }
    return 0;
}
