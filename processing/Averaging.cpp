/*
 * Prepares and runs the three averaging operations. OfferLevels fills the dialog's choice from the
 * kept rows, and the dialog edits it. LevelTable turns the checked levels into the key table the
 * operations take. RunAveraging ties these steps together through RunDialogCommand and picks the
 * operation by kind.
 */
#include "processing/Averaging.h"

#include "platform/NumberFormat.h"
#include "processing/GroupSelection.h"
#include "processing/DialogCommand.h"

QString LevelItemText(int key)
{
    return QStringLiteral("Level") + GroupItemText(key);
}

QString DefaultDistanceText(float minSpacing)
{
    // For a smallest spacing of 1.25 the default is 2.5, written with the regional decimal
    // separator.
    return FormatFloat(u"0.#", 2.0 * double(minSpacing), NumberSeparators::Regional());
}

TAveragingChoice OfferLevels(const TKytral& data, const TRowKeepList& rows)
{
    TAveragingChoice choice;
    TKytral::TKeyArray keys;
    // ListLevels returns how many entries of keys it filled; only those become levels.
    const int count = data.ListLevels(keys, rows, false, true);
    choice.levels.assign(keys.begin(), keys.begin() + count);
    choice.checked.assign(std::size_t(count), true);
    choice.distanceText = DefaultDistanceText(data.GetMinSpacing(rows, false));
    return choice;
}

TKytral::TKeyArray LevelTable(const TAveragingChoice& choice)
{
    TKytral::TKeyArray table;
    table.fill(-1);
    // Stops at the shorter of the two vectors and drops keys outside 0 to kKeyCount - 1. For
    // example, levels {3, 7} with checked {true, false} give table[3] = 3 and -1 everywhere else.
    for (std::size_t i = 0; i < choice.levels.size() && i < choice.checked.size(); ++i) {
        const int key = choice.levels[i];
        if (choice.checked[i] && key >= 0 && key < TKytral::kKeyCount)
            table[std::size_t(key)] = key;
    }
    return table;
}

void RunAveraging(const TProcessingFrame& frame, TAveragingKind kind, TCommandDialog<TAveragingChoice>& dialog)
{
    RunDialogCommand(frame, dialog, OfferLevels,
                     [kind](TKytral& data, const TRowKeepList& rows, const TAveragingChoice& choice) {
                         // The table is rebuilt from the choice as returned on OK, so unchecking a
                         // level removes it from every operation.
                         const TKytral::TKeyArray table = LevelTable(choice);
                         switch (kind) {
                         case TAveragingKind::Sliding:
                             data.SlidingAverage(table, choice.distance, rows);
                             break;
                         case TAveragingKind::Median:
                             data.MedianAverage(table, choice.distance, rows);
                             break;
                         case TAveragingKind::Despike:
                             data.Despike(table, choice.distance, choice.spikeFactor, rows);
                             break;
                         }
                     });
}
