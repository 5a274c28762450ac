#pragma once

#include <QRect>
#include <QSize>
#include <vector>

// A window placement brought onto the screens (their available areas, the
// primary one first): the window goes to the screen it overlaps most, or to
// the primary one when it overlaps none; it is made no larger than that
// screen; on each axis where it lies wholly off the screen it moves to the
// screen's edge at the start, and where it sticks out it moves back in.
QRect FitWindowToScreens(const QRect& window, const std::vector<QRect>& screens);

// Where a window whose frame is frameSize goes when centred on an owner's
// frame: no larger than the available area, centred on the owner, then brought
// wholly into the available area as above.
QRect CentredRect(const QRect& owner, const QSize& frameSize, const QRect& available);
