#include "platform/WindowPlacement.h"

#include <algorithm>

namespace {

qint64 OverlapArea(const QRect& a, const QRect& b)
{
    const QRect overlap = a.intersected(b);
    return overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
}

// The start of a span of the given length on an axis from start to start + size.
// Sums in 64 bits: a stored position near the end of the int range must not overflow.
int FitSpan(int position, int length, int start, int size)
{
    const qint64 end = qint64(start) + size;
    if (qint64(position) + length <= start || position >= end)
        return start;
    return int(std::clamp<qint64>(position, start, end - length));
}

}  // namespace

QRect FitWindowToScreens(const QRect& window, const std::vector<QRect>& screens)
{
    if (screens.empty())
        return window;
    const QRect* screen = &screens.front();
    qint64 best = 0;
    for (const QRect& candidate : screens) {
        const qint64 area = OverlapArea(window, candidate);
        if (area > best) {
            best = area;
            screen = &candidate;
        }
    }
    const int width = std::min(window.width(), screen->width());
    const int height = std::min(window.height(), screen->height());
    return QRect(FitSpan(window.x(), width, screen->x(), screen->width()),
                 FitSpan(window.y(), height, screen->y(), screen->height()), width, height);
}

QRect CentredRect(const QRect& owner, const QSize& frameSize, const QRect& available)
{
    const QSize size = frameSize.boundedTo(available.size());
    const QRect centred(owner.x() + (owner.width() - size.width()) / 2, owner.y() + (owner.height() - size.height()) / 2,
                        size.width(), size.height());
    return FitWindowToScreens(centred, {available});
}
