#pragma once

#include "common/RowKeep.h"

#include <QString>

class TKytral;

// What "Extract sounding" shows and hands back: the location (mid point) and
// the centred span as typed, in the user's regional number format, and
// whether quadripoles that are not symmetrical are kept. A fresh dialog shows
// these values.
struct TSoundingEntries {
    QString location = QStringLiteral("0");
    QString span = QStringLiteral("0");
    bool keepNonSymmetrical = false;
};

// The sounding the writer gathers.
struct TSoundingChoice {
    float location = 0.0f;
    float span = 0.0f;
    bool keepNonSymmetrical = false;
};

// Both numbers convert: only then can the dialog be confirmed.
bool SoundingEntriesConvert(const TSoundingEntries& entries);
// The entries as numbers, narrowed to floats; raises NumberError for a text
// that does not convert.
TSoundingChoice SoundingChoiceOf(const TSoundingEntries& entries);

// The sounding at a location as a small delimited text: a quoted title line
// with the location and the span, a line of column names, then one line per
// level of the kept rows whose mid point lies within the span centred on the
// location, levels ascending, with AB/2 and MN/2 of the first row that
// brought the level in and the mean Rho of the level. Only rows without a
// remote electrode bring a level in; unless kept, rows whose offset is not
// below 0.001 stay out. Numbers with a point, two decimals; no line begins
// with the separator. Replaces the data set's text stream.
void ExportSounding(TKytral& data, const TRowKeepList& rows, const TSoundingChoice& choice, char separator);
