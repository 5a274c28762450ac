#pragma once

#include "common/DataSetHost.h"
#include "platform/CommandDialog.h"

#include <QString>

class TKytral;

namespace UtmConversionText {
QString NoValidPosition(int rows);
}  // namespace UtmConversionText

// Rounds a coordinate to the whole metre, halves away from zero.
float RoundToMetre(float value);

// The electrodes of the kept rows placed around the rows' GPS fixes and
// given as UTM eastings and northings of their own standard zone (stored as
// floats, rounded to the metre with round), their heights made consistent
// along the line. A row's fix stands at its mid point with midPoint (the
// distance unused), else distance metres ahead of its smallest-x electrode;
// a fix several rows share stands at the mean of theirs. Each electrode lies
// its x less the fix's x from that fix along the direction of travel there,
// placed once, from the first row that holds it. That direction is the one
// of the straight line fitted, against their x, through the fixes of the
// fix's line (fixes whose rows share electrodes) from three times the reach
// of the electrodes placed from it behind to three times ahead, where the
// track goes on.
// Nothing changes unless every kept row has a valid GPS position and every
// coordinate could be computed; the user is told why.
// True when the rows were converted.
bool ConvertGpsToUtm(TKytral& data, const TRowKeepList& rows, bool round, bool midPoint, double distance);

// The smallest absolute electrode x of the first kept row and of the kept
// rows after it measured at the same date-time; 0 without a kept row.
double ProposeGpsDistance(const TKytral& data, const TRowKeepList& rows);

// What "Convert in UTM positions" shows and hands back.
struct TTrueGpsPosValues {
    // Metres between the GPS device and the closest electrode.
    double distance = 0;
    bool round = false;
    // The GPS positions are the rows' mid points; the distance is not used.
    bool midPoint = false;
};

// "Convert in UTM positions": the records sorted by their date-time (the
// grid shown again, not marked unsaved), then the dialog; on OK the
// conversion, the commit, and "Long Spacing ( or UTM )" checked.
class TTrueGpsPositions {
public:
    TTrueGpsPositions(TDataSetHost& host, TCommandDialog<TTrueGpsPosValues>& dialog) : m_host(host), m_dialog(dialog)
    {
    }

    void trueGPSpositions1Click();

private:
    TDataSetHost& m_host;
    TCommandDialog<TTrueGpsPosValues>& m_dialog;
};
