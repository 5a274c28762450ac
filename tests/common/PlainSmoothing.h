/*
 * Provides a slow reference for TKytral's Despike, SlidingAverage, MedianAverage and
 * AutomaticFilter, random surveys to run them on, and helpers that run each operation and the
 * reference on separate copies. The helpers then require identical record bytes and changed marks.
 * PlainSmoothing reads each row's level and mid point once, when constructed, and finds neighbours
 * by scanning every row in row order. It computes new values into scratch arrays so each row is
 * judged against unsmoothed neighbours, then writes them back. RandomSurvey places records on a
 * half-metre grid with many shared mid points; its options add a raw row, odd float values, a
 * short keep list or a cluster of identical rows.
 */
#pragma once

// The smoothing operations computed plainly, each row against every row of the
// keep list in row order, and random surveys to compare them on.
#include "common/TKytral.h"
#include "common/TKytralVorlex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace plain_smoothing {

// A dipole-dipole record of dipole length 1 and separation 1 with its mid
// point at (x, y): every such record has the same level.
inline void SetQuadrupole(TQuintMesure& r, float x, float y)
{
    r.ElArray = ElectrodeArray::DipoleDipole;
    r.HasXyz = 1;
    // Electrodes at x - 1.5, x - 0.5, x + 0.5 and x + 1.5 give two dipoles of length 1, centred on
    // x.
    r.xA = x - 1.5f, r.xB = x - 0.5f, r.xM = x + 0.5f, r.xN = x + 1.5f;
    r.yA = r.yB = r.yM = r.yN = y;
    r.In = 100.0f;
}

// ---- The plain computation, against which the operations are checked ----

// Every row compared with every row of the keep list, in row order, exactly as
// the operations are described.
class PlainSmoothing {
public:
    // Levels and mid points are read once here and reused by every later pass, which only changes
    // Rho, Vp and M. m_count is capped both by TKytral::kMaxRecords and by the keep list's length,
    // so a short keep list leaves the last records out of every pass.
    PlainSmoothing(TKytral& data, const TRowKeepList& rows)
        : m_data(data), m_rows(rows), m_count(int(std::min<std::size_t>(rows.size(), TKytral::kMaxRecords)))
    {
        const float unit = data.GetMinSpacing(rows, false);
        for (int r = 0; r < m_count; ++r) {
            // Rows that are not treated get level 0; Neighbours skips them anyway through Treated.
            m_level.push_back(Treated(r) ? data.GetLevel(r, unit) : 0);
            m_x.push_back(data.GetMidPointX(r));
            m_y.push_back(data.GetMidPointY(r));
        }
    }

    void Despike(const TKytral::TKeyArray& levels, float distance, float factor)
    {
        // d measures a mid point's distance from the origin, not from row r, so nearest and
        // farthest rank neighbours along that radius.
        const auto d = [](float x, float y) { return std::sqrt(x * x + y * y); };
        std::vector<float> rho(std::size_t(m_count), 0.0f), m(std::size_t(m_count), 0.0f);
        for (int r = 0; r < m_count; ++r) {
            if (!Treated(r))
                continue;
            const TQuintMesure& own = *m_data.Record(r);
            rho[std::size_t(r)] = own.Rho;
            m[std::size_t(r)] = own.M;
            // A level whose entry in levels is -1 keeps its values unchanged.
            if (levels[std::size_t(m_level[std::size_t(r)])] == -1)
                continue;
            float farthest = 0, nearest = 0, farRho = 0, farM = 0, nearRho = 0, nearM = 0;
            int count = 0;
            for (int k : Neighbours(r, distance, 64000)) {
                const TQuintMesure& n = *m_data.Record(k);
                const float dk = d(m_x[std::size_t(k)], m_y[std::size_t(k)]);
                // Strict comparisons keep the earlier row on ties, which the operation under test
                // must match.
                if (count == 0 || dk > farthest)
                    farthest = dk, farRho = n.Rho, farM = n.M;
                if (count == 0 || nearest > dk)
                    nearest = dk, nearRho = n.Rho, nearM = n.M;
                ++count;
            }
            // The neighbours include row r itself, so at least three rows, r among them, are
            // needed before a row can be fixed.
            if (count <= 2)
                continue;
            const float span = farthest - nearest;
            const float own_d = d(m_x[std::size_t(r)], m_y[std::size_t(r)]);
            const auto fix = [&](float v, float a, float b) {
                // Example with factor 2: own Rho 100, nearest at radius 2 with Rho 10, farthest at
                // radius 6 with Rho 30, own radius 3. Since 100 exceeds 20 and 60, Rho becomes 10
                // + (30 - 10) / 4 * (3 - 2) = 15. A NaN value fails every comparison and stays.
                if ((a > v * factor && b > v * factor) || (v > a * factor && v > b * factor))
                    return span > 0.001 ? a + (b - a) / span * (own_d - nearest) : float(double(a + b) / 2.0);
                return v;
            };
            rho[std::size_t(r)] = fix(own.Rho, nearRho, farRho);
            m[std::size_t(r)] = fix(own.M, nearM, farM);
        }
        WriteBack(rho, m, std::min(m_count, m_data.RecordCount()), true);
    }

    void SlidingAverage(const TKytral::TKeyArray* levels, float distance, bool perRowSpacing, int limit, bool mark)
    {
        // limit caps the neighbours taken in row order. The sums also run in row order, since
        // another float order can change the last bit that the byte comparison sees.
        Pass(levels, distance, perRowSpacing, [&](const std::vector<int>& neighbours, float& rho, float& m) {
            float sumRho = 0, sumM = 0;
            for (int k : neighbours)
                sumRho += m_data.Record(k)->Rho, sumM += m_data.Record(k)->M;
            rho = sumRho / float(neighbours.size());
            m = sumM / float(neighbours.size());
        }, limit, perRowSpacing ? m_count : std::min(m_count, m_data.RecordCount()), mark);
    }

    void MedianAverage(const TKytral::TKeyArray* levels, float distance, bool perRowSpacing, bool mark)
    {
        // Uses a neighbour limit of 4096 and writes back all m_count rows, whatever the record
        // count.
        Pass(levels, distance, perRowSpacing, [&](const std::vector<int>& neighbours, float& rho, float& m) {
            std::vector<float> rhos, ms;
            for (int k : neighbours)
                rhos.push_back(m_data.Record(k)->Rho), ms.push_back(m_data.Record(k)->M);
            rho = Median(rhos);
            m = Median(ms);
        }, 4096, m_count, mark);
    }

    // The median pass runs first and writes without marks. The sliding pass then averages the
    // median results and marks the rows. Both scale the window by each row's spacing and ignore
    // levels.
    void AutomaticFilter(float medianSpacings, float sliceSpacings)
    {
        if (medianSpacings > 0.01)
            MedianAverage(nullptr, medianSpacings, true, false);
        if (sliceSpacings > 0.01)
            SlidingAverage(nullptr, sliceSpacings, true, 4096, true);
    }

private:
    // A row takes part only when the keep list marks it kept and Record returns a record for it.
    bool Treated(int r) const { return m_rows[std::size_t(r)].Kept && m_data.Record(r); }

    // Returns rows of r's level whose mid points lie strictly inside a square of side `side`
    // centred on row r, widened by 0.01 on each edge; r itself qualifies. For side 2 at x = 3, xk
    // must lie between 1.99 and 4.01. Scanning stops once limit rows are found.
    std::vector<int> Neighbours(int r, float side, std::size_t limit) const
    {
        const float x = m_x[std::size_t(r)], y = m_y[std::size_t(r)];
        const float half = side / 2.0f;
        std::vector<int> result;
        for (int k = 0; k < m_count && result.size() < limit; ++k) {
            const float xk = m_x[std::size_t(k)], yk = m_y[std::size_t(k)];
            if (Treated(k) && m_level[std::size_t(k)] == m_level[std::size_t(r)] && x - half - 0.01f < xk &&
                xk < x + half + 0.01f && y - half - 0.01f < yk && yk < y + half + 0.01f)
                result.push_back(k);
        }
        return result;
    }

    // The exchange sort of the operations, for the small windows. Past them
    // only the two middle values are picked out, which gives the same where
    // there is no NaN and no zero of both signs, as in the large windows here.
    static float Median(std::vector<float>& v)
    {
        const std::size_t n = v.size();
        if (n <= 512) {
            for (std::size_t i = 0; i < n; ++i)
                for (std::size_t j = i; j < n; ++j)
                    if (v[i] > v[j])
                        std::swap(v[i], v[j]);
        } else {
            std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(n / 2), v.end());
            if (n % 2 == 0)
                std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(n / 2 - 1), v.begin() + std::ptrdiff_t(n / 2));
        }
        // Example {4, 1, 3, 2} sorts to 1 2 3 4, and the middle pair gives (2 + 3) / 2 = 2.5,
        // summed in double before narrowing to float.
        return n % 2 ? v[(n - 1) / 2] : float(double(v[n / 2 - 1] + v[n / 2]) / 2.0);
    }

    template <typename Compute>
    void Pass(const TKytral::TKeyArray* levels, float distance, bool perRowSpacing, Compute compute,
              std::size_t limit, int writeEnd, bool mark)
    {
        // Rows start from their own values, so masked levels and rows with no neighbours keep
        // them.
        std::vector<float> rho(std::size_t(m_count), 0.0f), m(std::size_t(m_count), 0.0f);
        for (int r = 0; r < m_count; ++r) {
            if (!Treated(r))
                continue;
            rho[std::size_t(r)] = m_data.Record(r)->Rho;
            m[std::size_t(r)] = m_data.Record(r)->M;
            if (levels && (*levels)[std::size_t(m_level[std::size_t(r)])] == -1)
                continue;
            // With perRowSpacing the window side is the row's own spacing times distance.
            const float side = perRowSpacing ? m_data.GetRowSpacing(r) * distance : distance;
            const std::vector<int> neighbours = Neighbours(r, side, limit);
            if (!neighbours.empty())
                compute(neighbours, rho[std::size_t(r)], m[std::size_t(r)]);
        }
        WriteBack(rho, m, writeEnd, mark);
    }

    void WriteBack(const std::vector<float>& rho, const std::vector<float>& m, int end, bool mark)
    {
        for (int r = 0; r < end; ++r) {
            if (!Treated(r))
                continue;
            TQuintMesure& record = *m_data.Record(r);
            // Keeps the Rho/Vp ratio: Rho 200 and Vp 50 give ratio 4, so a new Rho of 100 sets Vp
            // to 25. A zero Vp or zero Rho gives ratio 0 and leaves Vp as it was.
            const float ratio = record.Vp != 0 ? record.Rho / record.Vp : 0.0f;
            record.Rho = rho[std::size_t(r)];
            if (ratio != 0)
                record.Vp = record.Rho / ratio;
            record.M = m[std::size_t(r)];
            if (mark)
                m_data.FChanged[std::size_t(r)] = true;
        }
    }

    TKytral& m_data;
    const TRowKeepList& m_rows;
    int m_count;
    // One entry per row up to m_count, filled in the constructor.
    std::vector<int> m_level;
    std::vector<float> m_x, m_y;
};

// ---- Random surveys ----

struct SurveyOptions {
    // rows counts the varied rows; cluster rows are added on top and come first.
    int rows = 1200;
    bool rawRow = false;        // a raw row without spacing: every row on level 1
    bool oddValues = false;     // NaN and zeros of both signs among the values
    bool shortKeepList = false; // the last rows outside the keep list
    int cluster = 0;            // kept rows sharing one mid point and level
};

struct Survey {
    // records and keep match index for index until shortKeepList trims keep.
    std::vector<TQuintMesure> records;
    TRowKeepList keep;
};

inline Survey RandomSurvey(std::mt19937& random, const SurveyOptions& options)
{
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const auto chance = [&](float p) { return unit(random) < p; };
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const float lines[] = {-7.5f, -2.5f, 0.0f, 2.5f, 2.51f};

    Survey s;
    for (int i = 0; i < options.rows + options.cluster; ++i) {
        TQuintMesure& r = s.records.emplace_back();
        if (i < options.cluster) {
            SetQuadrupole(r, 3.0f, -2.0f);
        } else {
            // Dipole lengths 1 or 2 and separations 1 to 3: several levels,
            // starts on a half-metre grid around 0: many shared mid points.
            const float a = float(1 + pick(2));
            const float n = float(1 + pick(3));
            // pick(121) - 60 spans -60 to 60, so starts run from -30 to 30 in steps of 0.5.
            const float start = 0.5f * float(pick(121) - 60);
            r.ElArray = ElectrodeArray::DipoleDipole;
            r.HasXyz = 1;
            r.xA = start, r.xB = start + a, r.xM = start + a + n * a, r.xN = start + 2 * a + n * a;
            const float y = lines[pick(5)] + (chance(0.1f) ? 0.01f * float(pick(3) - 1) : 0.0f);
            r.yA = r.yB = r.yM = r.yN = y;
        }
        // About 10% of Rho values are exactly 100 and a few are 0, so ties in the Median sort and
        // zero ratios in WriteBack occur.
        r.Rho = chance(0.1f) ? 100.0f : chance(0.05f) ? 0.0f : 1.0f + 999.0f * unit(random);
        r.Vp = chance(0.1f) ? 0.0f : 100.0f * unit(random) - 50.0f;
        r.M = chance(0.1f) ? 0.0f : 50.0f * unit(random);
        if (options.oddValues && i >= options.cluster) {
            constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
            if (chance(0.05f))
                r.M = -0.0f;
            if (chance(0.01f))
                r.M = kNaN;
            if (chance(0.01f))
                r.Rho = kNaN;
        }
        // Cluster rows are always kept, the others with probability 0.85.
        s.keep.push_back({i < options.cluster || chance(0.85f), {}});
    }
    if (options.rawRow) {
        // One random record becomes a gradient rectangle without coordinates, and the last keep
        // entry is forced to kept.
        TQuintMesure& r = s.records[std::size_t(pick(int(s.records.size())))];
        r.HasXyz = 0;
        r.ElArray = ElectrodeArray::GradientRectangle;
        s.keep.back().Kept = true;
    }
    if (options.shortKeepList)
        s.keep.resize(s.keep.size() - 50);
    return s;
}

inline std::unique_ptr<TKytral> Load(const Survey& survey)
{
    auto data = std::make_unique<TKytralVorlex>();
    for (const TQuintMesure& record : survey.records)
        *data->AppendRecord() = record;
    return data;
}

// Runs an operation on two copies of the survey, through the operation and
// through the plain computation, and requires the same bytes in every record
// and the same changed marks.
template <typename Fast, typename Plain>
void ExpectSameAsPlain(const Survey& survey, const std::string& what, Fast fast, Plain plain)
{
    SCOPED_TRACE(what);
    // Two separate loads, so the operation and the reference never share records or marks.
    const auto actual = Load(survey);
    const auto expected = Load(survey);
    fast(*actual, survey.keep);
    PlainSmoothing reference(*expected, survey.keep);
    plain(reference);
    int differences = 0;
    // Stops after five differing rows to keep the output short.
    for (int i = 0; i < actual->RecordCount() && differences < 5; ++i) {
        const TQuintMesure& a = *actual->Record(i);
        const TQuintMesure& e = *expected->Record(i);
        // memcmp compares bits, so the sign of zero and the place of every NaN must match as well
        // as ordinary values.
        if (std::memcmp(&a, &e, sizeof a) != 0 || actual->FChanged[std::size_t(i)] != expected->FChanged[std::size_t(i)]) {
            ADD_FAILURE() << "row " << i << ": Rho " << a.Rho << " / " << e.Rho << ", M " << a.M << " / " << e.M
                          << ", Vp " << a.Vp << " / " << e.Vp << ", changed " << actual->FChanged[std::size_t(i)]
                          << " / " << expected->FChanged[std::size_t(i)];
            ++differences;
        }
    }
}

// What each operation is run with: every distance with each spike factor, and
// the automatic filter with each pair of median and slice counts.
struct OperationSettings {
    TKytral::TKeyArray levels;
    std::vector<float> distances;
    std::vector<float> factors;
    std::vector<std::pair<float, float>> counts;
};

inline void ExpectAllSameAsPlain(const Survey& survey, const OperationSettings& settings)
{
    const TKytral::TKeyArray& levels = settings.levels;
    for (float distance : settings.distances) {
        const std::string at = " at " + std::to_string(distance);
        for (float factor : settings.factors) {
            ExpectSameAsPlain(
                survey, "despike" + at + " factor " + std::to_string(factor),
                [&](TKytral& d, const TRowKeepList& k) { d.Despike(levels, distance, factor, k); },
                [&](PlainSmoothing& p) { p.Despike(levels, distance, factor); });
        }
        ExpectSameAsPlain(
            survey, "sliding average" + at,
            [&](TKytral& d, const TRowKeepList& k) { d.SlidingAverage(levels, distance, k); },
            [&](PlainSmoothing& p) { p.SlidingAverage(&levels, distance, false, 64000, true); });
        ExpectSameAsPlain(
            survey, "median average" + at,
            [&](TKytral& d, const TRowKeepList& k) { d.MedianAverage(levels, distance, k); },
            [&](PlainSmoothing& p) { p.MedianAverage(&levels, distance, false, true); });
    }
    for (const std::pair<float, float>& counts : settings.counts) {
        const float median = counts.first, slice = counts.second;
        ExpectSameAsPlain(
            survey, "automatic filter " + std::to_string(median) + " " + std::to_string(slice),
            [&](TKytral& d, const TRowKeepList& k) { d.AutomaticFilter(median, slice, k); },
            [&](PlainSmoothing& p) { p.AutomaticFilter(median, slice); });
    }
}

// The name of a table case as a test name.
template <typename Case>
inline std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name = info.param.name;
    for (char& c : name) {
        // Gtest accepts only letters, digits and underscores in parameter names; the cast to
        // unsigned char keeps isalnum defined for negative chars.
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

}  // namespace plain_smoothing
