/*
 * Serves the value filter dialog. It names the quantities and collects each quantity's values over
 * the kept rows for the histograms. ValueFilterModel holds the dialog's limits and flags and can
 * apply them at once. RunValueFilter drives the command: it mirrors the keep flags in one long
 * operation, shows the dialog between the two, then applies the returned limits and commits in a
 * second long operation.
 */
#include "processing/ValueFilter.h"

#include "common/RowLoops.h"
#include "common/TKytral.h"
#include "platform/Interaction.h"
#include "platform/NumberFormat.h"
#include "processing/ProcessingFrame.h"

#include <cmath>

QStringList CustomQuantityItems()
{
    return {QStringLiteral("M1"), QStringLiteral("Stack"), QStringLiteral("RsCheck"), QStringLiteral("Rab")};
}

std::optional<TFilterQuantity> CustomQuantity(int itemIndex)
{
    if (itemIndex < 0 || itemIndex >= int(CustomQuantityItems().size()))
        return std::nullopt;
    // Items map in list order: index 1, "Stack", gives FilterQuantity::M1 + 1.
    return FilterQuantity::M1 + itemIndex;
}

QString QuantityTitle(TFilterQuantity quantity, bool absVp)
{
    switch (quantity) {
    case FilterQuantity::Vp:
        return absVp ? ValueFilterText::AbsVp : ValueFilterText::Vp;
    case FilterQuantity::In:
        return QStringLiteral("In");
    case FilterQuantity::Rho:
        return QStringLiteral("Rho");
    case FilterQuantity::Dev:
        return QStringLiteral("Dev");
    case FilterQuantity::M:
        return QStringLiteral("M");
    case FilterQuantity::K:
        return QStringLiteral("K");
    case FilterQuantity::DevOverM:
        return QStringLiteral("abs(Dev/M)");
    default:
        // For a key past the list, QStringList::value returns an empty string.
        return CustomQuantityItems().value(quantity - FilterQuantity::M1);
    }
}

QString LimitText(float limit)
{
    return QString::fromLatin1(FixedPointText(limit, 3));
}

QString KeepDataText(int kept, int rows)
{
    // The 64-bit product keeps 100 x kept from overflowing. The integer division truncates, so 2
    // kept of 3 rows gives 66%; no rows gives 0%.
    const int percent = rows > 0 ? int(100LL * kept / rows) : 0;
    return QStringLiteral("Keep data : %1%").arg(percent);
}

std::vector<float> CollectFilterValues(const TKytral& data, const TRowKeepList& rows, TFilterQuantity quantity,
                                       bool useAbs)
{
    std::vector<float> values;
    ForEachKeptRow(data, rows, [&](int row, const TQuintMesure& r) {
        if (quantity == FilterQuantity::M && r.M == 9999.0f)
            return;
        if (quantity == FilterQuantity::DevOverM && r.M == 0.0f)
            return;
        // v starts at zero, so a value the data set does not fill in is pushed as zero.
        float v = 0.0f;
        // The data set's own reading of each quantity; its "absent" (a zero)
        // still counts in a histogram.
        data.GetFilterValue(quantity, row, v);
        if (quantity == FilterQuantity::Vp && useAbs)
            v = std::fabs(v);
        values.push_back(v);
    });
    return values;
}

std::optional<std::pair<double, double>> KeptVpRange(const TKytral& data, const TRowKeepList& rows, bool useAbs)
{
    std::optional<std::pair<double, double>> range;
    for (float v : CollectFilterValues(data, rows, FilterQuantity::Vp, useAbs)) {
        if (!std::isfinite(v))
            continue;
        // The first finite value seeds both ends of the range.
        if (!range)
            range = {v, v};
        range->first = std::min(range->first, double(v));
        range->second = std::max(range->second, double(v));
    }
    return range;
}

ValueFilterModel::ValueFilterModel(bool* absVp, bool* changeMTo9999, TKytral* data, TRowKeepList* rowKeep)
    : FAbsVp(absVp), FChangeMTo9999(changeMTo9999), FData(data), FRowKeep(rowKeep)
{
}

void ValueFilterModel::ReadRanges()
{
    FData->GetFilterRanges(FLimits, FNoIp);
}

bool ValueFilterModel::TakeBoxLimits(const std::vector<TLimitBoxes>& boxes)
{
    const NumberSeparators point = NumberSeparators::Point();
    const auto limitOf = [&](const QString& text, float shown) -> std::optional<float> {
        const std::optional<double> v = ParseFloat(text, point);
        if (!v)
            return std::nullopt;
        // The box text is compared with LimitText's own text parsed back, so an untouched box
        // keeps the exact limit. A limit of 1.23456 shows as "1.235"; taking 1.235 instead would
        // reject a row at 1.2346.
        if (*v == ParseFloat(LimitText(shown), point))
            return shown;
        return float(*v);
    };
    // The limits are taken into a copy, so a box without a number leaves FLimits unchanged.
    TFilterLimits taken = FLimits;
    for (const TLimitBoxes& box : boxes) {
        const std::pair<float, float> shown = FLimits[box.quantity];
        const std::optional<float> lower = limitOf(box.minText, shown.first);
        const std::optional<float> upper = limitOf(box.maxText, shown.second);
        if (!lower || !upper)
            return false;
        taken[box.quantity] = {*lower, *upper};
    }
    FLimits = std::move(taken);
    return true;
}

void ValueFilterModel::StoreFlags(bool absVpChecked, bool devMShown, bool changeMChosen)
{
    *FAbsVp = absVpChecked;
    *FChangeMTo9999 = devMShown && changeMChosen;
}

int ValueFilterModel::ApplyLimits(bool absVpChecked)
{
    // Reads the stored change-M flag, so StoreFlags must run first for the dialog's current choice
    // to count.
    FData->ApplyFilter(FLimits, absVpChecked, FNoIp, *FChangeMTo9999);
    FData->SaveToStream(2, false, 0, 0);
    int kept = 0;
    // This loop only clears flags. A kept row whose record the filter marked ignored becomes
    // unkept, and an unkept row stays unkept. The returned count covers the rows still kept.
    for (std::size_t row = 0; row < FRowKeep->size(); ++row) {
        TRowKeepEntry& entry = (*FRowKeep)[row];
        const TQuintMesure* record = FData->Record(int(row));
        if (entry.Kept && record && record->Ignored != 0)
            entry.Kept = false;
        if (entry.Kept)
            ++kept;
    }
    // IsApplied reports from here on that the data set was already filtered.
    FApplied = true;
    return kept;
}

int ValueFilterModel::KeptCount() const
{
    return FData->CountKept(*FRowKeep);
}

QString ValueFilterModel::KeepLabel() const
{
    return KeepDataText(KeptCount(), int(FRowKeep->size()));
}

std::vector<float> ValueFilterModel::CollectValues(TFilterQuantity quantity, bool useAbs) const
{
    return CollectFilterValues(*FData, *FRowKeep, quantity, useAbs);
}

void RunValueFilter(const TProcessingFrame& frame, TValueFilterDialog& dialog)
{
    if (!frame.Guard())
        return;
    TDataSetHost& host = frame.Host();
    bool anyKept = false;
    host.RunLong([&] {
        TKytral* data = host.Data();
        if (!data)
            return;
        frame.Mirror();
        // Counted in the same long operation, right after the mirror, so the count matches the
        // mirrored flags.
        anyKept = data->CountKept(host.RowKeep()) > 0;
    });
    if (!anyKept) {
        // No message when the data set went away during the long operation.
        if (host.Data())
            host.UserInteraction().ShowMessage(ValueFilterText::AllIgnored);
        return;
    }
    TKytral& data = *host.Data();
    TFilterLimits ranges;
    bool noIp = false;
    // The no-IP flag is read before the dialog and passed to ApplyFilter afterwards.
    data.GetFilterRanges(ranges, noIp);
    // Both flags start true; the dialog may change them, and their last values go to ApplyFilter.
    bool absVp = true;
    bool changeMTo9999 = true;
    const std::optional<TFilterLimits> limits = dialog.Execute(absVp, changeMTo9999, data, host.RowKeep());
    if (!limits)
        return;
    host.RunLong([&] {
        // The modal dialog kept the data set in place.
        if (host.Data() != &data)
            return;
        data.ApplyFilter(*limits, absVp, noIp, changeMTo9999);
        // The commit runs only for the same data set the dialog showed.
        frame.Commit();
    });
}
