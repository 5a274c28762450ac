/*
 * Supports the six-box node dialog: NodeBoxValues fills the boxes, NodeBoxProblem serves as the OK
 * check, and ReadNodeBox converts the texts once they have passed.
 */
#include "processing/NodeBox.h"

#include "platform/NumberFormat.h"

TNodeBoxValues NodeBoxValues(const std::vector<TXYZPoint>& positions)
{
    TNodeBoxValues values;
    values.lists = LocationTexts(positions);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        // value(0) gives an empty text for an axis without positions. Each axis starts with from
        // equal to to.
        const QString first = values.lists[axis].value(0);
        values.texts[axis] = first;
        values.texts[axis + 3] = first;
    }
    return values;
}

std::optional<QString> NodeBoxProblem(const std::array<QString, 6>& texts)
{
    static const char* const kReversed[] = {"Xfrom > Xto", "Yfrom > Yto", "Zfrom > Zto"};
    try {
        // The to text is converted before the from text, so when both are bad the to's message is
        // the one returned. The first reversed axis, in x, y, z order, is reported.
        for (std::size_t axis = 0; axis < 3; ++axis) {
            const double to = StrToFloat(texts[axis + 3]);
            const double from = StrToFloat(texts[axis]);
            if (from > to)
                return QString::fromLatin1(kReversed[axis]);
        }
    } catch (const NumberError& error) {
        return error.Text();
    }
    return std::nullopt;
}

TNodeBox ReadNodeBox(const std::array<QString, 6>& texts)
{
    std::array<float, 6> v{};
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = float(StrToFloat(texts[i]));
    return {v[0], v[1], v[2], v[3], v[4], v[5]};
}
