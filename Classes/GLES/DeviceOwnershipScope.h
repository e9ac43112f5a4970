#pragma once
// DeviceOwnershipScope: takes the graphics device's thread ownership for the
// scope when a client stands in front of the real device. Behind a threaded
// client the render worker owns the GL context; the shell's own GL work
// (surface rebuilds, tearing the displays down) needs it on this thread for
// a moment. Taking it also waits until the worker has run everything sent
// before, so nothing it still replays can see what the scope changes. A
// direct device makes the scope do nothing.
//
//   {
//       DeviceOwnershipScope ownership;
//       main.recreateSurface(params);
//   }

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"

namespace Nuvra
{
class DeviceOwnershipScope
{
public:
    DeviceOwnershipScope()
        : m_Device(HasGfxDevice() && &GetGfxDevice() != GetRealGfxDevicePointer() ? &GetGfxDevice() : nullptr)
    {
        if (m_Device != nullptr)
            m_Device->AcquireThreadOwnership();
    }
    ~DeviceOwnershipScope()
    {
        if (m_Device != nullptr)
            m_Device->ReleaseThreadOwnership();
    }
    DeviceOwnershipScope(const DeviceOwnershipScope&) = delete;
    DeviceOwnershipScope& operator=(const DeviceOwnershipScope&) = delete;

private:
    GfxDevice* m_Device;
};
} // namespace Nuvra
