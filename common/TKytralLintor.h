#pragma once

#include "common/TKytral.h"

// Lintor data (device type 4); read from files only.
class TKytralLintor : public TKytral {
public:
    TKytralLintor() { FDeviceType = DeviceType::Lintor; }
    void Clear() override
    {
        TKytral::Clear();
        FDeviceType = DeviceType::Lintor;
    }
};
