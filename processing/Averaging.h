#pragma once

#include "common/RowKeep.h"
#include "common/TKytral.h"
#include "platform/CommandDialog.h"

#include <QString>
#include <vector>

class TProcessingFrame;

// "Sliding average...", "Median average..." and "Despike...".
enum class TAveragingKind { Sliding, Median, Despike };

// What the averaging dialogs show and hand back: the levels of the kept rows,
// each checked to be treated, and the parameters as typed and as read on OK.
struct TAveragingChoice {
    std::vector<int> levels;
    std::vector<bool> checked;
    QString distanceText;
    QString spikeFactorText = QStringLiteral("1.25");
    float distance = 0.0f;
    float spikeFactor = 1.25f;
};

// "Level" + key / 20 with at most two decimals, no blank: "Level2.05".
QString LevelItemText(int key);
// Twice the smallest spacing with at most one decimal, in the user's regional form.
QString DefaultDistanceText(float minSpacing);

// The levels of the kept rows (numbered by their smallest spacing, as the
// operations number them), all checked, and the default distance.
TAveragingChoice OfferLevels(const TKytral& data, const TRowKeepList& rows);

// The operations' level table: each checked level's key at its own index,
// -1 everywhere else.
TKytral::TKeyArray LevelTable(const TAveragingChoice& choice);

// The averaging command: the keep flags mirrored (also when cancelled), the
// dialog, then on OK the operation over the kept rows and the commit, in one
// long operation.
void RunAveraging(const TProcessingFrame& frame, TAveragingKind kind, TCommandDialog<TAveragingChoice>& dialog);
