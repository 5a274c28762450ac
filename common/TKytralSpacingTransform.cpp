// Conversion of the raw spacing values some instruments store in the x fields
// into electrode positions along a line.
#include "common/TKytral.h"

#include <optional>

namespace {

// The raw remote-electrode coordinate.
constexpr float kRemote = 99999.99f;

struct LinePositions {
    float xA, xB, xM, xN;
    float yCurrent, yPotential;
};

// Positions from the raw values p0 .. p3 (the four x fields in order); none for
// an array whose raw values the program cannot place.
std::optional<LinePositions> PositionsFromRaw(int array, float p0, float p1, float p2, float p3)
{
    // Dipole lengths run in the direction the line was laid out.
    const float s = p1 - p0 >= 0.0f ? 1.0f : -1.0f;
    switch (array) {
    case ElectrodeArray::DipoleDipole:
        return LinePositions{p0 - p2 * s, p0, p1, p1 + p2 * s, p3, p3};
    case ElectrodeArray::PoleDipole:
        return LinePositions{p0, kRemote, p1, p1 + p2 * s, p3, p3};
    case ElectrodeArray::PolePole:
        return LinePositions{p0, kRemote, p0 != p1 ? p1 : p1 + p2, kRemote, p3, p3};
    case ElectrodeArray::GradientRectangle:
        return LinePositions{-p3, p3, p0, p0 + p2, 0.0f, p1};
    case ElectrodeArray::SchlumbergerVes:
        return LinePositions{-p0, p0, -p1, p1, p2, p2};
    case ElectrodeArray::SchlumbergerProfile:
        return LinePositions{p0 - p1, p1 + p0, p0 - p2, p2 + p0, p3, p3};
    case ElectrodeArray::WennerVes:
        return LinePositions{-3.0f * p0 / 2.0f, 3.0f * p0 / 2.0f, -p0 / 2.0f, p0 / 2.0f, p1, p1};
    case ElectrodeArray::WennerProfile:
        return LinePositions{p0 - 3.0f * p1 / 2.0f, p0 + 3.0f * p1 / 2.0f, p0 - p1 / 2.0f, p0 + p1 / 2.0f, p2, p2};
    default:
        return std::nullopt;
    }
}

}  // namespace

TKytral::SpacingTransformResult TKytral::TransformSpacingXyz(const TRowKeepList& rows)
{
    SpacingTransformResult result;
    for (int i = 0; i < RecordCount(); ++i) {
        TQuintMesure& r = *Record(i);
        if (!IsRowKept(rows, i) || r.HasXyz != 0)
            continue;
        // Raw rows hold the short remote position, whatever the array.
        if (Geometry().longSpacing) {
            Geometry().longSpacing = false;
            result.clearedLongSpacing = true;
        }
        const std::optional<LinePositions> p = PositionsFromRaw(r.ElArray, r.xA, r.xB, r.xM, r.xN);
        if (!p)
            continue;
        r.HasXyz = 1;
        ++result.convertedRows;
        FChanged[std::size_t(i)] = true;
        r.xA = p->xA;
        r.xB = p->xB;
        r.xM = p->xM;
        r.xN = p->xN;
        r.yA = r.yB = p->yCurrent;
        r.yM = r.yN = p->yPotential;
        FDeviceType = DeviceType::Vorlex;
    }
    return result;
}
