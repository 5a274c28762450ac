#pragma once

#include "tests/support/sims/SimInstrument.h"

#include <QString>
#include <memory>
#include <string>

// The instruments sim_instrument can play for a user trying the program:
// each family with a small memory of plausible readings.
struct TrialFamily {
    std::unique_ptr<SimInstrument> sim;
    // The family's serial rate, for pacing.
    int baud = 0;
};

// Null for an unknown family. The multi-electrode meter's sequence files go
// into sequenceFolder (its "Kytral" subfolder), where the program looks for them.
// Behind the wireless box the current-generation instrument greets as the box
// does before its prompt.
TrialFamily MakeTrialFamily(const std::string& family, int records, const QString& sequenceFolder,
                            bool behindWirelessBox = false);

// The families known, for the usage text.
const char* TrialFamilyNames();
