/*
 * Reads the four fields of a masked address text and joins them with dots. Any field that is
 * blank, is not a number or lies outside 0-255 rejects the whole address.
 */
#include "download/SkyletAddress.h"

#include <QStringList>

namespace {

constexpr int kFieldCount = 4;
constexpr int kFieldWidth = 3;
constexpr int kFieldStride = 4;
constexpr int kLargestField = 255;

}  // namespace

std::optional<QString> SkyletAddressFromFields(const QString& displayed)
{
    QStringList fields;
    for (int i = 0; i < kFieldCount; ++i) {
        // Field i starts at character 4i, with one separator character between fields.
        const QString field = displayed.mid(i * kFieldStride, kFieldWidth).trimmed();
        bool ok = false;
        const int value = field.toInt(&ok);
        if (!ok || value < 0 || value > kLargestField)
            return std::nullopt;
        // Rendering the number again drops padding and leading zeros: a field "010" becomes 10.
        fields.append(QString::number(value));
    }
    return fields.join(QLatin1Char('.'));
}
