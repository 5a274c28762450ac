// Edits of the electrode geometry, the current and the array code of the kept
// rows: swaps, shifts and scalings, snapping, node tools, the marine cable, the
// GPS-track layout and the Rho recomputation.
#include "common/TKytral.h"

#include "common/RecordElectrodes.h"
#include "common/RowLoops.h"
#include "common/TopographyFile.h"
#include "platform/AppError.h"
#include "platform/Interaction.h"
#include "platform/StringList.h"

#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace {

constexpr double kTolerance = 0.001;

QString NeedsPositionsMessage()
{
    return QStringLiteral("Function aborted\r\nSelect Processing, Transform spacing XYZ\r\n before using that function");
}

// ---- Electrodes of a record ----

// In the order of TKytral::TCoordinates.
std::array<float*, 12> Coordinates(TQuintMesure& r)
{
    return {&r.xA, &r.xB, &r.xM, &r.xN, &r.yA, &r.yB, &r.yM, &r.yN, &r.zA, &r.zB, &r.zM, &r.zN};
}

void SwapElectrodes(Electrode a, Electrode b)
{
    std::swap(a.x, b.x);
    std::swap(a.y, b.y);
    std::swap(a.z, b.z);
}

// Kept rows whose coordinates are positions; rows still holding the raw
// spacing values are left for the spacing transform.
template <typename Function>
void ForEachPositionedRow(TKytral& data, const TRowKeepList& rows, Function function)
{
    ForEachKeptRow(data, rows, [&](int row, TQuintMesure& r) {
        if (r.HasXyz != 0)
            function(row, r);
    });
}

template <typename Operation>
void ChangeCoordinates(TKytral& data, const TKytral::TCoordinates& values, const TRowKeepList& rows,
                       Operation operation)
{
    ForEachKeptRow(data, rows, [&](int, TQuintMesure& r) {
        const std::array<float*, 12> c = Coordinates(r);
        for (std::size_t k = 0; k < c.size(); ++k)
            *c[k] = operation(*c[k], values[k]);
    });
}

template <typename Operation>
void ChangeCoordinatesFrom(TKytral& data, const TKytral::TCoordinates& values, const TKytral::TNodePosition& from,
                           const TRowKeepList& rows, Operation operation)
{
    ForEachKeptRow(data, rows, [&](int, TQuintMesure& r) {
        const std::array<Electrode, 4> electrodes = Electrodes(r);
        for (std::size_t j = 0; j < electrodes.size(); ++j) {
            const Electrode& e = electrodes[j];
            if (!(e.x >= from[0] && e.y >= from[1] && e.z >= from[2]))
                continue;
            e.x = operation(e.x, values[j]);
            e.y = operation(e.y, values[4 + j]);
            e.z = operation(e.z, values[8 + j]);
        }
    });
}

float Add(float value, float offset) { return value + offset; }
float Multiply(float value, float factor) { return value * factor; }

// Rounds half upward, also below zero, so every coordinate goes to its nearest
// node. Floating throughout: no coordinate can overflow an integer.
float RoundToStep(float c, float step)
{
    return float(double(step) * std::floor(double(c / step) + 0.5));
}

// ---- Tolerance boxes ----

// Strictly between from and to, each widened by the tolerance.
bool WithinOpen(float v, float from, float to)
{
    return double(from) - kTolerance < double(v) && double(v) < double(to) + kTolerance;
}

// Within the tolerance of p, bounds included.
bool WithinClosed(float v, float p)
{
    return double(p) - kTolerance <= double(v) && double(v) <= double(p) + kTolerance;
}

struct OpenBox {
    float x1, y1, z1, x2, y2, z2;
    bool Holds(float x, float y, float z) const
    {
        return WithinOpen(x, x1, x2) && WithinOpen(y, y1, y2) && WithinOpen(z, z1, z2);
    }
};

// ---- Cells of positions ----

// Cells wider than the tolerance, so the positions within it of a point lie in
// at most two cells along each axis.
constexpr double kCellSize = 0.01;
// A little more than the tolerance: a position that passes the exact test lies
// between p - kReach and p + kReach even after rounding, and the cell index is
// monotone, so its cell is among those searched.
constexpr double kReach = kTolerance * 1.1;

// Clamped, so huge and infinite coordinates share the outermost cells.
int64_t CellOf(double v)
{
    constexpr double kCellLimit = 1e15;
    return int64_t(std::clamp(std::floor(v / kCellSize), -kCellLimit, kCellLimit));
}

// Nodes sorted into plan-view cells, so that the nodes near a position are
// found without a search of the whole list. The cells are wider than the
// tolerance, so the nodes within it of a position lie in at most 2 x 2 cells.
class PlanNodeIndex {
public:
    // planPosition(i) gives the x, y of node i.
    template <typename PlanPosition>
    PlanNodeIndex(std::size_t count, PlanPosition planPosition)
    {
        m_entries.reserve(count);
        for (std::size_t i = 0; i < count && i < std::size_t(INT_MAX); ++i) {
            const auto [x, y] = planPosition(i);
            // A NaN coordinate is within no tolerance of anything.
            if (!std::isnan(x) && !std::isnan(y))
                m_entries.push_back({CellOf(x), CellOf(y), int(i)});
        }
        std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
            return std::tie(a.cellX, a.cellY, a.node) < std::tie(b.cellX, b.cellY, b.node);
        });
    }

    // Calls visit(node) for every node that may lie within the tolerance of
    // (x, y), and for some farther ones; the caller makes the exact test.
    template <typename Visit>
    void ForEachNear(float x, float y, Visit visit) const
    {
        if (std::isnan(x) || std::isnan(y))
            return;
        const int64_t x0 = CellOf(x - kReach), x1 = CellOf(x + kReach);
        const int64_t y0 = CellOf(y - kReach), y1 = CellOf(y + kReach);
        for (int64_t cx = x0; cx <= x1; ++cx) {
            for (int64_t cy = y0; cy <= y1; ++cy) {
                const Entry key{cx, cy, 0};
                auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key, SameCellBefore);
                for (; it != m_entries.end() && it->cellX == cx && it->cellY == cy; ++it)
                    visit(it->node);
            }
        }
    }

private:
    struct Entry {
        int64_t cellX, cellY;
        int node;
    };

    static bool SameCellBefore(const Entry& a, const Entry& b)
    {
        return std::tie(a.cellX, a.cellY) < std::tie(b.cellX, b.cellY);
    }

    std::vector<Entry> m_entries;
};

// ---- Node replacement ----

struct NodeMove {
    float xOld, yOld, zOld;
    float xNew, yNew, zNew;
};

// The electrodes of the kept rows, indexed by where they are now, for a list
// of moves applied in order. Electrodes that a move brought to one place form
// a group and move on together, so a move costs the groups it finds, not the
// electrodes or the moves before it: a file of a million lines runs in time
// linear in its lines.
class NodeMover {
public:
    NodeMover(TKytral& data, const TRowKeepList& rows)
    {
        ForEachKeptRow(data, rows, [&](int row, TQuintMesure& r) {
            for (Electrode e : Electrodes(r)) {
                const int group = int(m_groups.size());
                m_groups.push_back({e.x, e.y, e.z, group});
                m_members.push_back({row, &e.x, &e.y, &e.z, group});
                Insert(group);
            }
        });
    }

    // Every electrode within the open tolerance box of the old position, in
    // x, y and z, goes to the new one.
    void Apply(const NodeMove& move)
    {
        m_found.clear();
        const Cell low = CellAt(move.xOld - kReach, move.yOld - kReach, move.zOld - kReach);
        const Cell high = CellAt(move.xOld + kReach, move.yOld + kReach, move.zOld + kReach);
        for (int64_t cx = low.x; cx <= high.x; ++cx) {
            for (int64_t cy = low.y; cy <= high.y; ++cy) {
                for (int64_t cz = low.z; cz <= high.z; ++cz) {
                    const auto cell = m_cells.find({cx, cy, cz});
                    if (cell == m_cells.end())
                        continue;
                    for (const int g : cell->second) {
                        const Group& group = m_groups[std::size_t(g)];
                        if (WithinOpen(group.x, move.xOld, move.xOld) && WithinOpen(group.y, move.yOld, move.yOld) &&
                            WithinOpen(group.z, move.zOld, move.zOld))
                            m_found.push_back(g);
                    }
                }
            }
        }
        if (m_found.empty())
            return;
        const int target = m_found.front();
        for (const int g : m_found) {
            Remove(g);
            m_groups[std::size_t(g)].parent = target;
        }
        Group& moved = m_groups[std::size_t(target)];
        moved.x = move.xNew;
        moved.y = move.yNew;
        moved.z = move.zNew;
        moved.moved = true;
        Insert(target);
    }

    // Writes the new positions into the records and marks their rows.
    void Finish(TKytral& data)
    {
        for (const Member& m : m_members) {
            const Group& group = m_groups[std::size_t(Root(m.group))];
            if (!group.moved)
                continue;
            *m.x = group.x;
            *m.y = group.y;
            *m.z = group.z;
            data.FChanged[std::size_t(m.row)] = true;
        }
    }

private:
    struct Group {
        float x, y, z;
        int parent;  // itself for a group still standing
        bool moved = false;
        int slot = -1;  // index in its cell's list; -1 when in none
    };
    struct Member {
        int row;
        float *x, *y, *z;
        int group;
    };
    struct Cell {
        int64_t x, y, z;
        bool operator==(const Cell&) const = default;
    };
    struct CellHash {
        std::size_t operator()(const Cell& c) const
        {
            const uint64_t h = uint64_t(c.x) * 0x9E3779B97F4A7C15ull ^ uint64_t(c.y) * 0xC2B2AE3D27D4EB4Full ^
                               uint64_t(c.z) * 0x165667B19E3779F9ull;
            return std::size_t(h ^ (h >> 29));
        }
    };

    static Cell CellAt(double x, double y, double z) { return {CellOf(x), CellOf(y), CellOf(z)}; }

    int Root(int g)
    {
        while (m_groups[std::size_t(g)].parent != g) {
            Group& group = m_groups[std::size_t(g)];
            group.parent = m_groups[std::size_t(group.parent)].parent;
            g = group.parent;
        }
        return g;
    }

    // A position with a NaN coordinate is within no tolerance of anything.
    void Insert(int g)
    {
        Group& group = m_groups[std::size_t(g)];
        if (std::isnan(group.x) || std::isnan(group.y) || std::isnan(group.z))
            return;
        std::vector<int>& cell = m_cells[CellAt(group.x, group.y, group.z)];
        group.slot = int(cell.size());
        cell.push_back(g);
    }

    void Remove(int g)
    {
        Group& group = m_groups[std::size_t(g)];
        if (group.slot < 0)
            return;
        std::vector<int>& cell = m_cells[CellAt(group.x, group.y, group.z)];
        const int last = cell.back();
        cell[std::size_t(group.slot)] = last;
        m_groups[std::size_t(last)].slot = group.slot;
        cell.pop_back();
        group.slot = -1;
    }

    std::vector<Group> m_groups;
    std::vector<Member> m_members;
    std::unordered_map<Cell, std::vector<int>, CellHash> m_cells;
    std::vector<int> m_found;
};

// Applies the moves in list order, as one pass per move would: an electrode
// moved by one move meets the later moves at its new position. Marks the rows
// that had an electrode at an old position.
void MoveNodes(TKytral& data, const std::vector<NodeMove>& moves, const TRowKeepList& rows)
{
    NodeMover mover(data, rows);
    for (const NodeMove& move : moves)
        mover.Apply(move);
    mover.Finish(data);
}

// Room for a million lines of 64 bytes; a node file of 64000 rows of four
// distinct electrodes with long labels stays far below this.
constexpr qint64 kMaxNodeFileBytes = 64 * 1024 * 1024;

// A coordinate written with a decimal point, as a finite float.
bool ParseCoordinate(const QString& field, float& value)
{
    bool ok = false;
    const double v = field.toDouble(&ok);
    if (!ok || !(std::fabs(v) <= double(std::numeric_limits<float>::max())))
        return false;
    value = float(v);
    return true;
}

// The moves of a node file's 8-bit text, or a message naming the line that
// cannot be used. Lines of another number of fields than 7 are passed over.
// The text is taken a line at a time: a file at its size limit never stands
// in memory as lines.
std::vector<NodeMove> ParseNodeMoves(const QByteArray& content, const QString& fileName, QString& problem)
{
    std::vector<NodeMove> moves;
    bool inNodes = false;
    qsizetype number = 0;
    StringList::ForEachCp1252Line(content, [&](const QString& line) {
        ++number;
        if (!inNodes) {
            const TopographyFile::NodeLine kind = TopographyFile::ClassifyBeforeNodes(line);
            inNodes = kind == TopographyFile::NodeLine::Title;
            return kind != TopographyFile::NodeLine::End;
        }
        const QStringList fields = StringList::SplitCommaText(line);
        if (fields.size() != 7)
            return true;
        std::array<float, 6> v{};
        for (int k = 0; k < 6; ++k) {
            if (!ParseCoordinate(fields[k + 1], v[std::size_t(k)])) {
                problem = QStringLiteral("Line %1 of the node file %2:\r\n\"%3\" is not a number.\r\n"
                                         "No node was replaced.")
                              .arg(number)
                              .arg(fileName, fields[k + 1]);
                moves.clear();
                return false;
            }
        }
        moves.push_back({v[0], v[1], v[2], v[3], v[4], v[5]});
        return true;
    });
    return moves;
}

// ---- GPS track ----

constexpr double kEarthRadius = 6378137.0;

// A GPS coordinate stored as degrees x 100 + minutes, in radians.
double GpsRadians(float packed)
{
    const double v = double(packed) / 100.0;
    const double degrees = std::trunc(v);
    return (degrees + (v - degrees) * 1.6666666666666667) * std::numbers::pi / 180.0;
}

// Haversine distance on a sphere of the equatorial radius; radians in.
double GreatCircleDistance(double latitude1, double longitude1, double latitude2, double longitude2)
{
    const double sinLatitude = std::sin((latitude2 - latitude1) / 2.0);
    const double sinLongitude = std::sin((longitude2 - longitude1) / 2.0);
    const double a =
        sinLatitude * sinLatitude + std::cos(latitude2) * std::cos(latitude1) * sinLongitude * sinLongitude;
    return 2.0 * kEarthRadius * std::atan2(std::sqrt(a), std::sqrt(1.0 - a));
}

bool HasGpsPosition(const TQuintMesure& r)
{
    return r.Latitude != 0.0f || r.Longitude != 0.0f;
}

}  // namespace

void TKytral::SwapXY(const TRowKeepList& rows)
{
    ForEachKeptRow(*this, rows, [](int, TQuintMesure& r) {
        for (Electrode e : Electrodes(r))
            std::swap(e.x, e.y);
    });
}

void TKytral::SwapAB(const TRowKeepList& rows)
{
    ForEachKeptRow(*this, rows, [](int, TQuintMesure& r) {
        const std::array<Electrode, 4> e = Electrodes(r);
        SwapElectrodes(e[0], e[1]);
    });
}

void TKytral::SwapMN(const TRowKeepList& rows)
{
    ForEachKeptRow(*this, rows, [](int, TQuintMesure& r) {
        const std::array<Electrode, 4> e = Electrodes(r);
        SwapElectrodes(e[2], e[3]);
    });
}

void TKytral::AddSpacing(const TCoordinates& offsets, const TRowKeepList& rows)
{
    ChangeCoordinates(*this, offsets, rows, Add);
}

void TKytral::MultiplySpacing(const TCoordinates& factors, const TRowKeepList& rows)
{
    ChangeCoordinates(*this, factors, rows, Multiply);
}

void TKytral::AddSpacingFrom(const TCoordinates& offsets, const TNodePosition& from, const TRowKeepList& rows)
{
    ChangeCoordinatesFrom(*this, offsets, from, rows, Add);
}

void TKytral::MultiplySpacingFrom(const TCoordinates& factors, const TNodePosition& from, const TRowKeepList& rows)
{
    ChangeCoordinatesFrom(*this, factors, from, rows, Multiply);
}

void TKytral::MultiplyCurrent(float factor, const TRowKeepList& rows)
{
    ForEachPositionedRow(*this, rows, [factor](int, TQuintMesure& r) { r.In = r.In * factor; });
}

void TKytral::AddCurrent(double offset, const TRowKeepList& rows)
{
    ForEachPositionedRow(*this, rows, [offset](int, TQuintMesure& r) { r.In = float(double(r.In) + offset); });
}

bool TKytral::IsRoundingStep(float step)
{
    return step > 0.0f && std::isfinite(step);
}

bool TKytral::RoundNodeSpacing(float step, const TRowKeepList& rows)
{
    if (!IsRoundingStep(step))
        return false;
    ForEachPositionedRow(*this, rows, [step](int, TQuintMesure& r) {
        for (float* c : Coordinates(r))
            *c = RoundToStep(*c, step);
    });
    return true;
}

void TKytral::RecomputeRho(const TRowKeepList& rows)
{
    ForEachPositionedRow(*this, rows, [this](int row, TQuintMesure& r) {
        const double k = GetGeometricFactor(row);
        const float current = r.In == 0.0f ? 0.0001f : r.In;
        const float rho = float(k * double(r.Vp) / double(current));
        if (rho != r.Rho)
            FChanged[std::size_t(row)] = true;
        r.Rho = rho;
    });
}

void TKytral::ExchangeMarineCable(const TCableLayout& layout, const TRowKeepList& rows)
{
    ForEachPositionedRow(*this, rows, [&layout](int, TQuintMesure& r) {
        const float shift = layout[0] - r.xA;
        r.xB = layout[1] - shift;
        const std::size_t channel = std::size_t(r.Status.Channel());
        // The cable has potential electrodes for channels 0 to 9 only.
        if (channel <= 9) {
            r.xM = layout[channel + 2] - shift;
            r.xN = layout[channel + 3] - shift;
        }
    });
    RecomputeRho(rows);
}

void TKytral::SetElectrodeElevations(const std::vector<TNodePosition>& nodes, const TRowKeepList& rows)
{
    const PlanNodeIndex index(nodes.size(), [&](std::size_t i) { return std::pair{nodes[i][0], nodes[i][1]}; });
    ForEachKeptRow(*this, rows, [&](int, TQuintMesure& r) {
        for (Electrode e : Electrodes(r)) {
            int last = -1;
            index.ForEachNear(e.x, e.y, [&](int i) {
                const TNodePosition& node = nodes[std::size_t(i)];
                if (i > last && WithinClosed(e.x, node[0]) && WithinClosed(e.y, node[1]))
                    last = i;
            });
            if (last >= 0)
                e.z = nodes[std::size_t(last)][2];
        }
    });
}

void TKytral::RejectNodeSpacing(float x1, float y1, float z1, float x2, float y2, float z2, const TRowKeepList& rows)
{
    const OpenBox box{x1, y1, z1, x2, y2, z2};
    ForEachKeptRow(*this, rows, [&](int row, TQuintMesure& r) {
        for (Electrode e : Electrodes(r)) {
            if (box.Holds(e.x, e.y, e.z)) {
                SetRowKept(row, false);
                FChanged[std::size_t(row)] = true;
                return;
            }
        }
    });
}

void TKytral::SelectWindowLocation(float x1, float y1, float z1, float x2, float y2, float z2,
                                   const TRowKeepList& rows)
{
    const OpenBox box{x1, y1, z1, x2, y2, z2};
    ForEachKeptRow(*this, rows, [&](int row, TQuintMesure&) {
        SetRowKept(row, false);
        if (box.Holds(GetMidPointX(row), GetMidPointY(row), GetMidPointZ(row)))
            SetRowKept(row, true);
    });
}

void TKytral::ReplaceNodeSpacing(float xOld, float yOld, float zOld, float xNew, float yNew, float zNew,
                                 const TRowKeepList& rows)
{
    MoveNodes(*this, {{xOld, yOld, zOld, xNew, yNew, zNew}}, rows);
}

bool TKytral::ReplaceNodeSpacingFromFile(const QString& fileName, const TRowKeepList& rows)
{
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.isFile())
        return false;
    const QString tooLarge = QStringLiteral("The node file %1 is larger than %2 bytes.\r\nNo node was replaced.")
                                 .arg(fileName)
                                 .arg(kMaxNodeFileBytes);
    MemoryStream file;
    try {
        if (!file.LoadFromFile(fileName, kMaxNodeFileBytes)) {
            UserInteraction().ShowMessage(tooLarge);
            return false;
        }
    } catch (const FileError& error) {
        UserInteraction().ShowMessage(error.Text() + QStringLiteral("\r\nNo node was replaced."));
        return false;
    }
    return ReplaceNodeSpacingFromBytes(file.Bytes(), fileName, rows);
}

bool TKytral::ReplaceNodeSpacingFromBytes(const QByteArray& content, const QString& fileName, const TRowKeepList& rows)
{
    QString problem;
    const std::vector<NodeMove> moves = ParseNodeMoves(content, fileName, problem);
    if (!problem.isEmpty()) {
        UserInteraction().ShowMessage(problem);
        return false;
    }
    if (moves.empty())
        return false;
    MoveNodes(*this, moves, rows);
    SaveToStream(2, false, 0, 0);
    return true;
}

void TKytral::LatLongToDistance(int segmentLength, const TRowKeepList& rows)
{
    struct Reference {
        double latitude, longitude;
        float xA, xB, xM, xN;
    };
    // The channels are laid out independently, so one pass serves all ten.
    std::array<std::optional<Reference>, 10> references;
    ForEachKeptRow(*this, rows, [&](int, TQuintMesure& r) {
        if (!HasGpsPosition(r))
            return;
        std::optional<Reference>& reference = references[std::size_t(r.Status.Channel() % 10)];
        const double latitude = GpsRadians(r.Latitude);
        const double longitude = GpsRadians(r.Longitude);
        if (!reference)
            reference = Reference{latitude, longitude, r.xA, r.xB, r.xM, r.xN};
        const double distance =
            std::ceil(2.0 * GreatCircleDistance(reference->latitude, reference->longitude, latitude, longitude)) /
            2.0;
        r.xA = float(double(reference->xA) + distance);
        r.xB = float(double(reference->xB) + distance);
        r.xM = float(double(reference->xM) + distance);
        r.xN = float(double(reference->xN) + distance);
        if (distance >= double(segmentLength))
            reference = Reference{latitude, longitude, r.xA, r.xB, r.xM, r.xN};
    });
}

bool TKytral::ChangeArray(int code, const TRowKeepList& rows)
{
    if (!IsElectrodeArrayCode(code))
        return false;
    bool raw = false;
    ForEachListedRow(*this, rows, true, [&raw](int, const TQuintMesure& r) { raw = raw || r.HasXyz == 0; });
    if (raw) {
        UserInteraction().ShowMessage(NeedsPositionsMessage());
        return false;
    }
    bool recompute = false;
    ForEachKeptRow(*this, rows, [&](int row, TQuintMesure& r) {
        // Underwater nodes have their own geometric factor.
        if (r.ElArray == ElectrodeArray::UnderwaterNodes || code == ElectrodeArray::UnderwaterNodes)
            recompute = true;
        if (r.ElArray != code) {
            r.ElArray = TElectrodeArray(code);
            FChanged[std::size_t(row)] = true;
        }
    });
    if (recompute)
        RecomputeRho(rows);
    return true;
}
