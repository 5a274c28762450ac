/*
 * Writes the kept rows of one electrode array, or of all arrays, as a Res2dinv input text, and
 * detects electrodes that stay fixed across all positioned rows. Res2dinvWriter builds the text in
 * one byte buffer through steps that Write calls in a fixed order: working array and IP times, row
 * count and unit spacing, header, borehole lists, data lines, topography list, closing section and
 * GPS points. Later steps read flags the earlier ones set, such as true coordinates, dropped rows
 * and the water line. Some counts are written as fixed-width placeholders and rewritten in place.
 * Every exit of Write goes through Finish, so the data set's text stream receives the text built
 * so far, and the result is 0 on any failure.
 */
#include "exports/Res2dinvExport.h"

#include "common/TKytral.h"

#include "common/DistinctPoints.h"
#include "common/PackedDegrees.h"
#include "common/RecordElectrodes.h"
#include "common/TopographyFile.h"
#include "exports/InversionRows.h"
#include "platform/StringList.h"
#include "platform/CFormat.h"
#include "platform/MemoryStream.h"
#include "platform/Interaction.h"
#include "platform/NumberFormat.h"
#include "processing/CorrectionCommands.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace {

namespace Text {
const QString FactorUndefined = QStringLiteral("Electrode Separation factor undefined in line ");
const QString TwoDepths = QStringLiteral("The borehole electrodes must lie at two depths at least");
const QString NoBorehole = QStringLiteral("No borehole electrode found");
const QString NoWaterLine = QStringLiteral("No water survey line with four electrodes");
const QString WrongTopographyHeader =
    QStringLiteral("Wrong file format detected in header. Use (#,X,Y,Z) or (X,Z) format only.");
const QString FirstElectrodeTopography = QStringLiteral("You must enter the topography at the first electrode point.");
inline QString TopographyNumber(int line, const QString& field)
{
    return QStringLiteral("Line %1 of the topography file holds \"%2\", which is not a number.").arg(line).arg(field);
}
}  // namespace Text

// A step no pair of borehole depths has set.
constexpr float kNoStep = 10000000000.0f;
// The scan of electrode positions stops once it knows this many boreholes.
constexpr int kMaxBoreholes = 32;

float Abs(float v) { return std::fabs(v); }

// The spacing of a row that still holds raw spacing values, by the working
// array code; nothing for the arrays the spacing form cannot take.
std::optional<float> RawSpacing(const TQuintMesure& r, int working)
{
    // Which field carries the spacing depends on the array. A Schlumberger sounding row with xB =
    // -5 gives 10. A pole-pole row with xA 0 and xB 3 gives 3, and with xA equal to xB it falls
    // back to |xM|.
    switch (working) {
    case ElectrodeArray::DipoleDipole:
    case ElectrodeArray::PoleDipole:
        return Abs(r.xM);
    case ElectrodeArray::PolePole:
        return r.xA != r.xB ? Abs(r.xA - r.xB) : Abs(r.xM);
    case ElectrodeArray::SchlumbergerVes:
        return Abs(2.0f * r.xB);
    case ElectrodeArray::SchlumbergerProfile:
        return Abs(2.0f * r.xM);
    case ElectrodeArray::WennerVes:
        return Abs(r.xA);
    case ElectrodeArray::WennerProfile:
        return Abs(r.xB);
    default:
        return std::nullopt;
    }
}

// The shortest electrode distance along x of a row with positions; the
// distance A-B counts even when it is 0.
float PositionSpacing(const TQuintMesure& r)
{
    // Starting from A-B means a row with A and B at one x gives 0, because the test below never
    // replaces 0. Example: A 0, B 3, M 1, N 2 start at 3, and M-N brings it to 1.
    float s = Abs(r.xA - r.xB);
    for (float d : {Abs(r.xB - r.xM), Abs(r.xM - r.xN), Abs(r.xA - r.xM), Abs(r.xA - r.xN), Abs(r.xB - r.xN)}) {
        if (d > 0.0001f && d < s)
            s = d;
    }
    return s;
}

// The common divisor of the shortest spacing and the shortest step between
// neighbouring rows, to 0.01, in single precision.
float UnitSpacing(float minSpacing, float minStep)
{
    // A step of 100 or more, the untouched starting value, or NaN leaves the shortest spacing as
    // the unit.
    if (!(minStep < 100.0f))
        return minSpacing;
    float a = minSpacing, b = minStep, r = 1.0f;
    // Euclid's algorithm on floats, stopping once the remainder is 0.01 or less. Spacing 2.5 and
    // step 1 give remainders 0.5 then 0, so the unit is 0.5. Spacing 5 and step 2 give 1.
    while (r > 0.01f) {
        r = std::fmod(a, b);
        a = b;
        if (r > 0.01f)
            b = r;
    }
    return b;
}

class Res2dinvWriter {
public:
    // Gives the topography file's content; nothing, after its message, when
    // the file cannot be read.
    using TLoader = std::function<std::optional<QByteArray>()>;

    // Keeps references to data, rows, options and dialogs. The row scan is counted once here and
    // bounds every later pass.
    Res2dinvWriter(TKytral& data, const TRowKeepList& rows, const TRes2dinvOptions& options,
                   const TRes2dinvDialogs& dialogs, TLoader loadTopography)
        : m_data(data), m_rows(rows), m_options(options), m_dialogs(dialogs), m_loadTopography(std::move(loadTopography)),
          m_scan(InversionRowCount(data, rows)), m_allArrays(options.arrayCode == TRes2dinvOptions::kAllArrays),
          m_farLimit(data.Geometry().longSpacing ? 9999998.0f : 99999.0f)
    {
    }

    int Write()
    {
        m_text = m_options.title;
        // The spacing line the header writes first starts here. For boreholes it is rewritten with
        // the borehole step once that is known.
        const qsizetype spacingAt = m_text.size();
        // No kept row of the chosen array, or a row without positions whose array has no spacing
        // form, leaves only the title for the stream.
        if (!FindWorkingCode() || !CountRows())
            return Finish(0);
        WriteHeader();
        const bool boreholes = m_trueCoordinates && m_working == ElectrodeArray::HoleSurface;
        // m_failed comes from the remote electrode block inside WriteHeader, whose texts could not
        // be read as numbers.
        if (m_failed || (boreholes && !WriteBoreholes()))
            return Finish(0);
        const int lines = WriteDataLines();
        // Topography goes before the closing section, and its electrode pass resets the water
        // sections' smallest x.
        if (m_options.topographyMode != 0 && !WriteTopography())
            return Finish(0);
        if (!WriteClosingSection(lines))
            return Finish(0);
        // The borehole step replaces the unit spacing in the same 13-character field. A step too
        // wide for that field makes Overwrite refuse, and the two-depths message is shown.
        if (boreholes && !Overwrite(spacingAt, CFormat("\r\n%13.2f\r\n", {double(m_globalStep)}))) {
            Message(Text::TwoDepths);
            return Finish(0);
        }
        if (m_options.includeGps)
            WriteGlobalCoordinates();
        return Finish(lines);
    }

private:
    bool Kept(int row) const { return m_rows[std::size_t(row)].Kept; }
    const TQuintMesure& Record(int row) const { return *m_data.Record(row); }
    // Dropped equatorial rows stay out of every later pass, and with all arrays the code test is
    // skipped.
    bool Selected(int row) const
    {
        return Kept(row) && (m_allArrays || Record(row).ElArray == m_working) && !m_dropped[std::size_t(row)];
    }
    // An x at or beyond the far limit marks an electrode as not there, as with a remote pole.
    bool Present(float x) const { return x < m_farLimit; }
    void Message(const QString& text) const { m_data.UserInteraction().ShowMessage(text); }
    // Texts entered in a dialog, as the user's regional settings write them.
    std::optional<float> Entry(const QString& text) const
    {
        try {
            return float(StrToFloat(text));
        } catch (const NumberError& e) {
            Message(e.Text());
            return std::nullopt;
        }
    }

    // Rewrites text written earlier in place; false, changing nothing, when
    // the new text would not have the old one's length.
    bool Overwrite(qsizetype at, const QByteArray& text)
    {
        // The first line end found from at + 2 on must sit where the new text's last two bytes
        // land, so the old and new lines have one length. A six-wide count placeholder takes 1234
        // but not 1234567.
        if (at + text.size() > m_text.size() || m_text.indexOf("\r\n", at + 2) != at + text.size() - 2)
            return false;
        std::copy(text.begin(), text.end(), m_text.begin() + at);
        return true;
    }
    // A count line of six characters, rewritten once the count is known.
    qsizetype CountPlaceholder(int count)
    {
        const qsizetype at = m_text.size();
        CFormatAppend(m_text, "%6d\r\n", {(long long)count});
        return at;
    }
    // A count that no longer fits six characters is not written, and the placeholder's value
    // stays.
    void SetCount(qsizetype at, int count) { Overwrite(at, CFormat("%6d\r\n", {(long long)count})); }

    int Finish(int lines)
    {
        // The buffer moves into the stream, replacing its content, and the position goes to the
        // end. Failed exports also pass through here, with the text built so far.
        m_data.FTextStream.Assign(std::move(m_text));
        m_data.FTextStream.Seek(m_data.FTextStream.Size());
        return lines;
    }

    bool FindWorkingCode()
    {
        // The first kept row of the chosen array, or any kept row with all arrays, fixes the
        // working code and the IP delay and window. Both are scaled by 1/1000, so an Mdly of 20
        // becomes 0.02.
        for (int row = 0; row < m_scan; ++row) {
            const TQuintMesure& r = Record(row);
            if (Kept(row) && (m_allArrays || r.ElArray == m_options.arrayCode)) {
                m_working = r.ElArray;
                m_ipDelay = r.Mdly / 1000.0f;
                m_ipTime = r.Time / 1000.0f;
                return true;
            }
        }
        return false;
    }

    // The number of lines, the mode of the file and the unit spacing. Rows
    // of the equatorial array without a dipole across the line are left out.
    bool CountRows()
    {
        // Both minimums start at 1000000, so when no step is found UnitSpacing keeps the shortest
        // spacing.
        float minSpacing = 1000000.0f, minStep = 1000000.0f;
        for (int row = 0; row < m_scan; ++row) {
            const TQuintMesure& r = Record(row);
            if (Selected(row)) {
                float s = 0.0f;
                if (r.HasXyz != 0) {
                    m_trueCoordinates = true;
                    // Equatorial rows measure their spacing across the line. A row with A and B at
                    // one y is dropped, its spacing is set high so it cannot be the minimum, and
                    // the decrement cancels the increment below.
                    if (m_working == ElectrodeArray::EquatorialDipoleDipole) {
                        s = Abs(r.yA - r.yB);
                        if (s < 0.0001f) {
                            m_dropped[std::size_t(row)] = true;
                            s = 1000000.0f;
                            --m_count;
                        }
                    } else {
                        s = PositionSpacing(r);
                        // The largest A-M offset in y reaches the header only when the array
                        // number is 10, which is code 15.
                        m_largestOffset = std::max(m_largestOffset, Abs(r.yA - r.yM));
                    }
                } else {
                    const std::optional<float> raw = RawSpacing(r, m_working);
                    // Without positions only the arrays with a spacing form can be written, and
                    // any other array stops the export after the message.
                    if (!raw) {
                        Message(CorrectionText::NeedsPositions);
                        return false;
                    }
                    s = *raw;
                }
                ++m_count;
                minSpacing = std::min(minSpacing, s);
            }
            // The step compares each row, kept or not, with the row before it in xA and xB. This
            // starts once a positioned row has been counted and from the third row on, and
            // differences of 0.1 or less are ignored. Example: xA 0 then 2.5 gives a step of 2.5.
            if (m_trueCoordinates && m_count > 1 && row >= 2) {
                const TQuintMesure& before = Record(row - 1);
                for (float d : {Abs(r.xB - before.xB), Abs(r.xA - before.xA)})
                    if (d > 0.1f && d < minStep)
                        minStep = d;
            }
        }
        m_unitSpacing = UnitSpacing(minSpacing, minStep);
        // From here on the working code means all arrays, and WriteHeader turns that into its
        // array number.
        if (m_allArrays)
            m_working = TRes2dinvOptions::kAllArrays;
        return true;
    }

    void WriteHeader()
    {
        CFormatAppend(m_text, "\r\n%13.2f\r\n", {double(m_unitSpacing)});
        // The general form, with its 11 line, covers positioned rows except the hole-surface and
        // equatorial arrays, which have their own layouts below.
        const bool general = m_trueCoordinates && m_working != ElectrodeArray::HoleSurface &&
                             m_working != ElectrodeArray::EquatorialDipoleDipole;
        if (general)
            m_text += "11\r\n";
        const int number = InversionArrayNumber(m_working);
        CFormatAppend(m_text, "%d\r\n", {(long long)number});
        if (number == 10)
            CFormatAppend(m_text, "%.2f\r\n", {double(m_largestOffset)});
        // Each branch writes the data count. The spacing form and the equatorial form follow it
        // with 1, and hole-surface follows it with 2. The general form adds the measurement type,
        // the remote block for pole arrays, and " 2" or " 1" by the x location mode.
        if (!m_trueCoordinates) {
            CFormatAppend(m_text, "%d\r\n1\r\n", {(long long)m_count});
        } else if (m_working == ElectrodeArray::EquatorialDipoleDipole) {
            CFormatAppend(m_text, "%13.2f\r\n%d\r\n1\r\n", {double(m_unitSpacing), (long long)m_count});
        } else if (m_working == ElectrodeArray::HoleSurface) {
            CFormatAppend(m_text, "%d\r\n2\r\n", {(long long)m_count});
        } else {
            m_text += "Type of measurement (0=app. resistivity,1=resistance)\r\n";
            CFormatAppend(m_text, "%d\r\n", {(long long)m_options.measurementType});
            if (m_working == ElectrodeArray::PoleDipole || m_working == ElectrodeArray::PolePole ||
                m_working == ElectrodeArray::PoleDipoleOffset)
                WriteRemoteBlock();
            CFormatAppend(m_text, "%d\r\n", {(long long)m_count});
            m_text += m_options.xLocationMode == 0 ? " 2\r\n" : " 1\r\n";
        }
        // IP adds a 1, the name and unit, and the delay and window taken from the working row;
        // without IP a single 0 is written.
        if (m_options.includeIp)
            CFormatAppend(m_text, "1\r\nChargeability\r\nmV/V\r\n %.2f,%.1f\r\n", {double(m_ipDelay), double(m_ipTime)});
        else
            m_text += "0\r\n";
    }

    void WriteRemoteBlock()
    {
        TRemoteElectrodeEntries entries;
        entries.showP2 = m_working == ElectrodeArray::PolePole;
        // A cancelled dialog or an unticked exact factor writes no remote block, and the export
        // goes on.
        if (!m_dialogs.remote.Execute(entries) || !entries.exactFactor)
            return;
        // A text that is not a number stops the export through m_failed, after lines of the block
        // may already be in the buffer.
        try {
            m_text += "Remote electrodes present\r\nC2 remote electrode X, Y and Z location\r\n";
            AppendPosition(entries.c2);
            if (entries.showP2) {
                m_text += "P2 remote electrode X, Y and Z location\r\n";
                AppendPosition(entries.p2);
            }
            m_text += "Approximate Geometric factor used\r\n";
        } catch (const NumberError& e) {
            Message(e.Text());
            m_failed = true;
        }
    }

    void AppendPosition(const QString (&texts)[3])
    {
        CFormatAppend(m_text, "%.1f,%.1f,%.1f\r\n",
                      {StrToFloat(texts[0]), StrToFloat(texts[1]), StrToFloat(texts[2])});
    }

    int WriteDataLines()
    {
        int lines = 0;
        // lines is the 1-based number of the row among those written, and the separation factor
        // message quotes it.
        ForEachScannedRow(m_data, m_scan, [&](int row) {
            if (!Selected(row))
                return;
            ++lines;
            const TQuintMesure& r = Record(row);
            if (m_trueCoordinates)
                AppendPositions(r);
            else
                AppendSpacingForm(r, lines);
            AppendValue(r);
            if (m_options.includeIp)
                CFormatAppend(m_text, " %.2f\r\n", {MeasuredValue{double(r.M)}});
            else
                m_text += "\r\n";
        });
        return lines;
    }

    void AppendPositions(const TQuintMesure& r)
    {
        if (m_working == ElectrodeArray::EquatorialDipoleDipole) {
            // Equatorial rows give the midpoint of A and M and the distance M minus A, so A at 2
            // and M at 6 give 4 and 4.
            CFormatAppend(m_text, " %.2f %.2f", {double((r.xA + r.xM) / 2.0f), double(r.xM - r.xA)});
            return;
        }
        const float xs[4] = {r.xA, r.xB, r.xM, r.xN};
        const float zs[4] = {r.zA, r.zB, r.zM, r.zN};
        // Only electrodes before the far limit count as present. A pole-dipole row with B at the
        // far limit writes 3 and then three x, z pairs.
        const int present = int(std::count_if(std::begin(xs), std::end(xs), [this](float x) { return Present(x); }));
        CFormatAppend(m_text, "%d ", {(long long)present});
        const bool water =
            m_working == ElectrodeArray::WaterFloatingNodes || m_working == ElectrodeArray::UnderwaterNodes;
        // Only here is m_waterLine set, which WriteWaterSection needs.
        if (present == 4 && water) {
            // The water sections start their profile at the smallest x of
            // these lines, with the z of A of its row.
            for (float x : xs) {
                if (x < m_waterX) {
                    m_waterX = x;
                    m_waterZ = r.zA;
                    m_waterLine = true;
                }
            }
        }
        for (int e = 0; e < 4; ++e) {
            // z is written only for hole-surface rows with all four electrodes, and every other
            // row gets 0. Absent electrodes are skipped entirely.
            if (present == 4 && water)
                CFormatAppend(m_text, " %.2f,0.0", {double(xs[e])});
            else if (present == 4 || Present(xs[e]))
                CFormatAppend(m_text, " %.2f  %.2f",
                              {double(xs[e]),
                               present == 4 && m_working == ElectrodeArray::HoleSurface ? double(zs[e]) : 0.0});
        }
    }

    // Location, spacing and, for the arrays that have one, the separation
    // factor; a factor whose divisor is 0 is written as 0, with one message
    // for the export naming the first such line.
    void AppendSpacingForm(const TQuintMesure& r, int line)
    {
        const auto number = [this](float v) { CFormatAppend(m_text, " %.2f ", {double(v)}); };
        const auto factor = [&](float dividend, float divisor, bool absolute) {
            // A zero divisor writes 0. Only the first such line of the whole export is reported,
            // because m_factorReported is never cleared.
            if (divisor == 0.0f) {
                if (!m_factorReported)
                    Message(Text::FactorUndefined + QString::number(line));
                m_factorReported = true;
                number(0.0f);
                return;
            }
            const float f = dividend / divisor;
            number(absolute ? Abs(f) : f);
        };
        switch (m_working) {
        // Dipole-dipole: A 10, B 12, M 2 give location 11, spacing 2 and factor (12 - 10) / 2 = 1.
        case ElectrodeArray::DipoleDipole:
            number((r.xA + r.xB) / 2.0f);
            number(Abs(r.xM));
            factor(r.xB - r.xA, r.xM, true);
            break;
        case ElectrodeArray::PoleDipole:
            // The location shifts by a quarter of |xM| toward B's side. A 0, B 4, M 2 give (0 + 4
            // + 1) / 2 = 2.5, and with B left of A it shifts the other way. Here the factor keeps
            // its sign.
            number(r.xB - r.xA > 0.0f ? (r.xA + r.xB + Abs(r.xM) / 2.0f) / 2.0f
                                      : (r.xA + r.xB - Abs(r.xM) / 2.0f) / 2.0f);
            number(Abs(r.xM));
            factor(r.xB - r.xA, Abs(r.xM), false);
            break;
        case ElectrodeArray::PolePole:
            number((r.xA + r.xB) / 2.0f);
            // RawSpacing always has a value for pole-pole, so the dereference holds.
            number(*RawSpacing(r, ElectrodeArray::PolePole));
            break;
        case ElectrodeArray::SchlumbergerVes:
            number(r.xM);
            number(Abs(2.0f * r.xB));
            factor(r.xA - r.xB, 2.0f * r.xB, true);
            break;
        case ElectrodeArray::SchlumbergerProfile:
            number(r.xA);
            number(Abs(2.0f * r.xM));
            factor(r.xB - r.xM, 2.0f * r.xM, true);
            break;
        case ElectrodeArray::WennerVes:
            number(r.xB);
            number(Abs(r.xA));
            break;
        case ElectrodeArray::WennerProfile:
            number(r.xA);
            number(Abs(r.xB));
            break;
        default:
            break;
        }
    }

    void AppendValue(const TQuintMesure& r)
    {
        // Apparent resistivity goes out for measurement type 0, for the spacing form and for the
        // equatorial array. Otherwise the resistance Vp / In goes out with five decimals, or 0
        // when the current is within 0.0001 of zero.
        if (m_options.measurementType == 0 || !m_trueCoordinates || m_working == ElectrodeArray::EquatorialDipoleDipole)
            CFormatAppend(m_text, " %.2f ", {MeasuredValue{double(r.Rho)}});
        else if (Abs(r.In) <= 0.0001f)
            CFormatAppend(m_text, " %.2f ", {0.0});
        else
            CFormatAppend(m_text, " %.5f ", {MeasuredValue{double(r.Vp / r.In)}});
    }


    // ---- Boreholes ----

    struct Borehole {
        // step starts at kNoStep, so a hole with no electrode below its top keeps it and gets 2
        // electrodes.
        float x = 0.0f, top = 0.0f, bottom = 0.0f, step = kNoStep;
    };

    // The electrodes of the selected rows, one after the other, as x and z.
    template <typename Visit>
    void ForEachSelectedElectrode(Visit visit) const
    {
        for (int row = 0; row < m_scan; ++row) {
            if (!Selected(row))
                continue;
            const TQuintMesure& r = Record(row);
            visit(r.xA, r.zA);
            visit(r.xB, r.zB);
            visit(r.xM, r.zM);
            visit(r.xN, r.zN);
        }
    }

    bool WriteBoreholes()
    {
        // Positions come as x, y, z triples, and y is not used. A z of 0 marks a surface
        // electrode; any other z marks a borehole electrode, grouped by exact x.
        const std::vector<float> xyz = m_data.GetElectrodePositions(m_rows);
        const std::size_t points = xyz.size() / 3;
        std::vector<Borehole> holes;
        int surface = 0;
        // Once 32 holes are known, later positions add neither holes nor surface electrodes.
        for (std::size_t i = 0; i < points && holes.size() < kMaxBoreholes; ++i) {
            const float x = xyz[3 * i], z = xyz[3 * i + 2];
            if (z == 0.0f)
                ++surface;
            else if (std::none_of(holes.begin(), holes.end(), [x](const Borehole& h) { return h.x == x; }))
                holes.push_back({x, z});
        }
        if (holes.empty()) {
            Message(Text::NoBorehole);
            return false;
        }
        std::sort(holes.begin(), holes.end(), [](const Borehole& a, const Borehole& b) { return a.x < b.x; });
        // A hole's top starts at the smallest nonzero z of all positions at its x, and its bottom
        // starts at the same value.
        for (Borehole& h : holes) {
            for (std::size_t i = 0; i < points; ++i) {
                const float z = xyz[3 * i + 2];
                if (xyz[3 * i] == h.x && z != 0.0f && z < h.top)
                    h.top = z;
            }
            h.bottom = h.top;
        }
        // The selected rows' electrodes then move the top to any smaller z above 0.0001 and the
        // bottom to any larger z.
        ForEachSelectedElectrode([&](float x, float z) {
            for (Borehole& h : holes) {
                if (h.x != x)
                    continue;
                if (z < h.top && z > 0.0001f)
                    h.top = z;
                if (z > h.bottom)
                    h.bottom = z;
            }
        });
        m_globalStep = kNoStep;
        // Each hole's step is the smallest distance below its top reached by a selected electrode.
        // The global step is the smallest over all holes, and it also fills the spacing line.
        ForEachSelectedElectrode([&](float x, float z) {
            for (Borehole& h : holes) {
                if (h.x == x && z > h.top && z - h.top < h.step) {
                    h.step = z - h.top;
                    m_globalStep = std::min(m_globalStep, h.step);
                }
            }
        });
        // No electrode below any top means fewer than two depths.
        if (m_globalStep == kNoStep) {
            Message(Text::TwoDepths);
            return false;
        }
        int perHole = 0;
        // Every hole gets the same number of electrodes, the largest need plus 2, each placed from
        // its own top and step. Top 1, bottom 5 and step 1 give 6 electrodes, at depths 1 to 6.
        for (const Borehole& h : holes)
            perHole = std::max(perHole, int((h.bottom - h.top) / h.step) + 2);
        WriteSurfaceElectrodes(holes, surface, xyz);
        // The hole count line appears only for three or more holes.
        if (holes.size() > 2)
            CFormatAppend(m_text, "Number of boreholes\r\n%d\r\n", {(long long)holes.size()});
        for (std::size_t k = 0; k < holes.size(); ++k) {
            CFormatAppend(m_text, "Borehole %d Electrodes\r\n%d\r\n", {(long long)(k + 1), (long long)perHole});
            for (int j = 0; j < perHole; ++j)
                CFormatAppend(m_text, " %.2f  %.2f\r\n", {double(holes[k].x), double(holes[k].top + float(j) * holes[k].step)});
        }
        m_text += "Measured Data\r\n";
        return true;
    }

    // One borehole: the surface electrodes of the data. Several: evenly
    // spaced electrodes between neighbouring boreholes; the count says how
    // many lines follow.
    void WriteSurfaceElectrodes(const std::vector<Borehole>& holes, int surface, const std::vector<float>& xyz)
    {
        m_text += "Surface Electrodes\r\n";
        // One hole lists the data's surface positions in the order they come, each x with z 0.
        if (holes.size() == 1) {
            CFormatAppend(m_text, "%d\r\n", {(long long)surface});
            for (std::size_t i = 0; i + 2 < xyz.size(); i += 3) {
                if (xyz[i + 2] == 0.0f)
                    CFormatAppend(m_text, " %.2f 0.0\r\n", {double(xyz[i])});
            }
            return;
        }
        const int spans = int(holes.size()) - 1;
        // Several holes get at least 10 electrodes per span. Holes at 0 and 10 with 4 surface
        // positions give perSpan 10 and a count of 1 + 9 = 10, at 0, 1.11, 2.22 up to 10. A span's
        // last point is the next span's start, so it is written once.
        const int perSpan = std::max(surface, spans * 10);
        CFormatAppend(m_text, "%d\r\n", {(long long)(1 + spans * (perSpan - 1))});
        CFormatAppend(m_text, " %.2f 0.0\r\n", {double(holes.front().x)});
        for (int k = 0; k < spans; ++k) {
            const Borehole& from = holes[std::size_t(k)];
            const Borehole& to = holes[std::size_t(k + 1)];
            for (int j = 1; j < perSpan; ++j)
                CFormatAppend(m_text, " %.2f 0.0\r\n",
                              {double(from.x + float(j) * (to.x - from.x) / float(perSpan - 1))});
        }
    }

    // ---- Topography ----

    struct TopographyEntry {
        float x = 0.0f, z = 0.0f;
    };

    bool WriteTopography()
    {
        m_text += "Topography in separate list\r\n";
        // 2 or 1 by the x location mode, as in the header, but here without the leading space.
        m_text += m_options.xLocationMode == 0 ? "2\r\n" : "1\r\n";
        // Called even when only the file is used, because the first electrode's x is needed below
        // and the call resets m_waterX.
        const std::vector<TXYZPoint> points = ElectrodePoints();
        std::vector<TopographyEntry> table;
        // Bit 1 adds the electrode points, and bit 2 appends the file's points after them. The
        // table is not sorted afterwards.
        if (m_options.topographyMode & 1) {
            for (const TXYZPoint& p : points)
                table.push_back({float(p.x), float(p.z)});
        }
        if ((m_options.topographyMode & 2) && !ReadTopographyFile(table))
            return false;
        RemoveNearDuplicates(table);
        // The list must hold a point within 0.001 of the smallest electrode x, and that point's
        // 1-based place closes the section. No electrode in range, or no such point, stops the
        // export.
        const auto first = points.empty() ? table.end()
                                          : std::find_if(table.begin(), table.end(), [&](const TopographyEntry& e) {
                                                return std::fabs(double(e.x) - points.front().x) < 0.001;
                                            });
        if (first == table.end()) {
            Message(Text::FirstElectrodeTopography);
            return false;
        }
        CFormatAppend(m_text, "%d\r\n", {(long long)table.size()});
        for (const TopographyEntry& e : table)
            CFormatAppend(m_text, "%.2f,%.2f\r\n", {double(e.x), double(e.z)});
        CFormatAppend(m_text, "%d\r\n", {(long long)(first - table.begin() + 1)});
        return true;
    }

    // The distinct electrode positions of every kept row within the usable
    // range, ascending in x. The water sections' smallest x is taken again
    // over the same electrodes.
    std::vector<TXYZPoint> ElectrodePoints()
    {
        // Electrodes beyond ±9999 in any axis, or ±9999998 with long spacing, are left out but
        // still count for the water start x.
        const double limit = m_data.Geometry().longSpacing ? 9999998.0 : 9999.0;
        const auto inRange = [limit](double v) { return -limit < v && v < limit; };
        DistinctPoints points(1024);
        m_waterX = 100000.0f;
        for (int row = 0; row < m_scan; ++row) {
            if (!Kept(row))
                continue;
            for (const TXYZPoint& p : ElectrodePositions(Record(row))) {
                m_waterX = std::min(m_waterX, float(p.x));
                if (inRange(p.x) && inRange(p.y) && inRange(p.z))
                    points.Add(p);
            }
        }
        std::vector<TXYZPoint> sorted = points.Take();
        SortByX(sorted);
        return sorted;
    }

    // The file's entries after the header line, X and Z by the header's
    // layout; numbers carry a point, whatever the regional settings.
    bool ReadTopographyFile(std::vector<TopographyEntry>& table) const
    {
        const std::optional<QByteArray> content = m_loadTopography();
        if (!content)
            return false;
        QStringList lines;
        StringList::AppendCp1252Lines(lines, *content);
        // Without the #,X,Y,Z header the fields are 0 and 1, and that header moves them to 1 and
        // 3.
        int xField = 0, zField = 1;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            if (i == 1) {
                if (lines[0].contains(QStringLiteral("#,X,Y,Z"))) {
                    xField = 1;
                    zField = 3;
                } else if (!lines[0].contains(QStringLiteral("X,Z"))) {
                    Message(Text::WrongTopographyHeader);
                    return false;
                }
            }
            const QStringList fields = StringList::SplitCommaText(lines[i]);
            float xz[2];
            for (const int k : {0, 1}) {
                // A missing field reads as empty text, and the messages quote the 1-based file
                // line, i + 1.
                const QString text = fields.value(k == 0 ? xField : zField);
                const TopographyFile::TCoordinate read = TopographyFile::ReadCoordinate(text);
                using Status = TopographyFile::TCoordinate::Status;
                if (read.status != Status::Number) {
                    Message(read.status == Status::OutOfRange ? TopographyFile::OutOfRangeText(int(i + 1), text)
                                                              : Text::TopographyNumber(int(i + 1), text));
                    return false;
                }
                xz[k] = float(read.value);
            }
            table.push_back({xz[0], xz[1]});
        }
        return true;
    }

    // Of entries less than 0.001 apart in X, one after the other, the later
    // one stays; passes repeat until none is removed.
    static void RemoveNearDuplicates(std::vector<TopographyEntry>& table)
    {
        for (bool removed = true; removed;) {
            removed = false;
            // Erasing j - 1 moves the next entry into j, which the loop then skips; hence the
            // repeated passes. x values 1.0, 1.0005 and 1.0009 take two passes and leave only
            // 1.0009. Only neighbours are compared.
            for (std::size_t j = 1; j < table.size(); ++j) {
                if (std::fabs(table[j].x - table[j - 1].x) < 0.001f) {
                    table.erase(table.begin() + std::ptrdiff_t(j - 1));
                    removed = true;
                }
            }
        }
    }

    // ---- Closing sections ----

    bool WriteClosingSection(int lines)
    {
        if (m_trueCoordinates && m_working == ElectrodeArray::WaterFloatingNodes)
            return WriteWaterSection(lines);
        if (m_trueCoordinates && m_working == ElectrodeArray::UnderwaterNodes)
            return WriteUnderwaterSection();
        // Neither water array: four 0 lines close the file.
        m_text += "0\r\n0\r\n0\r\n0\r\n";
        return true;
    }

    std::optional<std::pair<float, float>> AskWater() const
    {
        TWaterSurveyEntries entries;
        // The dialog's result is not looked at, and both texts are read either way. An unreadable
        // text stops the export after its message.
        m_dialogs.water.Execute(entries);
        const std::optional<float> distance = Entry(entries.distance);
        if (!distance)
            return std::nullopt;
        const std::optional<float> resistivity = Entry(entries.waterResistivity);
        if (!resistivity)
            return std::nullopt;
        return std::pair{*distance, *resistivity};
    }

    bool WriteWaterSection(int lines)
    {
        // A water line exists only when some water row had all four electrodes in AppendPositions.
        if (!m_waterLine) {
            Message(Text::NoWaterLine);
            return false;
        }
        const auto water = AskWater();
        if (!water)
            return false;
        const auto [distance, resistivity] = *water;
        m_text += "0\r\n0\r\n3\r\n";
        CFormatAppend(m_text, "Water resistivity\r\n%.2f\r\nWater elevation\r\n0.0\r\n", {double(resistivity)});
        // The count starts as the number of data lines and is rewritten with the number of points
        // actually listed.
        const qsizetype countAt = CountPlaceholder(lines);
        // The first point is the smallest x and the z of its row, without the distance added.
        // m_waterX holds the topography pass's value when that pass ran.
        CFormatAppend(m_text, "%.2f  %.2f\r\n", {double(m_waterX), double(m_waterZ)});
        float last = m_waterX;
        int profile = 1;
        for (int row = 0; row < m_scan; ++row) {
            const TQuintMesure& r = Record(row);
            // Rows need only be kept. A row adds a point, shifted by the distance, only when its
            // xA passes the last one listed. Start 0, xA values 0, 5, 3, 10 and distance 2 give
            // points at 7 and 12, and a count of 3.
            if (Kept(row) && r.ElArray == ElectrodeArray::WaterFloatingNodes && r.xA > last) {
                ++profile;
                last = r.xA;
                CFormatAppend(m_text, "%.2f  %.2f\r\n", {double(distance + r.xA), double(r.zA)});
            }
        }
        CFormatAppend(m_text, "%.2f\r\n", {double(m_waterX)});
        m_text += "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";
        SetCount(countAt, profile);
        return true;
    }

    bool WriteUnderwaterSection()
    {
        const auto water = AskWater();
        if (!water)
            return false;
        const auto [distance, resistivity] = *water;
        m_text += "Topography in separate list\r\n";
        m_text += m_options.xLocationMode == 0 ? " 2\r\n" : " 1\r\n";
        const qsizetype countAt = CountPlaceholder(0);
        // xA must rise from point to point, and this start below any real x lets the first row in.
        float last = -100000000.0f;
        std::optional<float> z0;
        int profile = 0;
        for (int row = 0; row < m_scan; ++row) {
            const TQuintMesure& r = Record(row);
            if (!Kept(row) || r.ElArray != ElectrodeArray::UnderwaterNodes || !(r.xA > last))
                continue;
            // z0 is the negated z of A in the first listed row, and each z is written as 2 z0 +
            // zA. zA -5 then -3 give 5 and 7.
            if (!z0)
                z0 = -r.zA;
            last = r.xA;
            ++profile;
            CFormatAppend(m_text, "%.2f  %.2f\r\n", {double(distance + r.xA), double(2.0f * *z0 + r.zA)});
        }
        m_text += "1\r\n0\r\n0\r\n1\r\n";
        CFormatAppend(m_text, "%.2f,-999999.99,999999.99,0,0\r\n0\r\n0\r\n0\r\n", {double(resistivity)});
        SetCount(countAt, profile);
        return true;
    }

    // ---- Global coordinates ----

    // One point per run of kept rows at one GPS position: the row's mid point
    // along the line, its longitude and latitude in decimal degrees.
    void WriteGlobalCoordinates()
    {
        m_text += "Global Coordinates present\r\nNumber of coordinate points\r\n";
        const qsizetype countAt = CountPlaceholder(0);
        int count = 0;
        for (int row = 0; row < m_scan; ++row) {
            const TQuintMesure& r = Record(row);
            // A zero latitude or longitude counts as no GPS. A row at the same position as the row
            // before it, kept or not, is skipped, so each run gives one point.
            if (!Kept(row) || r.Latitude == 0.0f || r.Longitude == 0.0f)
                continue;
            const TQuintMesure* before = row > 0 ? &Record(row - 1) : nullptr;
            if (before && before->Latitude == r.Latitude && before->Longitude == r.Longitude)
                continue;
            ++count;
            // The x is the row's mid point from GetMidPointX, and DecimalDegrees converts the
            // stored angles.
            CFormatAppend(m_text, "%.2f  %.6f  %.6f\r\n",
                          {double(m_data.GetMidPointX(row)), DecimalDegrees(r.Longitude), DecimalDegrees(r.Latitude)});
        }
        m_text += "0\r\n0\r\n0\r\n";
        SetCount(countAt, count);
    }

    TKytral& m_data;
    const TRowKeepList& m_rows;
    const TRes2dinvOptions& m_options;
    const TRes2dinvDialogs& m_dialogs;
    const TLoader m_loadTopography;
    const int m_scan;
    const bool m_allArrays;
    // x values at or beyond this limit are absent electrodes in AppendPositions.
    const float m_farLimit;
    QByteArray m_text;
    // The array code of the first matching row. After CountRows it is kAllArrays when all arrays
    // are written.
    int m_working = 0;
    float m_ipDelay = 0.0f, m_ipTime = 0.0f;
    bool m_trueCoordinates = false;
    // The selected rows, less the dropped equatorial rows, as written in the header.
    int m_count = 0;
    float m_largestOffset = 0.0f;
    float m_unitSpacing = 0.0f;
    // The equatorial rows left out of the file, by row.
    std::vector<bool> m_dropped = std::vector<bool>(std::size_t(m_scan));
    bool m_factorReported = false;
    // Set when the remote block's positions could not be read; Write then stops after the header.
    bool m_failed = false;
    float m_globalStep = kNoStep;
    // The smallest x of the water lines and the z of A of its row.
    float m_waterX = 1000000000.0f;
    float m_waterZ = 0.0f;
    bool m_waterLine = false;
};

}  // namespace

int ExportRes2dinv(TKytral& data, const TRowKeepList& rows, const TRes2dinvOptions& options,
                   const TRes2dinvDialogs& dialogs)
{
    // The file is read only when the writer asks, which it does only when the file's topography
    // bit is set.
    const auto load = [&] { return ReadInversionInput(data, options.topographyFile); };
    return Res2dinvWriter(data, rows, options, dialogs, load).Write();
}

int ExportRes2dinv(TKytral& data, const TRowKeepList& rows, const TRes2dinvOptions& options,
                   const TRes2dinvDialogs& dialogs, const QByteArray& topographyFile)
{
    // Takes the topography content already in memory. The loader always yields it, so the read
    // cannot fail.
    return Res2dinvWriter(data, rows, options, dialogs, [&] { return std::optional<QByteArray>(topographyFile); })
        .Write();
}

bool DetectRemoteElectrodes(const TKytral& data, const TRowKeepList& rows, TRemoteElectrodes& remote)
{
    // Starts from the default flags. The first kept row with positions becomes the reference that
    // every later positioned row is compared with.
    remote = {};
    const TQuintMesure* reference = nullptr;
    const int scan = InversionRowCount(data, rows);
    for (int row = 0; row < scan; ++row) {
        const TQuintMesure& r = *data.Record(row);
        if (!rows[std::size_t(row)].Kept || r.HasXyz == 0)
            continue;
        if (!reference) {
            reference = &r;
            remote.referenceRow = row;
            continue;
        }
        const auto moved = [](float x1, float y1, float z1, float x2, float y2, float z2) {
            const double dx = double(x1) - x2, dy = double(y1) - y2, dz = double(z1) - z2;
            // An electrode counts as moved when it is more than 0.001 away in three dimensions.
            return std::sqrt(dx * dx + dy * dy + dz * dz) > 0.001;
        };
        const TQuintMesure& f = *reference;
        // A flag, once cleared, stays cleared, and the scan stops when all four are cleared.
        remote.a = remote.a && !moved(r.xA, r.yA, r.zA, f.xA, f.yA, f.zA);
        remote.b = remote.b && !moved(r.xB, r.yB, r.zB, f.xB, f.yB, f.zB);
        remote.m = remote.m && !moved(r.xM, r.yM, r.zM, f.xM, f.yM, f.zM);
        remote.n = remote.n && !moved(r.xN, r.yN, r.zN, f.xN, f.yN, f.zN);
        if (!remote.a && !remote.b && !remote.m && !remote.n)
            break;
    }
    // Two remote current electrodes, or two remote potential ones, are reported and make the
    // detection fail.
    if (remote.a && remote.b) {
        data.UserInteraction().ShowMessage(QStringLiteral("Problem: Both A and B detected as remote current electrodes"));
        return false;
    }
    if (remote.m && remote.n) {
        data.UserInteraction().ShowMessage(QStringLiteral("Problem: Both M and N detected as remote potential electrodes"));
        return false;
    }
    return true;
}

bool HasRemoteElectrodes(const TKytral& data, const TRowKeepList& rows)
{
    TRemoteElectrodes remote;
    // True only when detection succeeded and at least one electrode stayed put.
    return DetectRemoteElectrodes(data, rows, remote) && (remote.a || remote.b || remote.m || remote.n);
}
