#pragma once

#include "common/TKytral.h"

// The program's native records (device type 9).
class TKytralVorlex : public TKytral {
public:
    TKytralVorlex() { FDeviceType = DeviceType::Vorlex; }
    void Clear() override
    {
        TKytral::Clear();
        FDeviceType = DeviceType::Vorlex;
    }
};
