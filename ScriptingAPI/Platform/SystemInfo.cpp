/*
 * Answers the scripts' questions about the device by forwarding each one to an internal call of
 * the same name. The signature given with the name fixes the argument and return types, so it has
 * to agree with the method's declaration. Nothing is cached or checked here: strings, numbers and
 * flags are returned just as the engine gives them, and a caller that needs an answer repeatedly
 * may keep its own copy. The class table at the end exposes all of the methods as public.
 */
#include "ScriptingAPI/Platform/SystemInfo.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedString.h"

namespace NuvraEngine
{
using Nuvra::Vorpex::InternalCall;

System::String* SystemInfo::get_operatingSystem()
{
    return InternalCall<"NuvraEngine.SystemInfo::get_operatingSystem", System::String*()>::Invoke();
}

System::String* SystemInfo::get_processorType()
{
    return InternalCall<"NuvraEngine.SystemInfo::get_processorType", System::String*()>::Invoke();
}

int32_t SystemInfo::get_processorCount()
{
    return InternalCall<"NuvraEngine.SystemInfo::get_processorCount", int32_t()>::Invoke();
}

// The unit is MiB, so 2048 stands for 2 GiB. Convert to a 64-bit type before turning the figure
// into bytes: 2048 x 1048576 is 2147483648, one more than int32 can hold.
int32_t SystemInfo::get_systemMemorySize()
{
    return InternalCall<"NuvraEngine.SystemInfo::get_systemMemorySize", int32_t()>::Invoke();
}

// Truncation means that 255.9 MiB reads as 255, and anything below 1 MiB as 0; leave room for this
// when comparing with a threshold.
int32_t SystemInfo::get_graphicsMemorySize()
{
    return InternalCall<"NuvraEngine.SystemInfo::get_graphicsMemorySize", int32_t()>::Invoke();
}

System::String* SystemInfo::get_graphicsDeviceVendor()
{
    return InternalCall<"NuvraEngine.SystemInfo::get_graphicsDeviceVendor", System::String*()>::Invoke();
}

System::String* SystemInfo::get_graphicsDeviceVersion()
{
    return InternalCall<"NuvraEngine.SystemInfo::get_graphicsDeviceVersion", System::String*()>::Invoke();
}

int32_t SystemInfo::get_graphicsShaderLevel()
{
    return InternalCall<"NuvraEngine.SystemInfo::get_graphicsShaderLevel", int32_t()>::Invoke();
}

bool SystemInfo::get_supportsRenderTextures()
{
    return InternalCall<"NuvraEngine.SystemInfo::get_supportsRenderTextures", bool()>::Invoke();
}

// Stricter than get_supportsRenderTextures, since it also asks for render textures of any size. A
// device may therefore support render textures and still answer false here.
bool SystemInfo::get_supportsImageEffects()
{
    return InternalCall<"NuvraEngine.SystemInfo::get_supportsImageEffects", bool()>::Invoke();
}

bool SystemInfo::get_supports3DTextures()
{
    return InternalCall<"NuvraEngine.SystemInfo::get_supports3DTextures", bool()>::Invoke();
}

bool SystemInfo::get_supportsComputeShaders()
{
    return InternalCall<"NuvraEngine.SystemInfo::get_supportsComputeShaders", bool()>::Invoke();
}

// The range is not tested in this method; the exception for a bad code comes out of the internal
// call. Code 0 is valid here (ARGB32) and 21 is the last one accepted, so 22 raises.
bool SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat format)
{
    return InternalCall<"NuvraEngine.SystemInfo::SupportsRenderTextureFormat", bool(RenderTextureFormat)>::Invoke(format);
}

// The range starts at 1, unlike that of render textures, so code 0 raises here. Code 6 has no name
// in the enum but lies inside 1..61 and may be asked about through a cast. The two enums number
// their formats separately: RGB565 is 7 here and 4 for render textures, so never cast one to the
// other.
bool SystemInfo::SupportsTextureFormat(TextureFormat format)
{
    return InternalCall<"NuvraEngine.SystemInfo::SupportsTextureFormat", bool(TextureFormat)>::Invoke(format);
}

// An int rather than a bool because there are three answers. A test for nonzero treats restricted
// (1) like full (2); compare with 2 where full support is needed.
int32_t SystemInfo::get_npotSupport()
{
    return InternalCall<"NuvraEngine.SystemInfo::get_npotSupport", int32_t()>::Invoke();
}

System::String* SystemInfo::get_deviceUniqueIdentifier()
{
    return InternalCall<"NuvraEngine.SystemInfo::get_deviceUniqueIdentifier", System::String*()>::Invoke();
}

System::String* SystemInfo::get_deviceName()
{
    return InternalCall<"NuvraEngine.SystemInfo::get_deviceName", System::String*()>::Invoke();
}

System::String* SystemInfo::get_deviceModel()
{
    return InternalCall<"NuvraEngine.SystemInfo::get_deviceModel", System::String*()>::Invoke();
}

// Comes back as the enum's int32 value, with Handheld being 1.
DeviceType SystemInfo::get_deviceType()
{
    return InternalCall<"NuvraEngine.SystemInfo::get_deviceType", DeviceType()>::Invoke();
}

VORPEX_BEGIN_CLASS(SystemInfo, "NuvraEngine", "SystemInfo", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD_EX("get_operatingSystem", &Self::get_operatingSystem, kMethodPublic)
    VORPEX_METHOD_EX("get_processorType", &Self::get_processorType, kMethodPublic)
    VORPEX_METHOD_EX("get_processorCount", &Self::get_processorCount, kMethodPublic)
    VORPEX_METHOD_EX("get_systemMemorySize", &Self::get_systemMemorySize, kMethodPublic)
    VORPEX_METHOD_EX("get_graphicsMemorySize", &Self::get_graphicsMemorySize, kMethodPublic)
    VORPEX_METHOD_EX("get_graphicsDeviceVendor", &Self::get_graphicsDeviceVendor, kMethodPublic)
    VORPEX_METHOD_EX("get_graphicsDeviceVersion", &Self::get_graphicsDeviceVersion, kMethodPublic)
    VORPEX_METHOD_EX("get_graphicsShaderLevel", &Self::get_graphicsShaderLevel, kMethodPublic)
    VORPEX_METHOD_EX("get_supportsRenderTextures", &Self::get_supportsRenderTextures, kMethodPublic)
    VORPEX_METHOD_EX("get_supportsImageEffects", &Self::get_supportsImageEffects, kMethodPublic)
    VORPEX_METHOD_EX("get_supports3DTextures", &Self::get_supports3DTextures, kMethodPublic)
    VORPEX_METHOD_EX("get_supportsComputeShaders", &Self::get_supportsComputeShaders, kMethodPublic)
    VORPEX_METHOD_EX("SupportsRenderTextureFormat", &Self::SupportsRenderTextureFormat, kMethodPublic)
    VORPEX_METHOD_EX("SupportsTextureFormat", &Self::SupportsTextureFormat, kMethodPublic)
    VORPEX_METHOD_EX("get_npotSupport", &Self::get_npotSupport, kMethodPublic)
    VORPEX_METHOD_EX("get_deviceUniqueIdentifier", &Self::get_deviceUniqueIdentifier, kMethodPublic)
    VORPEX_METHOD_EX("get_deviceName", &Self::get_deviceName, kMethodPublic)
    VORPEX_METHOD_EX("get_deviceModel", &Self::get_deviceModel, kMethodPublic)
    VORPEX_METHOD_EX("get_deviceType", &Self::get_deviceType, kMethodPublic)
VORPEX_END_CLASS()
} // namespace NuvraEngine
