#pragma once

#include "common/RowKeep.h"

#include <functional>

class ProgressReporter;
class TKytral;

// What the position map reaches of the main window: its data set and keep
// list, and the node replacement dialog preset with a node's position (x, y)
// and elevation (z) as asked, and the main window's long command for the
// electrode edits of the map.
class PositionMapHost {
public:
    // An edit of the electrodes of the kept rows; false when it was stopped
    // through the progress and changed nothing.
    using ElectrodeEdit = std::function<bool(TKytral& data, const TRowKeepList& rows, ProgressReporter& progress)>;

    virtual ~PositionMapHost() = default;
    // Null when no data set is loaded.
    virtual TKytral* MapData() = 0;
    virtual const TRowKeepList& MapRowKeep() = 0;
    virtual void ReplaceNodeSpacing(double x, double y, double z, bool presetXY, bool presetZ) = 0;
    // Runs the edit as a long command that Cancel may stop. After an edit that
    // went through, the file image is rebuilt, the grid refreshed and the data
    // marked unsaved. Returns whether the edit went through (false without data).
    virtual bool EditElectrodes(const ElectrodeEdit& edit) = 0;
};
