#pragma once

#include "common/TKytralVorlex.h"

// The data set the converter fills: the program's native records, the
// electrode arrays the converter offers, and a header saying when it was made.
class ConverterDataSet : public TKytralVorlex {
public:
    // Array codes 0 ("Dipole Dipole") to 14 ("Underwater nodes").
    static constexpr int kArrayCount = 15;
    static constexpr int kMixedArray = ElectrodeArray::Mixed;

    ConverterDataSet();
    void Clear() override;

    // Empties the records and Cole-Cole values of an earlier conversion.
    void ClearConversion();
};
