#pragma once

#include "common/RowKeep.h"

class TKytral;

// What the position map reaches of the main window: its data set and keep
// list, and the node replacement dialog preset with a node's position (x, y)
// and elevation (z) as asked.
class PositionMapHost {
public:
    virtual ~PositionMapHost() = default;
    // Null when no data set is loaded.
    virtual TKytral* MapData() = 0;
    virtual const TRowKeepList& MapRowKeep() = 0;
    virtual void ReplaceNodeSpacing(double x, double y, double z, bool presetXY, bool presetZ) = 0;
};
