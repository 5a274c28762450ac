#pragma once

#include "common/MapPoint.h"
#include "common/RowKeep.h"
#include "common/TXYZPoint.h"

#include <array>
#include <optional>
#include <vector>

class TKytral;

// The position map's 3D view without widgets: the distinct electrodes of the
// kept rows in five subsets, and one scale on the three axes. Points are
// electrode positions (x, y, z); the view shows x across, z upwards and y in
// depth.
struct Scatter3DModel {
    enum Subset { Current = 0, Potential = 1, Selected = 2, HighlightAB = 3, HighlightMN = 4, SubsetCount = 5 };
    struct Rgb {
        int red, green, blue;
    };
    static constexpr std::array<Rgb, SubsetCount> kColours = {
        {{255, 0, 0}, {0, 0, 128}, {255, 255, 0}, {255, 165, 249}, {0, 255, 255}}};

    struct Range {
        double lower = 0;
        double upper = 0;
        double Span() const { return upper - lower; }
    };

    std::array<std::vector<TXYZPoint>, SubsetCount> subsets;
    // Equal spans (the largest of the three), each centred on its data; all
    // zero when no electrode is drawn.
    Range x, y, z;
};

// Each electrode of the kept rows in row order, A, B, M, N, drawn once (the
// first met within 0.001 m on every axis decides its subset): in Selected
// when it equals a point of selection, else in Current (A, B) or Potential
// (M, N). An electrode at exactly the hidden remote in plan is left out.
// The highlight's first two points (unless at the hidden remote) go to
// HighlightAB, its next two to HighlightMN.
Scatter3DModel BuildScatter3DModel(const TKytral& data, const TRowKeepList& rows,
                                   const std::vector<TXYZPoint>& selection, const std::vector<TXYZPoint>& highlight,
                                   const std::optional<TMapPoint>& hiddenRemote);
