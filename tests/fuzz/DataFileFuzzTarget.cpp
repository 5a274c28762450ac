#include "tests/fuzz/DataFileFuzzTarget.h"

#include "common/GeometryOptions.h"
#include "common/TKytralLintor.h"
#include "common/TKytralVorlex.h"
#include "tests/fuzz/FuzzImages.h"

#include <QByteArray>
#include <cstdlib>

namespace {

// What the first input bytes choose.
struct Choices {
    bool longSpacing = false;
    bool lintor = false;
    int mode = 2;
    bool keptOnly = false;
    int first = 0;
    int last = 0;
    // The image is repeated past the 64000 records a data set holds.
    bool overfull = false;
};

Choices Choose(const uint8_t* options)
{
    Choices c;
    c.longSpacing = options[0] & 1;
    c.lintor = options[0] & 2;
    switch ((options[0] >> 2) & 3) {
    case 1:
        c.mode = 1;  // the header rewritten in place when the blocks allow it
        break;
    case 2:
        c.keptOnly = true;  // as the time-lapse difference writes
        break;
    case 3:
        c.first = options[2] % 16;  // as the split writes a run of records
        c.last = options[3] % 16;
        break;
    default:
        break;
    }
    // Rare, as each such input reads some 20 MB.
    c.overfull = (options[0] & 0x10) != 0 && options[1] == 0xA5 && options[2] == 0x5A;
    return c;
}

// One data set of each class serves every input, cleared in between, as the
// program reads file after file.
TKytral& DataSet(bool lintor)
{
    static TKytralVorlex vorlex;
    static TKytralLintor lintorData;
    return lintor ? static_cast<TKytral&>(lintorData) : vorlex;
}

const QByteArray& ReadAndWrite(const QByteArray& image, const Choices& c, GeometryOptions& geometry)
{
    TKytral& data = DataSet(c.lintor);
    data.Clear();
    geometry.longSpacing = c.longSpacing;
    data.SetServices({nullptr, nullptr, &geometry});
    LoadImage(data, image);
    data.LoadFromStream();
    const bool canonical = data.ParsedImageIsCanonical();
    data.SaveToStream(c.mode, c.keptOnly, c.first, c.last);
    // An image the parse calls canonical is what a whole rebuild writes: an
    // open keeps such an image rather than writing it again.
    const bool whole = c.mode == 2 && !c.keptOnly && c.first == 0 && c.last == 0;
    if (canonical && whole && data.FStream.Bytes() != image)
        std::abort();
    return data.FStream.Bytes();
}

QByteArray Overfull(const QByteArray& image)
{
    constexpr qint64 kEnough = TKytral::kHeaderSize + TKytral::kColeColeBlockSize +
                               (TKytral::kMaxRecords + 1) * qint64(sizeof(TQuintMesure) + sizeof(TWaveFileRef));
    if (image.isEmpty())
        return image;
    return image.repeated(qsizetype(kEnough / image.size() + 1));
}

}  // namespace

int FuzzDataFile(const uint8_t* data, std::size_t size)
{
    constexpr std::size_t kOptionBytes = 4;
    if (size < kOptionBytes)
        return 0;
    Choices c = Choose(data);
    const QByteArray image = InputBytes(data + kOptionBytes, size - kOptionBytes);

    static GeometryOptions geometry;
    if (c.overfull) {
        // The first 64000 records are kept; a few are written, to stay fast.
        c.first = 0;
        c.last = 16;
        ReadAndWrite(Overfull(image), c, geometry);
        return 0;
    }
    static QByteArray first;
    KeepCopy(first, ReadAndWrite(image, c, geometry));
    // What was written reads back to itself; a range is written whole then.
    c.first = c.last = 0;
    if (ReadAndWrite(first, c, geometry) != first)
        std::abort();
    return 0;
}
