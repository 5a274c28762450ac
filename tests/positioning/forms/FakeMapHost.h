#pragma once

#include "common/TKytralVorlex.h"
#include "platform/Progress.h"
#include "positioning/PositionMapHost.h"

#include <memory>
#include <vector>

// The main window as the position map sees it: a data set of its own, the
// node replacements asked for, and the electrode edits run at once.
class FakeMapHost : public PositionMapHost {
public:
    TKytral* MapData() override { return data.get(); }
    const TRowKeepList& MapRowKeep() override { return rows; }
    void ReplaceNodeSpacing(double x, double y, double z, bool presetXY, bool presetZ) override
    {
        replacements.push_back({x, y, z, double(presetXY), double(presetZ)});
    }
    bool EditElectrodes(const ElectrodeEdit& edit) override
    {
        ++edits;
        return edit(*data, rows, NullProgress::Instance());
    }

    std::unique_ptr<TKytral> data = std::make_unique<TKytralVorlex>();
    TRowKeepList rows;
    std::vector<std::vector<double>> replacements;
    int edits = 0;
};
