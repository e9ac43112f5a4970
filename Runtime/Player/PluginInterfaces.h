#pragma once
// Plugin interfaces: native code asks for a table of functions by a 128-bit
// identifier, and may register tables of its own. The engine registers the
// graphics interface, through which native code learns the device kind and
// hears of the device's initialisation (event 0) and shutdown (event 1).
//
//   PluginInterfaceRegistry& registry = GetPluginInterfaceRegistry();
//   auto* graphics = static_cast<PluginGraphicsInterface*>(registry.GetInterface(kPluginGraphicsInterfaceGUID));
//   graphics->RegisterDeviceEventCallback(&OnDeviceEvent);   // OnDeviceEvent(int32_t event)
//
// Main thread only. No plugin libraries are loaded by this engine; the
// registry serves engine code and native callbacks reached through command
// buffers and GL.IssuePluginEvent.

#include <cstdint>

namespace Nuvra
{
struct PluginInterfaceGUID
{
    uint64_t m_High = 0;
    uint64_t m_Low = 0;

    bool operator<(const PluginInterfaceGUID& other) const
    {
        return m_High != other.m_High ? m_High < other.m_High : m_Low < other.m_Low;
    }
};

struct PluginInterfaceRegistry
{
    // The interface registered under the identifier, or null.
    void* (*GetInterface)(PluginInterfaceGUID guid);
    // Registers the interface; an identifier already present keeps its first interface.
    void (*RegisterInterface)(PluginInterfaceGUID guid, void* pluginInterface);
};

constexpr int32_t kPluginGfxDeviceEventInitialize = 0;
constexpr int32_t kPluginGfxDeviceEventShutdown = 1;
using PluginGfxDeviceEventCallback = void (*)(int32_t event);

struct PluginGraphicsInterface
{
    // The device kind sent with the last initialisation event (-1 before).
    int32_t (*GetRenderer)();
    // At most 64 callbacks; a full array logs and refuses.
    void (*RegisterDeviceEventCallback)(PluginGfxDeviceEventCallback callback);
    // Removes the first equal callback; the others keep their order.
    void (*UnregisterDeviceEventCallback)(PluginGfxDeviceEventCallback callback);
};

constexpr PluginInterfaceGUID kPluginGraphicsInterfaceGUID{0x7CBA0A9CA4DDB544ULL, 0x8C5AD4926EB17B11ULL};

// The process's registry, made on first use with the graphics interface in it.
PluginInterfaceRegistry& GetPluginInterfaceRegistry();
} // namespace Nuvra
