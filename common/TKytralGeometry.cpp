// Electrode geometry of the records: mid points, geometric factor, pseudo
// depth, spacings, levels and the lists of distinct electrodes and keys.
//
// Arithmetic on coordinates is single precision, as the record fields are;
// comparisons against the decimal limits are made on the exact float value.
#include "common/TKytral.h"

#include "common/DistinctPoints.h"
#include "common/RowLoops.h"
#include "platform/Interaction.h"
#include "platform/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <unordered_map>

namespace {

// ---- Remote electrodes: each query has its own limit. ----

bool CountsForMidPoint(float v, bool longSpacing)
{
    // A coordinate counts as a present electrode when its magnitude is below 99998, or below
    // 9999998 with longSpacing. For example, 150000 is remote normally but present with long
    // spacing. A NaN fails both comparisons, so it is always remote.
    const float magnitude = std::fabs(v);
    return magnitude < 99998.0 || (longSpacing && magnitude < 9999998.0);
}

// Unlike the mid-point rule, the signed value is compared rather than its magnitude, so any
// negative x counts as present. The short-spacing limit here is 99999. A NaN counts as remote.
bool CountsForFactor(float x, bool longSpacing)
{
    return x < 99999.0 || (longSpacing && x < 9999998.0);
}

// GeneralDepth compares against this with a strict greater-than, so a coordinate exactly at the
// limit is still treated as present.
float DepthRemoteLimit(bool longSpacing)
{
    return longSpacing ? 9999998.0f : 99998.99f;
}

// ---- Mid points ----

float PairMean(float first, float second, bool longSpacing)
{
    // Only the coordinates that count as present are averaged, and the mean is 0 when both are
    // remote. For example, 10 and 100000 without long spacing give 10.
    float sum = 0.0f;
    int count = 0;
    for (float v : {first, second}) {
        if (CountsForMidPoint(v, longSpacing)) {
            sum += v;
            ++count;
        }
    }
    return count == 0 ? 0.0f : sum / float(count);
}

float MidPoint(float a, float b, float m, float n, bool longSpacing)
{
    const float current = PairMean(a, b, longSpacing);
    const float potential = PairMean(m, n, longSpacing);
    // The result lies halfway between the current-pair mean and the potential-pair mean. With A=0,
    // B remote, M=4 and N=6, the current mean is 0, the potential mean is 5, and the mid point is
    // 2.5.
    return current + (potential - current) / 2.0f;
}

float MidpointOffsetOf(const TQuintMesure& r, bool longSpacing)
{
    // The result is 0 as soon as any electrode is remote. After sorting, outer pair minus inner
    // pair is taken: for 0, 1, 2, 4 this gives |0+4-1-2|/2 = 0.5.
    std::array<float, 4> x = {r.xA, r.xB, r.xM, r.xN};
    for (float v : x) {
        if (!CountsForMidPoint(v, longSpacing))
            return 0.0f;
    }
    std::sort(x.begin(), x.end());  // no NaN here: a NaN fails the rule above
    return std::fabs(x[0] + x[3] - x[1] - x[2]) / 2.0f;
}

// ---- Distances ----

// An electrode's position as the record stores it.
struct Node {
    float x, y, z;
    TXYZPoint Point() const { return {x, y, z}; }
};
// Each of these picks one electrode's coordinates, so electrode choice can be passed as a NodeOf
// function pointer.
Node NodeA(const TQuintMesure& r) { return {r.xA, r.yA, r.zA}; }
Node NodeB(const TQuintMesure& r) { return {r.xB, r.yB, r.zB}; }
Node NodeM(const TQuintMesure& r) { return {r.xM, r.yM, r.zM}; }
Node NodeN(const TQuintMesure& r) { return {r.xN, r.yN, r.zN}; }

float PlanDistance(float x1, float y1, float x2, float y2)
{
    const float dx = x1 - x2;
    const float dy = y1 - y2;
    // This is a horizontal distance only: z is ignored, unlike the three-dimensional distance used
    // by the geometric factor.
    return std::sqrt(dx * dx + dy * dy);
}

struct PlanDistances {
    float AM, BM, AN, BN, MN, AB;

    // Remote electrodes are included, so a remote coordinate gives a very large but finite
    // distance unless it is NaN or its square overflows a float.
    explicit PlanDistances(const TQuintMesure& r)
        : AM(PlanDistance(r.xA, r.yA, r.xM, r.yM)),
          BM(PlanDistance(r.xB, r.yB, r.xM, r.yM)),
          AN(PlanDistance(r.xA, r.yA, r.xN, r.yN)),
          BN(PlanDistance(r.xB, r.yB, r.xN, r.yN)),
          MN(PlanDistance(r.xM, r.yM, r.xN, r.yN)),
          AB(PlanDistance(r.xA, r.yA, r.xB, r.yB))
    {
    }

    bool AllFinite() const
    {
        return std::isfinite(AM) && std::isfinite(BM) && std::isfinite(AN) && std::isfinite(BN) &&
               std::isfinite(MN) && std::isfinite(AB);
    }

    // On a tie, MN is returned.
    float ShorterDipole() const { return MN <= AB ? MN : AB; }
};

// ---- Pseudo depth ----

float PoleDipoleCurve(float n)
{
    return 0.127613095f + n * (0.397614583f - 0.000915179f * n);
}

float DipoleDipoleCurve(float n)
{
    return 0.1416933f + n * (0.27642f - 0.0018333f * n);
}

// A dipole of length 0 would divide by zero.
float UsableLength(float length)
{
    // Only an exact zero is replaced. Negative or tiny non-zero lengths pass through unchanged.
    return length == 0.0f ? 0.0001f : length;
}

float ScaledDepth(float (*curve)(float), float length, float spread)
{
    // The curve is evaluated at the spread measured in dipole lengths and then scaled back: depth
    // = l * curve(spread / l).
    const float l = UsableLength(length);
    return l * curve(spread / l);
}

// The smallest non-zero transmitter-receiver distance; 0 when all are 0.
float SmallestSeparation(const PlanDistances& d)
{
    // Here 0 means none found yet: the first non-zero distance is taken, and later ones replace it
    // only if smaller. For example, AM 0, BN 3, BM 2, AN 5 gives 2.
    float a = 0.0f;
    for (float v : {d.AM, d.BN, d.BM, d.AN}) {
        if (v != 0.0f && (a == 0.0f || v < a))
            a = v;
    }
    return a;
}

float GeneralDepth(const TQuintMesure& r, const PlanDistances& d, float a, bool longSpacing)
{
    const float limit = DepthRemoteLimit(longSpacing);
    const auto remote = [limit](float x, float y) { return x > limit || y > limit; };
    // A point is remote only when x or y exceeds the limit, so large negative coordinates never
    // count as remote here.
    const bool potentialRemote = remote(r.xM, r.yM) || remote(r.xN, r.yN);
    // With A remote, only the distances from B are used. A remote potential electrode selects 0.86
    // times the nearer receiver; otherwise 0.35 times the farther one is used.
    if (remote(r.xA, r.yA))
        return potentialRemote ? 0.86f * std::min(d.BM, d.BN) : 0.35f * std::max(d.BM, d.BN);
    if (remote(r.xB, r.yB))
        return potentialRemote ? 0.867f * std::min(d.AM, d.AN) : 0.35f * std::max(d.AM, d.AN);

    // m is the largest of the six distances, floored at 0. dipoleSpans is true when that largest
    // distance is the length of AB or MN itself.
    const float m = std::max({d.BN, d.AN, d.BM, d.AM, d.AB, d.MN, 0.0f});
    const bool dipoleSpans = m == d.AB || m == d.MN;
    // When the spread exceeds twenty smallest separations, the pole-pole factor 0.867 * a is used.
    // With a = 0, any positive m returns 0.
    if (m > 20.0f * a)
        return 0.867f * a;
    if (dipoleSpans && d.AM == d.BN)
        return ScaledDepth(PoleDipoleCurve, d.ShorterDipole(), a);
    // This case applies when a is at least as large as both dipoles, in either order.
    if ((a >= d.AB && d.AB >= d.MN) || (a >= d.MN && d.MN >= d.AB))
        return ScaledDepth(DipoleDipoleCurve, d.MN, std::min(d.AM, d.BM));
    if (dipoleSpans) {
        // k is the offset relative to a, doubled; values above 3 reset to 0. The factor f = 1 +
        // 0.4k - 0.1333k² is floored at 1. For k = 1, f ≈ 1.2667 and the spread becomes 1.2667a.
        float k = 2.0f * MidpointOffsetOf(r, longSpacing) / a;
        if (k > 3.0)
            k = 0.0f;
        const float f = std::max(1.0f + 0.4f * k - 0.1333f * (k * k), 1.0f);
        return ScaledDepth(PoleDipoleCurve, d.ShorterDipole(), f * a);
    }
    // Spreads up to five separations blend the two curves with w = (c - 1) / 4: c = 1 gives pure
    // dipole-dipole, c = 5 pure pole-dipole, and c = 3 gives an even mix.
    if (m <= 5.0f * a) {
        const float c = m / a;
        const float w = (c - 1.0f) / 4.0f;
        const float l = UsableLength(d.MN);
        return w * l * PoleDipoleCurve(a / l) + (1.0f - w) * l * DipoleDipoleCurve(a / l);
    }
    return ScaledDepth(PoleDipoleCurve, d.MN, a);
}

float PseudoDepthOf(const TQuintMesure& r, const PlanDistances& d, bool longSpacing)
{
    const float a = SmallestSeparation(d);
    // Arrays not listed here fall to GeneralDepth, which classifies the layout from the distances
    // alone.
    switch (r.ElArray) {
    case ElectrodeArray::DipoleDipole:
        return ScaledDepth(DipoleDipoleCurve, d.MN, std::min(d.AM, d.BM));
    case ElectrodeArray::PoleDipole:
    case ElectrodeArray::PoleDipoleOffset:
        return ScaledDepth(PoleDipoleCurve, d.MN, a);
    case ElectrodeArray::PolePole:
        return 0.867f * a;
    case ElectrodeArray::SchlumbergerVes:
        return ScaledDepth(PoleDipoleCurve, d.ShorterDipole(), a);
    case ElectrodeArray::WennerVes:
        return 0.519f * a;
    default:
        return GeneralDepth(r, d, a, longSpacing);
    }
}

// ---- Spacings ----

// Spacing of a record that still holds the instrument's raw values; 0 for an
// array whose raw values carry none.
float RawSpacing(const TQuintMesure& r)
{
    // Each raw array keeps its spacing in a different field. Pole-pole uses the A-B distance
    // unless A and B coincide, then |xM|. The Schlumberger fields are doubled.
    switch (r.ElArray) {
    case ElectrodeArray::DipoleDipole:
    case ElectrodeArray::PoleDipole:
        return std::fabs(r.xM);
    case ElectrodeArray::PolePole:
        return r.xA != r.xB ? std::fabs(r.xA - r.xB) : std::fabs(r.xM);
    case ElectrodeArray::SchlumbergerVes:
        return std::fabs(2.0f * r.xB);
    case ElectrodeArray::SchlumbergerProfile:
        return std::fabs(2.0f * r.xM);
    case ElectrodeArray::WennerVes:
        return std::fabs(r.xA);
    case ElectrodeArray::WennerProfile:
        return std::fabs(r.xB);
    default:
        return 0.0f;
    }
}

float SmallestNodeSpacing(const TQuintMesure& r)
{
    // A coincident A-B pair (under 0.001) becomes a large value so it never wins, and other pairs
    // under 0.001 are skipped. Only x is compared, and if every pair coincides, 100000000 is
    // returned.
    float s = std::fabs(r.xA - r.xB);
    if (s < 0.001)
        s = 100000000.0f;
    for (float d : {std::fabs(r.xB - r.xM), std::fabs(r.xM - r.xN), std::fabs(r.xA - r.xM), std::fabs(r.xA - r.xN),
                    std::fabs(r.xB - r.xN)}) {
        if (d > 0.001 && d < s)
            s = d;
    }
    return s;
}



// Records of all slots whose Ignored is 0.
template <typename Function>
void ForEachRecordInUse(const TKytral& data, Function function)
{
    for (int i = 0; i < data.SlotCount(); ++i) {
        const TQuintMesure* r = data.Record(i);
        // A slot is skipped when Record gives null or when Ignored is anything but exactly 0.
        if (r && r->Ignored == 0)
            function(*r);
    }
}

using NodeOf = Node (*)(const TQuintMesure&);

// The distinct nodes of the records that forEachRecord visits, sorted by x.
template <typename ForEachRecord>
std::vector<TXYZPoint> SortedDistinctNodes(ForEachRecord forEachRecord, std::initializer_list<NodeOf> nodes)
{
    DistinctPoints points(1024);
    // Positions repeated across records, or shared between current and potential roles, are
    // collected once by DistinctPoints before the x sort.
    forEachRecord([&](const TQuintMesure& r) {
        for (NodeOf node : nodes)
            points.Add(node(r).Point());
    });
    std::vector<TXYZPoint> result = points.Take();
    SortByX(result);
    return result;
}

// Moves the keys that sit at their own index to the front, ascending.
int CompactKeys(TKytral::TKeyArray& keys)
{
    // A slot holding its own index marks a present key. Since count never exceeds i, the move is
    // done in place. Keys 20 and 40 become keys[0]=20 and keys[1]=40, returning 2; later slots
    // keep their old contents.
    int count = 0;
    for (int i = 0; i < TKytral::kKeyCount; ++i) {
        if (keys[std::size_t(i)] == i)
            keys[std::size_t(count++)] = i;
    }
    return count;
}

}  // namespace

bool TKytral::IsRemoteCoordinate(float coordinate) const
{
    // This is the same rule that GetMidPointX/Y/Z use when they leave a coordinate out of a pair's
    // mean.
    return !CountsForMidPoint(coordinate, Geometry().longSpacing);
}

float TKytral::GetMidPointX(int row) const
{
    const TQuintMesure* r = Record(row);
    // A missing row gives 0. Each axis applies the present/remote rule to that axis's own
    // coordinates.
    return r ? MidPoint(r->xA, r->xB, r->xM, r->xN, Geometry().longSpacing) : 0.0f;
}

float TKytral::GetMidPointY(int row) const
{
    const TQuintMesure* r = Record(row);
    return r ? MidPoint(r->yA, r->yB, r->yM, r->yN, Geometry().longSpacing) : 0.0f;
}

float TKytral::GetMidPointZ(int row) const
{
    const TQuintMesure* r = Record(row);
    return r ? MidPoint(r->zA, r->zB, r->zM, r->zN, Geometry().longSpacing) : 0.0f;
}

float TKytral::MidpointOffset(int row) const
{
    const TQuintMesure* r = Record(row);
    return r ? MidpointOffsetOf(*r, Geometry().longSpacing) : 0.0f;
}

double TKytral::GetGeometricFactor(int row) const
{
    const TQuintMesure* r = Record(row);
    if (!r)
        return 0.0;
    const bool longSpacing = Geometry().longSpacing;
    const Node a = NodeA(*r), b = NodeB(*r), m = NodeM(*r), n = NodeN(*r);
    // 1 / distance of a pair of present electrodes, 0 for a pair with a remote
    // one; false when the two share a position.
    const auto term = [longSpacing](const Node& p, const Node& q, float& t) {
        t = 0.0f;
        if (!CountsForFactor(p.x, longSpacing) || !CountsForFactor(q.x, longSpacing))
            return true;
        const float dx = p.x - q.x;
        const float dy = p.y - q.y;
        const float dz = p.z - q.z;
        const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (distance == 0.0f)
            return false;
        t = 1.0f / distance;
        return true;
    };
    float am = 0, an = 0, bm = 0, bn = 0;
    // A coincident pair gives 0, and this check runs before the current test.
    if (!term(a, m, am) || !term(a, n, an) || !term(b, m, bm) || !term(b, n, bn))
        return 0.0;
    // A current whose magnitude is at most 0.0001 gives a factor of 0.
    if (std::fabs(r->In) <= 0.0001)
        return 0.0;
    // When all four pairs involve a remote electrode, there is nothing to divide by, so the factor
    // is 1.
    if (am + an + bm + bn == 0.0f)
        return 1.0;
    // g = 1/AM - 1/AN - 1/BM + 1/BN, with remote pairs contributing 0. If these cancel, the factor
    // is 1 instead of a division by zero.
    const float g = am - an - bm + bn;
    if (g == 0.0f)
        return 1.0;
    // For example, a pole-pole record with AM = 10 and B, N remote gives g = 0.1 and a factor of
    // 2π/0.1 ≈ 62.83; UnderwaterNodes doubles it.
    const double numerator = r->ElArray == ElectrodeArray::UnderwaterNodes ? 4.0 * std::numbers::pi
                                                                           : 2.0 * std::numbers::pi;
    return numerator / double(g);
}

float TKytral::GetPseudoDepth(int row) const
{
    const TQuintMesure* r = Record(row);
    if (!r)
        return 0.0f;
    // A coordinate that is not a number, or distances too large for a float,
    // make the depth meaningless.
    const PlanDistances distances(*r);
    if (distances.AllFinite()) {
        const float depth = PseudoDepthOf(*r, distances, Geometry().longSpacing);
        if (std::isfinite(depth))
            return depth;
    }
    // Inside a BadPointScope, the message appears once per outermost scope, and each bad row still
    // returns kBadDepth.
    ReportBadPoint();
    return kBadDepth;
}

float TKytral::GetRowSpacing(int row) const
{
    const TQuintMesure* r = Record(row);
    if (!r)
        return 0.0f;
    // A record still holding raw values takes its spacing from the array-specific fields rather
    // than from distances.
    if (r->HasXyz == 0)
        return RawSpacing(*r);
    // Only current-to-potential pairs longer than 0.0001 in x are considered; AB and MN are left
    // out, unlike SmallestNodeSpacing. With no qualifying pair, 10000000 is returned.
    float s = 10000000.0f;
    for (float d : {std::fabs(r->xA - r->xM), std::fabs(r->xB - r->xM), std::fabs(r->xA - r->xN),
                    std::fabs(r->xB - r->xN)}) {
        if (d > 0.0001 && d < s)
            s = d;
    }
    return s;
}

float TKytral::GetMinSpacing(const TRowKeepList& rows, bool all) const
{
    // With no rows counted, this starting value of 100000000 is returned unchanged.
    float result = 100000000.0f;
    for (int i = 0; i < RecordCount(); ++i) {
        // With all set, every record counts regardless of the keep list.
        if (!all && !IsRowKept(rows, i))
            continue;
        // A raw record whose array carries no spacing gives 0, which stays the result.
        const TQuintMesure& r = *Record(i);
        result = std::min(result, r.HasXyz != 0 ? SmallestNodeSpacing(r) : RawSpacing(r));
    }
    return result;
}

int TKytral::GetLevel(int row, float unitSpacing) const
{
    const TQuintMesure* r = Record(row);
    if (!r)
        return 0;
    // A unit of at most 0.0001 gives level 1, below the floor of 2 applied further on.
    if (unitSpacing <= 0.0001)
        return 1;
    const float unit = unitSpacing;
    const PlanDistances d(*r);
    const float offset = MidpointOffsetOf(*r, Geometry().longSpacing);
    const float spacing = GetRowSpacing(row);

    // In double and clamped before the conversion: a huge spacing over a tiny
    // unit, or a NaN from a file, must not overflow the integer.
    double level = std::trunc(double(spacing / unit)) * 20.0 + std::trunc(double(10.0f * offset / unit + 0.5f));
    float ratio = std::min(d.MN, d.AB) / unit;
    // When both dipoles exceed 15 units, the ratio is forced to 1 and the level is raised by 1.
    if (d.AB > 15.0f * unit && d.MN > 15.0f * unit) {
        ratio = 1.0f;
        level += 1.0;
    }
    // Otherwise, a dipole ratio between 1.001 and 2048 adds twice the ratio: ratio 2 on 60 gives
    // 64.
    if (ratio > 1.001 && ratio < 2048.0)
        level = std::trunc(double(float(level) + 2.0f * ratio));
    // A level below 2, or NaN, becomes 2, and the result is capped at 4095.
    if (!(level >= 2.0))
        return 2;
    return level > 4095.0 ? 4095 : int(level);
}

std::vector<TXYZPoint> TKytral::GetCurrentElectrodes() const
{
    // Only records with Ignored at 0 contribute, whatever the keep list says.
    return SortedDistinctNodes([this](auto add) { ForEachRecordInUse(*this, add); }, {NodeA, NodeB});
}

std::vector<TXYZPoint> TKytral::GetPotentialElectrodes() const
{
    return SortedDistinctNodes([this](auto add) { ForEachRecordInUse(*this, add); }, {NodeM, NodeN});
}

std::vector<TXYZPoint> TKytral::GetElectrodes(const TRowKeepList& rows) const
{
    // Unlike the two lists above, rows come from the keep list (all false) rather than from the
    // Ignored flag.
    return SortedDistinctNodes(
        [&](auto add) { ForEachListedRow(*this, rows, false, [&](int, const TQuintMesure& r) { add(r); }); },
        {NodeA, NodeB, NodeM, NodeN});
}

std::vector<TXYZPoint> TKytral::GetMidPoints(const TRowKeepList& rows) const
{
    // Mid points are made distinct but, unlike the electrode lists, are not sorted.
    DistinctPoints points(1024);
    ForEachListedRow(*this, rows, false, [&](int i, const TQuintMesure&) {
        points.Add({GetMidPointX(i), GetMidPointY(i), GetMidPointZ(i)});
    });
    return points.Take();
}

std::vector<float> TKytral::GetElectrodePositions(const TRowKeepList& rows) const
{
    // The positions are flattened into x, y, z triples in the x order of GetElectrodes.
    std::vector<float> xyz;
    const std::vector<TXYZPoint> points = GetElectrodes(rows);
    xyz.reserve(points.size() * 3);
    for (const TXYZPoint& p : points) {
        xyz.push_back(float(p.x));
        xyz.push_back(float(p.y));
        xyz.push_back(float(p.z));
    }
    return xyz;
}

int TKytral::ListChannels(TKeyArray& keys, const TRowKeepList& rows, bool all) const
{
    keys.fill(-1);
    ForEachListedRow(*this, rows, all, [&](int, const TQuintMesure& r) {
        // Channel keys are spaced 20 apart: channel 0 gives 20 and channel 2 gives 60.
        const int key = (r.Status.Channel() + 1) * 20;
        keys[std::size_t(key)] = key;
    });
    return CompactKeys(keys);
}

int TKytral::ListLevels(TKeyArray& keys, const TRowKeepList& rows, bool all, bool compact) const
{
    // The unit is the smallest spacing among the same rows, so the shortest spacing maps to the
    // lowest levels.
    return ListLevels(keys, rows, all, compact, GetMinSpacing(rows, all));
}

int TKytral::ListLevels(TKeyArray& keys, const TRowKeepList& rows, bool all, bool compact, float unit) const
{
    keys.fill(-1);
    // count counts only the first row at each level. Without compact, keys stay indexed by level,
    // with -1 where a level is absent.
    int count = 0;
    ForEachListedRow(*this, rows, all, [&](int i, const TQuintMesure&) {
        const int level = GetLevel(i, unit);
        if (keys[std::size_t(level)] == -1) {
            keys[std::size_t(level)] = level;
            ++count;
        }
    });
    return compact ? CompactKeys(keys) : count;
}

int TKytral::ListMidYPositions(TKeyArray& keys, const TRowKeepList& rows, int level, bool all) const
{
    // The array is filled high so unused slots sort after every real key, and keys are inserted in
    // ascending order. Level -1 accepts every level; duplicates are dropped, as are new keys once
    // kKeyCount are held.
    keys.fill(100000000);
    const float unit = GetMinSpacing(rows, all);
    int count = 0;
    ForEachListedRow(*this, rows, all, [&](int i, const TQuintMesure&) {
        if (level != -1 && GetLevel(i, unit) != level)
            return;
        const int key = MidYKey(GetMidPointY(i));
        const auto end = keys.begin() + count;
        const auto at = std::lower_bound(keys.begin(), end, key);
        if ((at != end && *at == key) || count == kKeyCount)
            return;
        std::copy_backward(at, end, end + 1);
        *at = key;
        ++count;
    });
    return count;
}

int TKytral::MidYKey(float midY)
{
    // The product is rounded to float, so that a position given in decimals
    // lies in the band the user reads: 0.35 (stored just below it) gives 7, the
    // band shown as 0.35, where the exact product would give 6.
    return TruncateToInt(double(midY * 20.0f));
}

TKytral::BadPointScope::BadPointScope(const TKytral& data) : m_data(data)
{
    // Only the outermost scope resets the shown flag, so nested scopes share a single message.
    if (m_data.m_badPointScopes++ == 0)
        m_data.m_badPointShown = false;
}

TKytral::BadPointScope::~BadPointScope()
{
    --m_data.m_badPointScopes;
}

void TKytral::ReportBadPoint() const
{
    // Outside any scope, every call shows the message.
    if (m_badPointScopes > 0) {
        if (m_badPointShown)
            return;
        m_badPointShown = true;
    }
    UserInteraction().ShowMessage(QStringLiteral("Report point error Bad data"));
}

float TKytral::SoundingLocation(int row) const
{
    // The location is the mid point moved back by half the offset.
    return GetMidPointX(row) - MidpointOffset(row) / 2.0f;
}

std::vector<TKytral::TSoundingLevel> TKytral::SoundingLevels(const TRowKeepList& rows,
                                                             const TSoundingWindow& window) const
{
    const bool longSpacing = Geometry().longSpacing;
    // The unit comes from kept rows only, matching the rows counted below.
    const float unit = GetMinSpacing(rows, false);
    std::vector<TSoundingLevel> levels(kKeyCount);
    // Rows beyond the end of either the keep list or the records are ignored.
    const int count = std::min(int(rows.size()), RecordCount());
    for (int r = 0; r < count; ++r) {
        if (!rows[std::size_t(r)].Kept)
            continue;
        const TQuintMesure& record = *Record(r);
        if (!window(r, GetMidPointX(r)))
            continue;
        const int key = GetLevel(r, unit);
        if (key < 0 || key >= kKeyCount)
            continue;
        TSoundingLevel& level = levels[std::size_t(key)];
        level.rhoSum += record.Rho;
        ++level.rowCount;
        // Rho is summed over every row in the window at that level, and lastRow ends as the last
        // such row.
        level.lastRow = r;
        // Only a row with all four x coordinates present sets firstRow. A level without such a row
        // is dropped below, even if it has rows.
        if (level.firstRow < 0 && CountsForMidPoint(record.xA, longSpacing) &&
            CountsForMidPoint(record.xB, longSpacing) && CountsForMidPoint(record.xM, longSpacing) &&
            CountsForMidPoint(record.xN, longSpacing))
            level.firstRow = r;
    }
    std::vector<TSoundingLevel> broughtIn;
    // Levels come out in ascending order, each tagged with its key.
    for (int key = 0; key < kKeyCount; ++key) {
        if (levels[std::size_t(key)].firstRow >= 0) {
            broughtIn.push_back(levels[std::size_t(key)]);
            broughtIn.back().level = key;
        }
    }
    return broughtIn;
}

std::vector<TKytral::TSoundingPair> TKytral::ExtractSounding(const TRowKeepList& rows, int row) const
{
    if (!Record(row))
        return {};
    const float loc = SoundingLocation(row);
    // Each row's own offset widens the window around the location.
    const auto window = [&](int r, float mid) {
        // The 0.001 keeps a row with zero offset inside the window when its mid point matches the
        // location.
        const float half = MidpointOffset(r) / 2.0f + 0.001f;
        return loc - half <= mid && mid <= loc + half;
    };
    std::vector<TSoundingPair> pairs;
    for (const TSoundingLevel& level : SoundingLevels(rows, window))
        pairs.push_back({GetPseudoDepth(level.lastRow), level.MeanRho()});
    return pairs;
}
