#pragma once
// What the graphics device shares with the VR device. The VR device lives
// in the player, above the graphics library, so the VR module installs a
// forwarder for the device's three one-argument events and registers its
// device's initialise and shut-down steps in the two event arrays here.
//
//   SetGfxDeviceVRForwarder(&forwarder);                        // VR module
//   GetGfxDeviceVREvents().m_DeviceInitialized.Register(&Fn);
//   GetGfxDevice().ForwardToVRDeviceFirst(3);                   // reaches the device
//
// Main thread only, like the device itself.

#include "Runtime/Core/Callbacks/CallbackArray.h"

#include <cstdint>

namespace Nuvra
{
class GfxDeviceVRForwarder
{
public:
    virtual ~GfxDeviceVRForwarder() = default;
    virtual void ForwardFirst(int32_t value) = 0;
    virtual void ForwardSecond(int32_t value) = 0;
    virtual void ForwardThird(int32_t value) = 0;
};
// Null: no VR device, the events go nowhere. Answers the one it replaces.
GfxDeviceVRForwarder* SetGfxDeviceVRForwarder(GfxDeviceVRForwarder* forwarder);
GfxDeviceVRForwarder* GetGfxDeviceVRForwarder();

struct GfxDeviceVREvents
{
    // Run once a graphics device is created and set up.
    CallbackArray<void()> m_DeviceInitialized;
    // Run before the real graphics device is destroyed.
    CallbackArray<void()> m_DeviceShutdown;
};
GfxDeviceVREvents& GetGfxDeviceVREvents();
} // namespace Nuvra
