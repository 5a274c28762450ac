#pragma once

#include "processing/AutomaticFilterSettings.h"

#include <optional>

class TKytral;
class TProcessingFrame;
class TProcessingHost;

// "Automatic filtering": overloaded rows rejected (when the settings say so),
// the value filter with the settings' bounds, then the median and mean passes,
// each stage mirrored, written into the file image and shown; all in one long
// operation, so nothing replaces the data set meanwhile, and the data marked
// unsaved once at the end. Nothing without a loaded data set.
void RunAutomaticFilter(const TProcessingFrame& frame, const TAutomaticFilterSettings& settings);

// No record, kept or ignored, holds a chargeability: the Dev/M test then means
// nothing.
bool NoIpValues(const TKytral& data);

// The settings of "Filter.ini" in the program's folder, read afresh; what is
// wrong with them is shown. Nothing while a bound pair is inverted.
std::optional<TAutomaticFilterSettings> ReadFilterIni(TProcessingHost& host);
