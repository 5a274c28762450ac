#include "tests/fuzz/ZorvanDownloadFuzzTarget.h"

#include "download/TKytralZorvan.h"
#include "platform/Progress.h"
#include "tests/fuzz/ScriptedBytesPort.h"

#include <cstdlib>

namespace {

// The fewest bytes a kept row takes on the line: a version 1 record with
// its number and check word.
constexpr std::size_t kLeastRowBytes = 4 + 236 + 4;

}  // namespace

int FuzzZorvanDownload(const uint8_t* data, std::size_t size)
{
    static InstantClock clock;
    static ScriptedBytesPort port(clock);
    static TKytralZorvan dataSet;
    static NullProgress bar;
    if (size < 1)
        return 0;
    port.Load(data + 1, size - 1);
    const QByteArray linkText = (data[0] & 1) ? QByteArray("5551234") : QByteArray();
    dataSet.Download(port, 1, 45000, QByteArray("*"), &bar, {}, linkText);
    const std::size_t rows = std::size_t(dataSet.RecordCount());
    if (rows * kLeastRowBytes > size)
        std::abort();
    // The image is rebuilt whatever ended the transfer.
    if (rows > 0 && dataSet.FStream.Size() <= TKytral::kHeaderSize)
        std::abort();
    return 0;
}
