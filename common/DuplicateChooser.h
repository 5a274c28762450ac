#pragma once

#include "platform/Interaction.h"

class TKytral;

// The user's choice between two measurements of the same geometry during the
// manual duplicate removal. The window shows both decays side by side; the
// answers are the result codes of its two "Keep" buttons and of closing it.
class DuplicateChooser {
public:
    static constexpr int KeepCurrent = IdYes;     // the left measurement stays kept
    static constexpr int KeepCandidate = IdNo;    // the right one is kept instead
    static constexpr int StopChoosing = IdCancel;  // no further questions

    virtual ~DuplicateChooser() = default;

    // currentRow is the measurement kept so far, candidateRow its repeat; both
    // are rows of data holding records. Any answer other than the two Keep codes
    // stops the choosing.
    virtual int Choose(const TKytral& data, int currentRow, int candidateRow) = 0;
};
