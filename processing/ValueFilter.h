#pragma once

#include "common/FilterLimits.h"
#include "common/RowKeep.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

class TKytral;
class TProcessingFrame;

namespace ValueFilterText {
inline const QString AllIgnored = QStringLiteral("All data are ignored");
inline const QString InvalidNumber = QStringLiteral("Please enter valid numeric value ");
inline const QString AbsVp = QStringLiteral("abs(Vp)");
inline const QString Vp = QStringLiteral("Vp");
}  // namespace ValueFilterText

// The quantity of the user's choice: the items of the list, in order, stand
// for the keys FilterQuantity::M1 .. FilterQuantity::Rab.
QStringList CustomQuantityItems();
// The key of an item; nothing for an index outside the list.
std::optional<TFilterQuantity> CustomQuantity(int itemIndex);
// "Stack", the item chosen when the dialog opens.
inline constexpr int kDefaultCustomItem = 1;

// The title of the histogram of a quantity ("Rho", "abs(Dev/M)", "Stack"...);
// Vp's follows the abs(Vp) choice.
QString QuantityTitle(TFilterQuantity quantity, bool absVp = false);

// A limit as the dialog writes it into a box: three decimals, a point.
QString LimitText(float limit);

// "Keep data : N%", N the integer part of 100 x kept / rows.
QString KeepDataText(int kept, int rows);

// The values a histogram shows: one per kept row, zeros included; |Vp| for Vp
// with useAbs; the rows whose M is exactly 9999 are left out of M and those
// with M = 0 out of Dev/M.
std::vector<float> CollectFilterValues(const TKytral& data, const TRowKeepList& rows, TFilterQuantity quantity,
                                       bool useAbs);

// The smallest and largest Vp (or |Vp|) of the kept rows; values that are not
// finite numbers are passed over. Nothing when no kept row has one.
std::optional<std::pair<double, double>> KeptVpRange(const TKytral& data, const TRowKeepList& rows, bool useAbs);

// The two boxes of a quantity, as the user left them.
struct TLimitBoxes {
    TFilterQuantity quantity;
    QString minText;
    QString maxText;
};

// The value filter dialog without its widgets: the limits shown and edited,
// the caller's two flags, and Apply, which filters the data set at once.
class ValueFilterModel {
public:
    ValueFilterModel(bool* absVp, bool* changeMTo9999, TKytral* data, TRowKeepList* rowKeep);

    // Every quantity's range over the records in use, and whether they carry
    // chargeabilities: what the dialog opens with.
    void ReadRanges();

    bool IsApplied() const { return FApplied; }
    TFilterLimits GetLimits() const { return FLimits; }

    // The boxes' numbers become the limits of their quantities, rounded to
    // floats. A box that still holds the number LimitText wrote for the current
    // limit keeps that limit exactly, so that OK on untouched boxes rejects no
    // row at the ends of a range. False, with nothing stored, when a box holds
    // no number.
    bool TakeBoxLimits(const std::vector<TLimitBoxes>& boxes);
    // What OK and Apply write into the caller's flags: abs(Vp), and the Dev/M
    // action, which can change M only while the Dev/M histogram is shown.
    void StoreFlags(bool absVpChecked, bool devMShown, bool changeMChosen);

    // Filters the data set with the limits, rebuilds its file image and drops
    // from the keep list the rows the filter rejected. Returns the number of
    // rows still kept.
    int ApplyLimits(bool absVpChecked);

    int KeptCount() const;
    QString KeepLabel() const;
    std::vector<float> CollectValues(TFilterQuantity quantity, bool useAbs) const;

    TFilterLimits FLimits;
    bool* FAbsVp = nullptr;
    bool* FChangeMTo9999 = nullptr;
    TKytral* FData = nullptr;
    bool FNoIp = false;
    bool FApplied = false;
    TRowKeepList* FRowKeep = nullptr;
};

// The dialog as the Value command sees it.
class TValueFilterDialog {
public:
    virtual ~TValueFilterDialog() = default;
    // Shows the dialog over the data set and its keep list; the flags start as
    // the caller set them and end as the dialog last wrote them. Returns the
    // limits to apply: on OK, or on any close after an Apply; nothing else.
    virtual std::optional<TFilterLimits> Execute(bool& absVp, bool& changeMTo9999, TKytral& data,
                                                 TRowKeepList& rows) = 0;
};

// Processing > Filtering > "Value...": the keep flags mirrored (also when the
// dialog is cancelled), "All data are ignored" when no row is kept, the
// dialog, then the filter with its last limits and flags and the commit.
void RunValueFilter(const TProcessingFrame& frame, TValueFilterDialog& dialog);
