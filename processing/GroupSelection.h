#pragma once

#include "common/RowKeep.h"
#include "platform/CommandDialog.h"

#include <QString>
#include <vector>

class TKytral;
class TProcessingFrame;

// The groups of rows "Select channel...", "Select level..." and "Select Y
// location..." keep or ignore at once. A group's key divided by 20 is what
// the user reads: the channel number, the level number, the mid-point y.
enum class TGroupKind { Channel, Level, MidY };

// "Channel ", "Level " or "Y spac. ", as the dialog's caption ends.
QString GroupWord(TGroupKind kind);
// "Select " + word.
QString GroupCaption(const QString& word);
// key / 20 with at most two decimals, in the user's regional form.
QString GroupItemText(int key);

// What the group dialog shows and hands back: every group of the data set,
// ascending, checked when it holds a kept row.
struct TGroupChoice {
    QString word;
    std::vector<int> keys;
    std::vector<bool> checked;
};

// The groups of all rows, the ones holding a kept row checked. Levels are
// numbered by the smallest spacing of all rows, so the offered groups, the
// checks and the application agree whichever rows are kept.
TGroupChoice OfferGroups(const TKytral& data, const TRowKeepList& rows, TGroupKind kind);

// Every row of an offered group becomes kept when its group is checked and
// ignored when not, kept or not before (its changed mark cleared); rows of
// groups not offered stay as they are. One pass over the rows.
void ApplyGroups(TKytral& data, const TRowKeepList& rows, TGroupKind kind, const TGroupChoice& choice);

// The group command: the keep flags mirrored (also when cancelled), the
// dialog, then on OK the groups applied and the data set committed.
void RunGroupSelection(const TProcessingFrame& frame, TGroupKind kind, TCommandDialog<TGroupChoice>& dialog);
