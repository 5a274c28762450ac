// IP decay processing of the records: Cole-Cole fitting, removal of the
// instrument's filter response, M from the windows, and the time-lapse
// difference of two surveys.
#include "common/TKytral.h"

#include "common/ColeColeModel.h"
#include "common/ParallelRows.h"
#include "platform/AppError.h"
#include "platform/Interaction.h"
#include "platform/Progress.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The marker of an M value set aside by the value filter.
constexpr float kSetAsideM = 9999.0f;

// ---- Filter compensation ----

// Response of the instrument's filter at successive delay steps after the
// current's switch-off.
constexpr float kFilterResponse[ColeCole::kWindows] = {98.5f, 28.8f, 6.6f, 1.7f,  0.7f,  0.37f, 0.19f,
                                                       0.12f, 0.10f, 0.09f, 0.08f, 0.07f, 0.065f, 0.06f,
                                                       0.06f, 0.05f, 0.05f, 0.05f, 0.05f, 0.04f};

// Sum of the filter response at positions first .. first + count - 1. Only the
// positions inside the table are visited, so a huge window costs nothing.
float FilterResponseOver(double first, double count)
{
    const double from = std::max(first, 0.0);
    const double to = std::min(first + count - 1.0, double(ColeCole::kWindows - 1));
    float sum = 0.0f;
    if (!(from <= to))  // also when a bound is not a number
        return sum;
    for (int p = int(from); p <= int(to); ++p)
        sum += kFilterResponse[p];
    return sum;
}

// Positions are counted in double: a width read from a file may be any float,
// and a count of steps must neither overflow nor be looped over.
void CompensateRecord(TQuintMesure& r)
{
    const float step = std::fmod(r.Mdly, 10.0f) == 0.0f ? 10.0f : 1.0f;
    double position = std::trunc(double((r.Mdly - 20.0f) / step));
    float total = 0.0f;
    double length = 0.0;
    for (int w = 0; w < ColeCole::kWindows; ++w) {
        const double count = std::trunc(double(r.TM[w] / step));
        length += count;
        if (r.Mi[w] > 0.01 && count > 0.0) {
            r.Mi[w] -= FilterResponseOver(position, count) / float(count);
            if (r.Mi[w] < 0.0f)
                r.Mi[w] = 0.0f;
        }
        total += r.Mi[w] * float(count);
        position += count;
    }
    if (length > 0.0 && r.M != kSetAsideM)
        r.M = total / float(length);
}

// ---- Time-lapse pairing ----

constexpr double kSameGeometry = 0.001;

bool Near(float a, float b)
{
    return std::fabs(a - b) < kSameGeometry;
}

bool SameElectrodes(const TQuintMesure& p, const TQuintMesure& q)
{
    return Near(p.xA, q.xA) && Near(p.yA, q.yA) && Near(p.xB, q.xB) && Near(p.yB, q.yB) && Near(p.xM, q.xM) &&
           Near(p.yM, q.yM) && Near(p.xN, q.xN) && Near(p.yN, q.yN);
}

// Finds, for a row of the first survey, the first kept row of the second with
// the same geometry. Two rows match when their four electrodes agree, or their
// mid point and pseudo depth do; either way their xA or their mid-point x lies
// within the tolerance, so the rows are looked up in two sorted lists instead
// of compared with every later row. The mid point is compared in y as well as
// in x: the parallel lines of a 3-D survey repeat the same x positions.
class PartnerSearch {
public:
    PartnerSearch(const TKytral& data, const TRowKeepList& rows, int secondStart)
        : m_data(data),
          m_midX(std::size_t(data.RecordCount())),
          m_midY(std::size_t(data.RecordCount())),
          m_depth(std::size_t(data.RecordCount()))
    {
        for (int i = 0; i < data.RecordCount(); ++i) {
            if (!IsRowKept(rows, i))
                continue;
            m_midX[std::size_t(i)] = data.GetMidPointX(i);
            m_midY[std::size_t(i)] = data.GetMidPointY(i);
            m_depth[std::size_t(i)] = data.GetPseudoDepth(i);
            if (i >= secondStart) {
                AddKey(m_byXA, data.Record(i)->xA, i);
                AddKey(m_byMidX, m_midX[std::size_t(i)], i);
            }
        }
        std::sort(m_byXA.begin(), m_byXA.end());
        std::sort(m_byMidX.begin(), m_byMidX.end());
    }

    // The partner of kept row i, or -1.
    int PartnerOf(int i) const
    {
        int best = -1;
        const auto consider = [&](int j) {
            if ((best < 0 || j < best) && Matches(i, j))
                best = j;
        };
        ForEachNear(m_byXA, m_data.Record(i)->xA, consider);
        ForEachNear(m_byMidX, m_midX[std::size_t(i)], consider);
        return best;
    }

private:
    using Keys = std::vector<std::pair<float, int>>;

    // A key that is not a finite number matches nothing.
    static void AddKey(Keys& keys, float key, int row)
    {
        if (std::isfinite(key))
            keys.emplace_back(key, row);
    }

    // Rows whose key lies near key: a float difference below the tolerance
    // means an exact difference below twice the tolerance.
    template <typename Function>
    static void ForEachNear(const Keys& keys, float key, Function function)
    {
        if (!std::isfinite(key))
            return;
        const auto below = [](const std::pair<float, int>& entry, double v) { return double(entry.first) < v; };
        auto it = std::lower_bound(keys.begin(), keys.end(), double(key) - 2.0 * kSameGeometry, below);
        for (; it != keys.end() && double(it->first) <= double(key) + 2.0 * kSameGeometry; ++it)
            function(it->second);
    }

    bool Matches(int i, int j) const
    {
        const TQuintMesure& p = *m_data.Record(i);
        const TQuintMesure& q = *m_data.Record(j);
        if (p.ElArray != q.ElArray)
            return false;
        const std::size_t a = std::size_t(i), b = std::size_t(j);
        return SameElectrodes(p, q) ||
               (Near(m_midX[a], m_midX[b]) && Near(m_midY[a], m_midY[b]) && Near(m_depth[a], m_depth[b]));
    }

    const TKytral& m_data;
    std::vector<float> m_midX, m_midY, m_depth;
    Keys m_byXA, m_byMidX;
};

void BecomeDifference(TQuintMesure& r, const TQuintMesure& later)
{
    r.Rho = later.Rho == 0.0f ? 0.0f : 100.0f * (r.Rho - later.Rho) / later.Rho;
    r.Vp = 0.0f;
    r.In = 0.0f;
    // A difference with a value set aside is set aside too.
    r.M = r.M == kSetAsideM || later.M == kSetAsideM ? kSetAsideM : r.M - later.M;
    for (int w = 0; w < ColeCole::kWindows; ++w)
        r.Mi[w] -= later.Mi[w];
    r.Dev = (later.Dev + r.Dev) / 2.0f;
}

}  // namespace

// The rows up to the first that gets values are fitted in turn: the question
// about recording files comes with that row, before the fits of all others.
void TKytral::ComputeColeCole(const TRowKeepList& rows, int threads)
{
    ProgressReporter& progress = Progress();
    const int count = RecordCount();
    progress.SetRange(0, count);
    try {
        ColeColeResponseCache cache;
        for (int i = 0; i < count; ++i) {
            progress.SetPosition(i);
            if (!NeedsColeColeFit(rows, i))
                continue;
            TColeColeEntry entry;
            if (FitColeCole(*Record(i), entry, &cache)) {
                if (AcceptColeColeValues()) {
                    StoreColeCole(i, entry, true);
                    FitColeColeRows(rows, i + 1, threads > 0 ? threads : ProcessorThreadCount());
                }
                break;
            }
            StoreColeCole(i, entry, false);
        }
    } catch (const AppError& error) {
        UserInteraction().ShowMessage(error.Text());
    }
    progress.SetPosition(0);
}

bool TKytral::NeedsColeColeFit(const TRowKeepList& rows, int row) const
{
    return IsRowKept(rows, row) && std::fabs(double(Record(row)->M)) > 0.01;
}

void TKytral::StoreColeCole(int row, const TColeColeEntry& entry, bool fitted)
{
    if (fitted)
        FHasColeCole = 1;
    FColeCole[std::size_t(row)] = entry;
}

// Each worker fits into the row's own slot with its own cache; the rows are
// stored here, in order, as their fits come in.
void TKytral::FitColeColeRows(const TRowKeepList& rows, int first, int threads)
{
    struct Fit {
        TColeColeEntry entry;
        bool needed = false, fitted = false;
    };
    const int count = RecordCount();
    std::vector<Fit> fits(std::size_t(std::max(count - first, 0)));
    std::vector<ColeColeResponseCache> caches(static_cast<std::size_t>(threads));
    const auto work = [&](int thread, int row) {
        Fit& fit = fits[std::size_t(row - first)];
        fit.needed = NeedsColeColeFit(rows, row);
        if (fit.needed)
            fit.fitted = FitColeCole(*Record(row), fit.entry, &caches[std::size_t(thread)]);
        return true;
    };
    ProgressReporter& progress = Progress();
    const auto take = [&](int row) {
        progress.SetPosition(row);
        const Fit& fit = fits[std::size_t(row - first)];
        if (fit.needed)
            StoreColeCole(row, fit.entry, fit.fitted);
        return true;
    };
    RunRowsInParallel(first, count, threads, work, take);
}

void TKytral::CompensateIpFilter(const TRowKeepList& rows)
{
    const int answer = UserInteraction().Message(
        {QStringLiteral("WARNING, This IP compensation filter must be used only one time for each file from Kytral or "
                        "Pelidrom\nif Kytral/Tavik RX Version >= 04.04 or Pelidrom then click Yes button"),
         QStringLiteral("Version of Kytral Quint or pelidrom"), MessageIcon::Warning, MessageButtons::YesNo, 0});
    if (answer != IdYes)
        return;
    for (int i = 0; i < RecordCount(); ++i) {
        TQuintMesure& r = *Record(i);
        if (IsRowKept(rows, i) && r.M > 0.01 && r.Mdly < 120.0)
            CompensateRecord(r);
    }
}

void TKytral::RecomputeMFromWindows(int row)
{
    TQuintMesure* r = Record(row);
    if (!r)
        return;
    float weighted = 0.0f;
    float widths = 0.0f;
    for (int w = 0; w < ColeCole::kWindows; ++w) {
        weighted += r->Mi[w] * r->TM[w];
        widths += r->TM[w];
    }
    r->M = widths == 0.0f ? 0.0f : weighted / widths;
}

// A row of the first survey pairs only with a row of the second: a repeated
// reading inside one survey is no time-lapse partner.
void TKytral::ComputeDifferences(const TRowKeepList& rows, int secondSurveyStart)
{
    const int count = RecordCount();
    const int secondStart = std::clamp(secondSurveyStart, 0, count);
    BadPointScope command(*this);
    const PartnerSearch search(*this, rows, secondStart);
    for (int i = 0; i < count; ++i) {
        const int j = i < secondStart && IsRowKept(rows, i) ? search.PartnerOf(i) : -1;
        if (j < 0) {
            SetRowKept(i, false);
            continue;
        }
        BecomeDifference(*Record(i), *Record(j));
        FChanged[std::size_t(i)] = true;
        SetRowKept(j, false);
    }
}
