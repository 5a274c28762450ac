/*
 * Builds each axis's location texts: every coordinate is formatted by NodeCoordinateText, and
 * repeats are dropped per axis by text, in first-seen order.
 */
#include "processing/LocationTexts.h"

#include "processing/NodeMap.h"

#include <QSet>
#include <algorithm>

TLocationTexts LocationTexts(const std::vector<TXYZPoint>& positions)
{
    TLocationTexts lists;
    std::array<QSet<QString>, 3> seen;
    for (const TXYZPoint& p : positions) {
        const double coordinates[3] = {p.x, p.y, p.z};
        for (std::size_t axis = 0; axis < 3; ++axis) {
            const QString text = NodeCoordinateText(coordinates[axis]);
            if (!seen[axis].contains(text)) {
                seen[axis].insert(text);
                lists[axis].append(text);
            }
        }
    }
    for (QStringList& list : lists) {
        // The sort compares text, not value, so "2" follows "10". Being stable, it keeps
        // first-seen order among texts that differ only in case.
        std::stable_sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
    }
    return lists;
}
