/*
 * Turns an array code and a column map into the fixed-size profile bytes and back, writing through
 * WriteFileAtomically and reading at most one profile's length from a file.
 */
#include "converter/MapProfile.h"

#include "converter/ConverterDataSet.h"
#include "platform/AtomicFile.h"
#include "platform/Interaction.h"

#include <QFile>
#include <algorithm>

QByteArray MapProfileBytes(int arrayCode, const TColumnMap& map)
{
    QByteArray bytes(kMapProfileSize, '\0');
    bytes[0] = char(arrayCode);
    for (int k = 0; k < kMaxInputColumns; ++k)
        bytes[1 + k] = char(map[std::size_t(k)] & 0xFF);
    return bytes;
}

void SaveMapProfile(const QString& path, int arrayCode, const TColumnMap& map)
{
    WriteFileAtomically(path, MapProfileBytes(arrayCode, map));
}

std::optional<int> ApplyMapProfile(const QByteArray& bytes, ColumnMapping& mapping, Interaction& ui)
{
    // An empty profile gives -1 and so is refused like a bad code.
    const int arrayCode = bytes.isEmpty() ? -1 : uint8_t(bytes[0]);
    if (arrayCode < 0 || arrayCode >= ConverterDataSet::kArrayCount) {
        ui.ShowMessage(InvalidFileText());
        return std::nullopt;
    }
    // A 10-byte profile sets columns 0 to 8 and leaves the rest as they were.
    const int entries = std::min<int>(int(bytes.size()) - 1, kMaxInputColumns);
    for (int k = 0; k < entries; ++k) {
        const int code = uint8_t(bytes[1 + k]);
        mapping.SetEntry(k, code < kDestinationCount ? code : 0);
    }
    return arrayCode;
}

std::optional<int> LoadMapProfile(const QString& path, ColumnMapping& mapping, Interaction& ui)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ui.ShowMessage(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    return ApplyMapProfile(file.read(kMapProfileSize), mapping, ui);
}
