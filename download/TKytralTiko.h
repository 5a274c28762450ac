#pragma once

#include "download/SmallMeterFamily.h"

// The small meter's switch variant (device type 2): 70-byte stored records and
// no IP windows.
class TKytralTiko : public TSmallMeterFamily<TTikoStoredRecord> {
public:
    TKytralTiko();
    void Clear() override;
};
