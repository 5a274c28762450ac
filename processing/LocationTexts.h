#pragma once

#include "common/TXYZPoint.h"

#include <QStringList>
#include <array>
#include <vector>

// The coordinate texts a location box offers, per axis x, y, z: each distinct
// text of the positions' coordinates once (general form, as NodeCoordinateText
// writes them), in the order of a sorted list box (by text, ignoring case, so
// "0", "10", "2").
using TLocationTexts = std::array<QStringList, 3>;
TLocationTexts LocationTexts(const std::vector<TXYZPoint>& positions);
