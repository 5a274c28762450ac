#pragma once

#include "processing/LocationTexts.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>

// The node box of "Reject node..." and "Select window location...": a range
// on each axis, as the six boxes of the dialog hold it.
struct TNodeBoxValues {
    QString caption;
    // What each axis's "from" and "to" boxes offer.
    TLocationTexts lists;
    // xFrom, yFrom, zFrom, xTo, yTo, zTo.
    std::array<QString, 6> texts;
    // Run on OK with the texts as typed; false keeps the dialog open (the
    // check has told the user why).
    std::function<bool(const TNodeBoxValues&)> check;
};

namespace NodeBoxText {
inline const QString RejectCaption = QStringLiteral("Reject node");
inline const QString WindowCaption = QStringLiteral("Select window location...");
inline const QString MustBe = QStringLiteral("Node location must be ");
}  // namespace NodeBoxText

// Each box offering the texts of its axis and showing its first one (an axis
// without positions: empty boxes).
TNodeBoxValues NodeBoxValues(const std::vector<TXYZPoint>& positions);

// Why the box cannot be used, as the text after "Node location must be ": a
// text that is no number (the conversion's message) or "Xfrom > Xto" (and Y,
// Z). Nothing when every from is at most its to.
std::optional<QString> NodeBoxProblem(const std::array<QString, 6>& texts);

// The six texts as the data set's box; NumberError when one is no number.
struct TNodeBox {
    float xFrom, yFrom, zFrom, xTo, yTo, zTo;
};
TNodeBox ReadNodeBox(const std::array<QString, 6>& texts);
