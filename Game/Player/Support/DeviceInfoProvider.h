#pragma once
// DeviceInfoProvider: what the game tells the input kit about the device:
// the engine's device name and model (empty when the engine has none) and
// the game's device kind.

#include "Kits/Joyline/DeviceInfoSource.h"

#include <cstdint>

namespace Game
{
class DeviceInfoProvider : public Joyline::DeviceInfoSource
{
    VORPEX_CLASS(DeviceInfoProvider, Joyline::DeviceInfoSource)
public:
    static constexpr int32_t kDeviceKind = 5;

    System::String* get_DeviceName() override;
    System::String* get_DeviceModel() override;
    int32_t get_DeviceKind() override { return kDeviceKind; }
};
} // namespace Game
