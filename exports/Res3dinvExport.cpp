/*
 * Writes the kept rows of one electrode array as a 3-D inversion data file and puts it in place of
 * the data set's text stream. Both ExportRes3dinv overloads build a Res3dinvWriter with a loader
 * for the topography file's content. Write first runs every check: remote detection, grid
 * electrodes, grid layout, trapezoid size and topography file. Only then does it build the text in
 * a fixed order: title, grid, array, remote electrodes, point electrodes, electrode count, IP
 * header, data rows, topography, four closing zeros. It returns the electrode count plus the data
 * lines written, or 0 after a message.
 */
#include "exports/Res3dinvExport.h"

#include "common/TKytral.h"
#include "common/TopographyFile.h"
#include "exports/InversionRows.h"
#include "exports/Res2dinvExport.h"
#include "platform/AppError.h"
#include "platform/CFormat.h"
#include "platform/Interaction.h"
#include "platform/MemoryStream.h"
#include "platform/NumberFormat.h"

#include <QByteArrayList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace {

// The array code of the header when no kept row has the chosen array.
constexpr int kNoArray = 65535;

// The points of a topography file: after its header line, "index,x,y,z" with
// a point in every locale; empty lines are skipped. Nothing, with the text
// that names the first bad line, when a line is not of that form or holds a
// coordinate out of range.
std::optional<std::vector<TXYZPoint>> ParseTopography(const QByteArray& content, QString& error)
{
    using Status = TopographyFile::TCoordinate::Status;
    // Each point keeps only x, y and z. The file's own index is checked for being an integer, then
    // dropped, and the points are numbered again when written.
    std::vector<TXYZPoint> points;
    const QByteArrayList lines = content.split('\n');
    // Starts at 1 to skip the header line. The '\r' of CRLF files is removed by trimmed().
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        const QByteArrayList fields = line.split(',');
        // indexOk stays false with fewer than four fields, so fields[k + 1] is never read out of
        // range. An empty text is read in its place. Fields after the fourth are ignored.
        bool indexOk = false;
        if (fields.size() >= 4)
            fields[0].trimmed().toInt(&indexOk);
        double xyz[3];
        for (int k = 0; k < 3; ++k) {
            const QString field = indexOk ? QString::fromLatin1(fields[k + 1]) : QString();
            const TopographyFile::TCoordinate read = TopographyFile::ReadCoordinate(field);
            if (read.status != Status::Number) {
                error = read.status == Status::OutOfRange
                            ? TopographyFile::OutOfRangeText(int(i + 1), field)
                            : Res3dinvText::TopographyLine(int(i + 1), QString::fromLatin1(line));
                return std::nullopt;
            }
            xyz[k] = read.value;
        }
        points.emplace_back(xyz[0], xyz[1], xyz[2]);
    }
    return points;
}

// Builds the whole file in m_text. Write must be called once; it drives every other member.
class Res3dinvWriter {
public:
    // Gives the topography file's content; nothing, after its message, when
    // the file cannot be read.
    using TLoader = std::function<std::optional<QByteArray>()>;

    // m_farLimit depends on the geometry's longSpacing flag. Regular treats x values at or above
    // it as not regular.
    Res3dinvWriter(TKytral& data, const TRowKeepList& rows, const TRes3dinvOptions& options, TLoader loadTopography)
        : m_data(data), m_rows(rows), m_options(options), m_loadTopography(std::move(loadTopography)),
          m_scan(InversionRowCount(data, rows)), m_farLimit(data.Geometry().longSpacing ? 9999998.0f : 99999.0f)
    {
    }

    int Write()
    {
        // A failed detection returns 0 without a message of its own, since the detection gives
        // one.
        if (!DetectRemoteElectrodes(m_data, m_rows, m_remote))
            return 0;
        m_electrodes = CollectGridElectrodes(m_data, m_rows, m_options.remoteApart, m_remote, m_counts);
        if (m_electrodes.empty())
            return Refuse(Res3dinvText::NoElectrodes);
        // A non-empty refusal text means no grid could be built for these electrodes.
        m_grid = BuildRes3dinvGrid(m_electrodes, m_options.gridType, m_options.allowArbitrary);
        if (!m_grid.refusal.isEmpty())
            return Refuse(m_grid.refusal);
        if (m_grid.type == TGridType::Trapezoidal) {
            // Zero is checked apart so it gets its own message. The product is taken in qint64 so
            // it cannot overflow int. For example, 3 lines by 4 columns must match 12 electrodes.
            // WriteTrapezoid relies on this match to stay within its sorted list.
            if (m_options.lines == 0 || m_options.columns == 0)
                return Refuse(Res3dinvText::ZeroTrapezoid);
            if (m_options.lines < 0 || m_options.columns < 0 ||
                qint64(m_options.lines) * m_options.columns != qint64(m_electrodes.size()))
                return Refuse(Res3dinvText::TrapezoidMismatch);
        }
        // Runs before any text is built, so a bad topography file leaves the text stream as it
        // was.
        if (!ReadTopographyFile())
            return 0;
        // Sets m_code and m_number, which WriteArray and AppendElectrodes use.
        FindArray();
        // The title is written without a line break, because the grid block starts with one.
        m_text = m_options.title;
        WriteGrid();
        WriteArray();
        if (m_options.remoteApart)
            WriteRemoteBlocks();
        WritePointElectrodes();
        CFormatAppend(m_text, "%d\r\n", {(long long)m_counts.withCoordinates});
        if (m_options.includeIp)
            CFormatAppend(m_text, "IP present\r\nChargeability\r\nmV/V\r\n%.2f,%.1f\r\n",
                          {double(m_ipDelay), double(m_ipTime)});
        const int written = WriteDataRows();
        if (m_options.topographyMode != 0)
            WriteTopography();
        m_text += "0\r\n0\r\n0\r\n0\r\n";
        // Seeking to the size leaves the stream positioned at its end.
        m_data.FTextStream.Assign(std::move(m_text));
        m_data.FTextStream.Seek(m_data.FTextStream.Size());
        return m_counts.withCoordinates + written;
    }

private:
    // Returns 0 so callers can return its result directly.
    int Refuse(const QString& text)
    {
        m_data.UserInteraction().ShowMessage(text);
        return 0;
    }
    bool Kept(int row) const { return m_rows[std::size_t(row)].Kept; }
    const TQuintMesure& Record(int row) const { return *m_data.Record(row); }
    bool Regular(float x) const { return x < m_farLimit; }

    bool ReadTopographyFile()
    {
        // Only bit 1 (value 2) of topographyMode reads the file. A loader failure has already
        // given its message.
        if (!(m_options.topographyMode & 2))
            return true;
        const std::optional<QByteArray> content = m_loadTopography();
        if (!content)
            return false;
        QString error;
        std::optional<std::vector<TXYZPoint>> points = ParseTopography(*content, error);
        if (!points) {
            Refuse(error);
            return false;
        }
        m_filePoints = std::move(*points);
        return true;
    }

    // The array of the header and its IP timing, from the first kept row of
    // the chosen array (of any array for kAllArrays). Remote current
    // electrodes given apart turn the rows into pole-dipole ones, unless they
    // are pole-pole rows already.
    void FindArray()
    {
        for (int row = 0; row < m_scan; ++row) {
            const TQuintMesure& r = Record(row);
            // With no matching kept row, m_code stays kNoArray and the IP timing stays 0.
            if (Kept(row) && (m_options.arrayCode == TRes3dinvOptions::kAllArrays || r.ElArray == m_options.arrayCode)) {
                m_code = r.ElArray;
                m_ipDelay = r.Mdly / 1000.0f;
                m_ipTime = r.Time / 1000.0f;
                break;
            }
        }
        if (m_options.remoteApart && (m_remote.a || m_remote.b) && m_code != ElectrodeArray::PolePole)
            m_code = ElectrodeArray::PoleDipole;
        m_number = InversionArrayNumber(m_code);
    }

    // Each value is followed by a space, so every list ends with a trailing space.
    void AppendLines(const std::vector<double>& lines)
    {
        for (double v : lines)
            CFormatAppend(m_text, "%.2f ", {v});
    }

    void WriteNonuniformLines()
    {
        m_text += "\r\nnonuniform grid\r\nx-location of grid-lines\r\n";
        AppendLines(m_grid.xLines);
        m_text += "\r\ny-location of grid-lines\r\n";
        AppendLines(m_grid.yLines);
    }

    void WriteGrid()
    {
        if (m_grid.type == TGridType::Trapezoidal) {
            WriteTrapezoid();
            return;
        }
        // Counts of the x and y grid lines. A uniform rectangular grid then gives only the two
        // spacings; any other grid gives each line's position.
        CFormatAppend(m_text, "\r\n%d\r\n%d", {(long long)m_grid.xLines.size(), (long long)m_grid.yLines.size()});
        if (m_grid.type == TGridType::Rectangular && m_grid.uniform)
            CFormatAppend(m_text, "\r\n%.2f\r\n%.2f", {m_grid.xSpacing, m_grid.ySpacing});
        else
            WriteNonuniformLines();
    }

    // The electrodes line by line: by y, then by x.
    void WriteTrapezoid()
    {
        // Columns are written before lines.
        CFormatAppend(m_text, "\r\n%d\r\n%d", {(long long)m_options.columns, (long long)m_options.lines});
        m_text += "\r\nTrapezoidal grid used\r\nLocation of electrodes given line-by-line\r\n";
        // Sorts a copy, so m_electrodes keeps the collected order that WritePointElectrodes and
        // WriteTopography use. stable_sort keeps equal points in that order.
        std::vector<TXYZPoint> sorted = m_electrodes;
        std::stable_sort(sorted.begin(), sorted.end(), [](const TXYZPoint& a, const TXYZPoint& b) {
            return a.y < b.y || (a.y == b.y && a.x < b.x);
        });
        std::size_t next = 0;
        for (int line = 1; line <= m_options.lines; ++line) {
            CFormatAppend(m_text, "Line %d\r\n", {(long long)line});
            for (int c = 0; c < m_options.columns; ++c, ++next)
                CFormatAppend(m_text, "%.2f,%.2f,0\r\n", {sorted[next].x, sorted[next].y});
        }
        // Like the other grid blocks, this one ends without a line break.
        m_text += "Type of geometrical factor (0=horizontal, 1=linear, 2=user defined\r\n0";
    }

    void WriteArray()
    {
        // Hole-surface and equatorial dipole-dipole arrays get neither the "11" line nor the
        // measurement-type lines.
        const bool general = m_code != ElectrodeArray::HoleSurface && m_code != ElectrodeArray::EquatorialDipoleDipole;
        // The grid block ends without a line break.
        m_text += general ? "\r\n11\r\n" : "\r\n";
        CFormatAppend(m_text, "%d\r\n", {(long long)m_number});
        if (m_number == 10)
            CFormatAppend(m_text, "%.2f\r\n", {0.0});
        if (general) {
            m_text += "Type of measurement (0=app. resistivity,1=resistance)\r\n";
            CFormatAppend(m_text, "%d\r\n", {(long long)m_options.measurementType});
        }
    }

    // The remote positions as the reference row of the detection holds them.
    void WriteRemoteBlocks()
    {
        // A and B share the C2 label, and M and N share P2. Each remote electrode gets its own
        // block.
        const TQuintMesure& r = Record(m_remote.referenceRow);
        const struct {
            bool remote;
            const char* label;
            float x, y, z;
        } electrodes[4] = {{m_remote.a, "C2", r.xA, r.yA, r.zA},
                           {m_remote.b, "C2", r.xB, r.yB, r.zB},
                           {m_remote.m, "P2", r.xM, r.yM, r.zM},
                           {m_remote.n, "P2", r.xN, r.yN, r.zN}};
        for (const auto& e : electrodes) {
            if (!e.remote)
                continue;
            m_text += "Remote electrodes included\r\n";
            CFormatAppend(m_text, "%s remote electrode X, Y, Z location\r\n", {QByteArray(e.label)});
            CFormatAppend(m_text, "%.2f,%.2f,%.2f", {double(e.x), double(e.y), double(e.z)});
            m_text += "\r\nApproximate geometric factor used\r\n";
        }
    }

    void AppendPointElectrode(int number, const TXYZPoint& p)
    {
        CFormatAppend(m_text, "Point electrode %d\r\nCoordinates of electrode\r\n%.2f,%.2f,%.2f\r\n",
                      {(long long)number, p.x, p.y, p.z});
    }

    void AppendPointHeader(std::size_t count)
    {
        CFormatAppend(m_text, "Point Electrodes outside grid present\r\nNumber of point electrodes\r\n%d\r\n",
                      {(long long)count});
    }

    // A single point electrode is written with a second, fixed one: the
    // inversion program reads a list of one as none.
    void WritePointElectrodes()
    {
        // On a random grid every electrode is a point electrode. On other grids only the points
        // the grid places outside are.
        const std::vector<TXYZPoint>& points =
            m_grid.type == TGridType::Random ? m_electrodes : m_grid.positions.pointElectrodes;
        if (points.empty())
            return;
        // The random grid is exempt, so a random list of one is written as one.
        const bool single = points.size() == 1 && m_grid.type != TGridType::Random;
        AppendPointHeader(single ? 2 : points.size());
        for (std::size_t k = 0; k < points.size(); ++k)
            AppendPointElectrode(int(k + 1), points[k]);
        if (single)
            AppendPointElectrode(2, {1.0, m_grid.positions.columns.front(), m_grid.positions.rows.front()});
    }

    int WriteDataRows()
    {
        int written = 0;
        // Only kept rows whose array equals the chosen code exactly are written.
        ForEachScannedRow(m_data, m_scan, [&](int row) {
            const TQuintMesure& r = Record(row);
            if (!Kept(row) || r.ElArray != m_options.arrayCode)
                return;
            ++written;
            AppendElectrodes(r);
            AppendValue(r);
            if (m_options.includeIp)
                CFormatAppend(m_text, " %.2f\r\n", {MeasuredValue{double(r.M)}});
            else
                m_text += "\r\n";
        });
        return written;
    }

    // The inversion program reads as many positions as the row's count says:
    // the count is that of the pairs written, whatever decides which.
    void AppendElectrodes(const TQuintMesure& r)
    {
        const float xs[4] = {r.xA, r.xB, r.xM, r.xN};
        const float ys[4] = {r.yA, r.yB, r.yM, r.yN};
        const bool flags[4] = {m_remote.a, m_remote.b, m_remote.m, m_remote.n};
        bool write[4];
        for (int e = 0; e < 4; ++e)
            write[e] = Regular(xs[e]);
        const bool allRegular = std::all_of(std::begin(write), std::end(write), [](bool w) { return w; });
        const bool currentRemote = m_remote.a || m_remote.b;
        // Rows with a remote electrode of a pole array name the others by the
        // detection's flags.
        if (!allRegular && m_number == 2 && currentRemote && (m_remote.m || m_remote.n)) {
            for (int e = 0; e < 4; ++e)
                write[e] = !flags[e];
        } else if (!allRegular && m_number == 6 && currentRemote) {
            write[0] = !m_remote.a;
            write[1] = !m_remote.b;
            write[2] = write[3] = true;
        }
        const auto count = std::count(std::begin(write), std::end(write), true);
        // The count is followed by x and y pairs, with two spaces inside each pair.
        CFormatAppend(m_text, "%d", {(long long)count});
        for (int e = 0; e < 4; ++e) {
            if (write[e])
                CFormatAppend(m_text, " %.2f  %.2f", {double(xs[e]), double(ys[e])});
        }
    }

    void AppendValue(const TQuintMesure& r)
    {
        // Values are negated only when remote electrodes are given apart and A is the remote one.
        const double sign = m_options.remoteApart && m_remote.a ? -1.0 : 1.0;
        if (m_options.measurementType == 0)
            CFormatAppend(m_text, " %.2f ", {MeasuredValue{sign * double(r.Rho)}});
        else if (std::fabs(r.In) > 0.0001f)
            CFormatAppend(m_text, " %.5f ", {MeasuredValue{sign * double(r.Vp / r.In)}});
        else
            CFormatAppend(m_text, " %.2f ", {0.0});
    }

    void WriteTopography()
    {
        const bool fromElectrodes = m_options.topographyMode & 1;
        const bool fromFile = m_options.topographyMode & 2;
        m_text += "Topography\r\n";
        // xLocationMode 0 writes 2; any other value writes 1.
        m_text += m_options.xLocationMode == 0 ? " 2\r\n" : " 1\r\n";
        const std::size_t count = (fromElectrodes ? m_electrodes.size() : 0) + (fromFile ? m_filePoints.size() : 0);
        CFormatAppend(m_text, "Topography in unstructured list\r\nNumber of points\r\n%d\r\n", {(long long)count});
        m_text += "List of topography data points ( index,x,y,z)\r\n";
        // The index runs on across both lists. With 5 electrodes and 3 file points, the count is 8
        // and the file points are numbered 6 to 8.
        int index = 0;
        const auto append = [&](const std::vector<TXYZPoint>& points) {
            for (const TXYZPoint& p : points)
                CFormatAppend(m_text, "%d,%.2f,%.2f,%.2f\r\n", {(long long)++index, p.x, p.y, p.z});
        };
        if (fromElectrodes)
            append(m_electrodes);
        if (fromFile)
            append(m_filePoints);
    }

    TKytral& m_data;
    const TRowKeepList& m_rows;
    const TRes3dinvOptions& m_options;
    const TLoader m_loadTopography;
    // The number of rows scanned by FindArray and WriteDataRows.
    const int m_scan;
    const float m_farLimit;
    // Filled by DetectRemoteElectrodes in Write and read by every later block.
    TRemoteElectrodes m_remote;
    TGridElectrodeCounts m_counts;
    std::vector<TXYZPoint> m_electrodes;
    TRes3dinvGrid m_grid;
    std::vector<TXYZPoint> m_filePoints;
    int m_code = kNoArray;
    int m_number = 0;
    float m_ipDelay = 0.0f, m_ipTime = 0.0f;
    QByteArray m_text;
};

}  // namespace

int ExportRes3dinv(TKytral& data, const TRowKeepList& rows, const TRes3dinvOptions& options)
{
    // The file named in the options is read only when the loader runs, which happens only when
    // topographyMode has bit 1 set.
    const auto load = [&] { return ReadInversionInput(data, options.topographyFile); };
    return Res3dinvWriter(data, rows, options, load).Write();
}

int ExportRes3dinv(TKytral& data, const TRowKeepList& rows, const TRes3dinvOptions& options,
                   const QByteArray& topographyFile)
{
    // The lambda refers to the caller's content, which lives until Write returns because the
    // writer is a temporary of this statement. This loader never fails, so only parsing can refuse
    // the file.
    return Res3dinvWriter(data, rows, options, [&] { return std::optional<QByteArray>(topographyFile); }).Write();
}
