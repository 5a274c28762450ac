#pragma once

#include "download/SmallMeterFamily.h"

// The small meter (device type 7): 80-byte stored records.
class TTiko1_1 : public TSmallMeterFamily<TTiko1_1StoredRecord> {
public:
    TTiko1_1();
};
