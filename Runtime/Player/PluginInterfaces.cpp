/*
 * Keeps one process-wide map from identifier to interface pointer and hands it out as a table of
 * two function pointers, one to look up and one to insert. The graphics table put into it holds no
 * state: its functions forward to the device type and the callback list kept elsewhere.
 */
#include "Runtime/Player/PluginInterfaces.h"

#include "Runtime/Player/ModuleInterfaces.h"

#include <map>

namespace Nuvra
{
namespace
{
using InterfaceMap = std::map<PluginInterfaceGUID, void*>;

// Lives until the process ends: native code may ask for an interface from
// any shutdown step.
InterfaceMap& Interfaces()
{
    static InterfaceMap s_Interfaces;
    return s_Interfaces;
}

void* GetInterfaceByGUID(PluginInterfaceGUID guid)
{
    // A lookup must not insert: a null entry left for an unknown identifier would make the later
    // emplace for it do nothing.
    const InterfaceMap& interfaces = Interfaces();
    const auto found = interfaces.find(guid);
    return found != interfaces.end() ? found->second : nullptr;
}

void RegisterInterfaceByGUID(PluginInterfaceGUID guid, void* pluginInterface)
{
    // Only the pointer is stored, so the table behind it must outlive every later lookup.
    Interfaces().emplace(guid, pluginInterface);
}

int32_t GraphicsGetRenderer()
{
    return GetCurrentGfxDeviceType();
}

void GraphicsRegisterDeviceEventCallback(PluginGfxDeviceEventCallback callback)
{
    GetGfxDeviceEventCallbacks().Register(callback);
}

void GraphicsUnregisterDeviceEventCallback(PluginGfxDeviceEventCallback callback)
{
    GetGfxDeviceEventCallbacks().Unregister(callback);
}

PluginInterfaceRegistry s_Registry{&GetInterfaceByGUID, &RegisterInterfaceByGUID};
PluginGraphicsInterface s_Graphics{&GraphicsGetRenderer, &GraphicsRegisterDeviceEventCallback,
                                   &GraphicsUnregisterDeviceEventCallback};
bool s_GraphicsRegistered = false;
} // namespace

PluginInterfaceRegistry& GetPluginInterfaceRegistry()
{
    // The insert function is reachable only through the registry returned here, so the graphics
    // table takes its identifier before a caller can register another under it.
    if (!s_GraphicsRegistered)
    {
        s_GraphicsRegistered = true;
        RegisterInterfaceByGUID(kPluginGraphicsInterfaceGUID, &s_Graphics);
    }
    return s_Registry;
}
} // namespace Nuvra
