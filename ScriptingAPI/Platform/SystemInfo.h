#pragma once
// NuvraEngine.SystemInfo: what scripts may learn of the device: its
// system, processor and memory, its names and identifier, and the graphics
// device's capabilities. Every member is an internal call; the graphics
// answers come from the capability record of the current device.
//
//   if (!SystemInfo::get_supportsImageEffects()) DisableBloom();
//   int32_t megabytes = SystemInfo::get_systemMemorySize();

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/Platform/TextureFormat.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace NuvraEngine
{
enum class DeviceType : int32_t
{
    Unknown = 0,
    Handheld = 1,
    Console = 2,
    Desktop = 3,
};
VORPEX_ENUM(DeviceType, "NuvraEngine", "DeviceType", kEngineImageName)
VORPEX_MANAGED_NAME(DeviceType, "NuvraEngine.DeviceType")

class SystemInfo : public System::Object
{
    VORPEX_CLASS(SystemInfo, System::Object)

    // "<system name> <system version>".
    static System::String* get_operatingSystem();
    // The processor architecture, or "UNKNOWN".
    static System::String* get_processorType();
    static int32_t get_processorCount();
    // Physical memory in MiB, asked of the system once.
    static int32_t get_systemMemorySize();
    // Video memory in MiB, truncated toward zero.
    static int32_t get_graphicsMemorySize();
    static System::String* get_graphicsDeviceVendor();
    static System::String* get_graphicsDeviceVersion();
    static int32_t get_graphicsShaderLevel();
    static bool get_supportsRenderTextures();
    // Render textures, and render textures of any size.
    static bool get_supportsImageEffects();
    static bool get_supports3DTextures();
    static bool get_supportsComputeShaders();
    // Codes 0..21; any other raises ArgumentException.
    static bool SupportsRenderTextureFormat(RenderTextureFormat format);
    // Codes 1..61; any other raises ArgumentException.
    static bool SupportsTextureFormat(TextureFormat format);
    // 0 none, 1 restricted, 2 full.
    static int32_t get_npotSupport();
    static System::String* get_deviceUniqueIdentifier();
    static System::String* get_deviceName();
    static System::String* get_deviceModel();
    // Always Handheld.
    static DeviceType get_deviceType();
};
VORPEX_MANAGED_NAME(SystemInfo, "NuvraEngine.SystemInfo")
} // namespace NuvraEngine
