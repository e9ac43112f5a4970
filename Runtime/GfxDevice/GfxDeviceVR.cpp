/*
 * Keeps one process-wide VR forwarder pointer, null until set, and one set of event arrays; the
 * setter returns the old pointer so a caller can restore it.
 */
#include "Runtime/GfxDevice/GfxDeviceVR.h"

namespace Nuvra
{
namespace
{
GfxDeviceVRForwarder* s_Forwarder = nullptr;
constinit GfxDeviceVREvents s_Events;
} // namespace

GfxDeviceVRForwarder* SetGfxDeviceVRForwarder(GfxDeviceVRForwarder* forwarder)
{
    GfxDeviceVRForwarder* previous = s_Forwarder;
    s_Forwarder = forwarder;
    return previous;
}

GfxDeviceVRForwarder* GetGfxDeviceVRForwarder()
{
    return s_Forwarder;
}

GfxDeviceVREvents& GetGfxDeviceVREvents()
{
    return s_Events;
}
} // namespace Nuvra
