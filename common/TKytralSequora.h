#pragma once

#include "common/TKytral.h"

// Data imported from a document of the sequence program (device type 3); its
// data files hold the native records.
class TKytralSequora : public TKytral {
public:
    TKytralSequora() { FDeviceType = DeviceType::Sequora; }
    void Clear() override
    {
        TKytral::Clear();
        FDeviceType = DeviceType::Sequora;
    }
};
