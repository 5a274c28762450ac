#include "tests/fuzz/DataFileFuzzTarget.h"

#include "common/TKytralVorlex.h"

#include <QByteArray>
#include <cstdlib>
#include <memory>

namespace {

QByteArray ReadAndWrite(const QByteArray& image)
{
    auto data = std::make_unique<TKytralVorlex>();
    data->FStream.Assign(image);
    data->LoadFromStream();
    data->SaveToStream(2, false, 0, 0);
    return data->FStream.Bytes();
}

}  // namespace

int FuzzDataFile(const uint8_t* data, std::size_t size)
{
    const QByteArray first = ReadAndWrite(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (ReadAndWrite(first) != first)
        std::abort();
    return 0;
}
