// Which measurements stay in use: rejections by status, selections by channel,
// level and mid-point line, the value filter, and two sign corrections.
#include "common/TKytral.h"

#include "common/RowLoops.h"
#include "platform/AppError.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Sets the keep state of every row of the list, kept or not, that matches.
template <typename Predicate>
void SetKeptWhere(TKytral& data, const TRowKeepList& rows, bool kept, Predicate matches)
{
    ForEachListedRow(data, rows, true, [&](int row, const TQuintMesure& r) {
        if (matches(row, r))
            data.SetRowKept(row, kept);
    });
}

// What the value filter does to one record.
struct FilterOutcome {
    // Set when a value falls outside its bounds; once set, the record's remaining quantities are
    // not checked and the row stops being kept.
    bool reject = false;
    // Set only for an out-of-bounds Dev/M when devMTo9999 is on; unlike reject, it lets the other
    // quantities still be checked.
    bool markM = false;  // M becomes 9999
};

bool OutsideBounds(float value, const std::pair<float, float>& bounds)
{
    // The value is compared in double against bounds widened by 0.0005 on each side, so for bounds
    // (1, 2) a value of 2.0004 stays inside and 2.0006 falls outside. A NaN value fails both
    // comparisons and is never outside.
    const double v = value;
    return v < double(bounds.first) - 0.0005 || v > double(bounds.second) + 0.0005;
}

}  // namespace

int TKytral::CountKept(const TRowKeepList& rows) const
{
    // Counts list entries by their Kept flag alone; the records themselves are not read.
    return int(std::count_if(rows.begin(), rows.end(), [](const TRowKeepEntry& e) { return e.Kept; }));
}

void TKytral::RejectOverload(const TRowKeepList& rows)
{
    ForEachKeptRow(*this, rows, [this](int row, const TQuintMesure& r) {
        if (r.Status.Overload())
            SetRowKept(row, false);
    });
}

void TKytral::RejectGapFiller(const TRowKeepList& rows)
{
    ForEachKeptRow(*this, rows, [this](int row, const TQuintMesure& r) {
        // Unlike the overload rejection above, the row is also marked changed.
        if (r.Status.GapFiller()) {
            SetRowKept(row, false);
            FChanged[std::size_t(row)] = true;
        }
    });
}

void TKytral::SetChannelKept(int channel, const TRowKeepList& rows, bool kept)
{
    // The status channel counts from zero and the argument from one: channel 1 selects rows whose
    // Channel() is 0.
    SetKeptWhere(*this, rows, kept, [channel](int, const TQuintMesure& r) { return r.Status.Channel() + 1 == channel; });
}

void TKytral::SetLevelKept(int level, const TRowKeepList& rows, bool kept)
{
    // The level unit is the smallest spacing over the listed rows.
    SetLevelKept(level, rows, kept, GetMinSpacing(rows, false));
}

void TKytral::SetLevelKept(int level, const TRowKeepList& rows, bool kept, float unit)
{
    SetKeptWhere(*this, rows, kept, [&](int row, const TQuintMesure&) { return GetLevel(row, unit) == level; });
}

void TKytral::SelectMidYLocation(int key, const TRowKeepList& rows, bool kept)
{
    SetKeptWhere(*this, rows, kept, [&](int row, const TQuintMesure&) { return MidYKey(GetMidPointY(row)) == key; });
}

bool TKytral::GetFilterValue(TFilterQuantity quantity, int row, float& value) const
{
    value = 0.0f;
    const TQuintMesure* r = Record(row);
    if (!r)
        return false;
    switch (quantity) {
    case FilterQuantity::Vp:
        value = r->Vp;
        break;
    case FilterQuantity::In:
        value = r->In;
        break;
    case FilterQuantity::Rho:
        value = r->Rho;
        break;
    case FilterQuantity::Dev:
        value = r->Dev;
        break;
    case FilterQuantity::M:
        value = r->M;
        break;
    case FilterQuantity::K:
        value = float(GetGeometricFactor(row));
        break;
    case FilterQuantity::DevOverM:
        // Leaving early here keeps Dev/M from dividing by zero. For example, Dev = -3 and M = 6
        // give 0.5.
        if (r->M == 0.0f)
            return false;
        value = std::fabs(r->Dev / r->M);
        break;
    case FilterQuantity::M1:
        value = r->Mi[0];
        break;
    case FilterQuantity::Stack:
        value = r->Stack;
        break;
    case FilterQuantity::RsCheck:
        value = r->RsCheck;
        break;
    case FilterQuantity::Rab:
        value = r->GetRab();
        break;
    default:
        return false;
    }
    return value != 0.0f;
}

void TKytral::GetFilterValueRange(TFilterQuantity quantity, float& minimum, float& maximum) const
{
    constexpr float kLargest = std::numeric_limits<float>::max();
    minimum = kLargest;
    maximum = -kLargest;
    for (int row = 0; row < RecordCount(); ++row) {
        float v = 0.0f;
        // Ignored records, zero values and missing values widen nothing.
        if (Record(row)->Ignored != 0 || !GetFilterValue(quantity, row, v))
            continue;
        if (v < minimum)
            minimum = v;
        if (v > maximum)
            maximum = v;
    }
    // Also when the only values were NaN, which widen nothing.
    if (minimum == kLargest && maximum == -kLargest)
        minimum = maximum = 0.0f;
}

void TKytral::GetFilterRanges(TFilterLimits& limits, bool& noIp) const
{
    noIp = false;
    for (TFilterQuantity q = 0; q < FilterQuantity::Count; ++q) {
        float minimum = 0.0f;
        float maximum = 0.0f;
        GetFilterValueRange(q, minimum, maximum);
        // Zero-valued M is skipped, so a range of (0, 0) means no record has a usable M.
        if (q == FilterQuantity::M && minimum == 0.0f && maximum == 0.0f)
            noIp = true;
        // Equal bounds are widened by 0.001 on each side. If every Rho is 50, the range becomes
        // (49.999, 50.001), so none of those values falls outside it.
        if (minimum == maximum) {
            minimum = float(double(minimum) - 0.001);
            maximum = float(double(maximum) + 0.001);
        }
        limits[q] = {minimum, maximum};
    }
    if (noIp)
        limits[FilterQuantity::DevOverM] = {0.0f, 0.0f};
}

void TKytral::ApplyFilter(const TFilterLimits& limits, bool absVp, bool noIp, bool devMTo9999)
{
    // Every record is judged first, so a missing bound stops the filter before
    // anything changed. A record's outcome depends on that record alone.
    std::vector<std::pair<int, FilterOutcome>> outcomes;
    for (int row = 0; row < RecordCount(); ++row) {
        const TQuintMesure& r = *Record(row);
        if (r.Ignored != 0)
            continue;
        FilterOutcome outcome;
        // The loop stops at the first rejection; markM does not stop it.
        for (TFilterQuantity q = 0; q < FilterQuantity::Count && !outcome.reject; ++q) {
            float v = 0.0f;
            if (!GetFilterValue(q, row, v))
                continue;
            // With absVp, a Vp of -5 is checked as 5.
            if (q == FilterQuantity::Vp && absVp)
                v = std::fabs(v);
            else if (q == FilterQuantity::M && v == 9999.0f)
                continue;  // already marked for the interpretation programs
            else if (q == FilterQuantity::DevOverM && (noIp || r.M == 0.0f))
                continue;
            const auto bounds = limits.find(q);
            if (bounds == limits.end())
                throw AppError(QStringLiteral("The value filter has no bounds for quantity %1: nothing was filtered.")
                                   .arg(q));
            if (!OutsideBounds(v, bounds->second))
                continue;
            // An out-of-bounds Dev/M marks M instead of rejecting the row when devMTo9999 is set.
            // A later quantity can still reject the same row.
            if (q == FilterQuantity::DevOverM && devMTo9999)
                outcome.markM = true;
            else
                outcome.reject = true;
        }
        if (outcome.reject || outcome.markM)
            outcomes.emplace_back(row, outcome);
    }
    // Changes are made only after every record is judged, so marking M here cannot alter how
    // another record was judged.
    for (const auto& [row, outcome] : outcomes) {
        if (outcome.markM)
            Record(row)->M = 9999.0f;
        if (outcome.reject)
            SetRowKept(row, false);
    }
}

void TKytral::AbsoluteRho(const TRowKeepList& rows)
{
    ForEachKeptRow(*this, rows, [this](int row, TQuintMesure& r) {
        // Only negative values change, and only those rows are marked changed.
        if (r.Rho < 0.0f) {
            r.Rho = std::fabs(r.Rho);
            FChanged[std::size_t(row)] = true;
        }
    });
}

void TKytral::ReverseTransmitterPolarity(const TRowKeepList& rows)
{
    ForEachKeptRow(*this, rows, [this](int row, TQuintMesure& r) {
        // A negative In is turned positive, or else Vp changes sign; Rho always changes sign. For
        // example, In = -2, Vp = 5 and Rho = 10 become In = 2, Vp = 5 and Rho = -10.
        if (r.In < 0.0f)
            r.In = -r.In;
        else
            r.Vp = -r.Vp;
        r.Rho = -r.Rho;
        // Every kept row is marked changed, even one whose values did not change sign.
        FChanged[std::size_t(row)] = true;
    });
}
