/*
 * Implements the group selection commands. OfferGroups lists the group keys of all rows and checks
 * those that hold a kept row. ApplyGroups recomputes each row's key with GroupKeyOf and sets its
 * keep flag from the matching check. The listing and the key computation both take the level unit
 * from LevelUnit, so level numbers agree between offer and apply.
 */
#include "processing/GroupSelection.h"

#include "common/RowLoops.h"
#include "common/TKytral.h"
#include "platform/NumberFormat.h"
#include "processing/DialogCommand.h"

#include <algorithm>

namespace {

// The smallest spacing of all rows: the one unit every level number of the
// group command is taken from.
float LevelUnit(const TKytral& data, const TRowKeepList& rows)
{
    return data.GetMinSpacing(rows, true);
}

// The listing fills keys and returns how many it wrote, and only that many leading entries are
// kept. all chooses between every row and the kept rows only.
std::vector<int> ListKeys(const TKytral& data, const TRowKeepList& rows, TGroupKind kind, bool all)
{
    TKytral::TKeyArray keys;
    int count = 0;
    switch (kind) {
    case TGroupKind::Channel:
        count = data.ListChannels(keys, rows, all);
        break;
    case TGroupKind::Level:
        count = data.ListLevels(keys, rows, all, true, LevelUnit(data, rows));
        break;
    case TGroupKind::MidY:
        count = data.ListMidYPositions(keys, rows, -1, all);
        break;
    }
    return {keys.begin(), keys.begin() + count};
}

// The key of a row's group, as the listings compute it.
class GroupKeyOf {
public:
    GroupKeyOf(const TKytral& data, const TRowKeepList& rows, TGroupKind kind)
        : m_data(data), m_kind(kind), m_unit(kind == TGroupKind::Level ? LevelUnit(data, rows) : 0.0f)
    {
    }

    int operator()(int row, const TQuintMesure& r) const
    {
        switch (m_kind) {
        case TGroupKind::Channel:
            // Channel keys are (channel + 1) * 20, so channel 0 gives key 20, which GroupItemText
            // shows as "1".
            return (r.Status.Channel() + 1) * 20;
        case TGroupKind::Level:
            return m_data.GetLevel(row, m_unit);
        case TGroupKind::MidY:
            break;
        }
        // MidY breaks out of the switch and is keyed here.
        return TKytral::MidYKey(m_data.GetMidPointY(row));
    }

private:
    const TKytral& m_data;
    TGroupKind m_kind;
    float m_unit;
};

}  // namespace

QString GroupWord(TGroupKind kind)
{
    switch (kind) {
    case TGroupKind::Channel:
        return QStringLiteral("Channel ");
    case TGroupKind::Level:
        return QStringLiteral("Level ");
    case TGroupKind::MidY:
        break;
    }
    return QStringLiteral("Y spac. ");
}

QString GroupCaption(const QString& word)
{
    return QStringLiteral("Select ") + word;
}

QString GroupItemText(int key)
{
    // The key is divided by 20 and shown with up to two decimals, so key 50 shows as 2.5 with the
    // regional decimal separator.
    return FormatFloat(u"0.##", key / 20.0, NumberSeparators::Regional());
}

TGroupChoice OfferGroups(const TKytral& data, const TRowKeepList& rows, TGroupKind kind)
{
    TGroupChoice choice;
    choice.word = GroupWord(kind);
    choice.keys = ListKeys(data, rows, kind, true);
    const std::vector<int> preselected = ListKeys(data, rows, kind, false);
    // binary_search needs the kept-row listing to be ascending.
    for (int key : choice.keys)
        choice.checked.push_back(std::binary_search(preselected.begin(), preselected.end(), key));
    return choice;
}

void ApplyGroups(TKytral& data, const TRowKeepList& rows, TGroupKind kind, const TGroupChoice& choice)
{
    const GroupKeyOf keyOf(data, rows, kind);
    ForEachListedRow(data, rows, true, [&](int row, const TQuintMesure& r) {
        const int key = keyOf(row, r);
        // lower_bound needs choice.keys to be ascending. A row whose key is missing from the
        // offer, or whose index lies past the checks, is left as it was.
        const auto at = std::lower_bound(choice.keys.begin(), choice.keys.end(), key);
        const auto index = std::size_t(at - choice.keys.begin());
        if (at == choice.keys.end() || *at != key || index >= choice.checked.size())
            return;
        data.SetRowKept(row, choice.checked[index]);
    });
}

void RunGroupSelection(const TProcessingFrame& frame, TGroupKind kind, TCommandDialog<TGroupChoice>& dialog)
{
    // kind is captured by value, so the prepare and apply callables do not depend on this frame.
    RunDialogCommand(
        frame, dialog, [kind](const TKytral& data, const TRowKeepList& rows) { return OfferGroups(data, rows, kind); },
        [kind](TKytral& data, const TRowKeepList& rows, const TGroupChoice& choice) {
            ApplyGroups(data, rows, kind, choice);
        });
}
