// Native bodies of NuvraEngine.SystemInfo: the device's texts and figures
// from the platform layer, the graphics answers from the current device's
// capability record. A text the system does not give reads as "".

#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Platform/DeviceInformation.h"
#include "Runtime/Core/Platform/Linux/PlatformServices.h"
#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Platform/SystemInfo.h"

#include <string>

namespace Nuvra
{
namespace
{
// A null C text becomes an empty managed string here, so getters can hand on a platform answer
// that may be missing without testing it. The three overloads let each getter pass whatever text
// type its source returns.
System::String* NewManagedString(const char* text)
{
    return Vorpex::NewString(text != nullptr ? text : "");
}

// Data and length go over together, so the length comes from the EngineString itself and not from
// a search for a terminating zero.
System::String* NewManagedString(const EngineString& text)
{
    return Vorpex::NewString(text.data(), text.size());
}

// The same length-carrying path for texts held as std::string.
System::String* NewManagedString(const std::string& text)
{
    return Vorpex::NewString(text.data(), text.size());
}

System::String* SystemInfo_get_operatingSystem()
{
    return NewManagedString(GetOperatingSystem());
}

System::String* SystemInfo_get_processorType()
{
    return NewManagedString(GetProcessorType());
}

int32_t SystemInfo_get_processorCount()
{
    return GetProcessorCount();
}

int32_t SystemInfo_get_systemMemorySize()
{
    return GetSystemMemorySize();
}

// The capability record's figure is cast to the signed 32-bit type the managed property returns.
int32_t SystemInfo_get_graphicsMemorySize()
{
    return static_cast<int32_t>(GetGraphicsCaps().videoMemoryMB);
}

System::String* SystemInfo_get_graphicsDeviceVendor()
{
    return NewManagedString(GetGraphicsCaps().vendorString);
}

System::String* SystemInfo_get_graphicsDeviceVersion()
{
    return NewManagedString(GetGraphicsCaps().versionString);
}

int32_t SystemInfo_get_graphicsShaderLevel()
{
    return GetGraphicsCaps().shaderLevel;
}

bool SystemInfo_get_supportsRenderTextures()
{
    return GetGraphicsCaps().hasRenderTextures;
}

// Image effects need two capabilities at once: render textures, and a render-texture NPOT level
// above 0. A device with render textures but level 0 therefore answers false here while
// supportsRenderTextures answers true.
bool SystemInfo_get_supportsImageEffects()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return caps.hasRenderTextures && caps.npotRenderTextureSupport > 0;
}

bool SystemInfo_get_supports3DTextures()
{
    return GetGraphicsCaps().has3DTextures;
}

bool SystemInfo_get_supportsComputeShaders()
{
    return GetGraphicsCaps().hasComputeShaders;
}

// The format comes from script as a plain enum value, which may be any integer, so it is
// range-checked before it indexes the capability table.
bool SystemInfo_SupportsRenderTextureFormat(NuvraEngine::RenderTextureFormat format)
{
    // Going through unsigned lets one comparison refuse both ends: -1 becomes 4294967295, which is
    // past the count, just as a code equal to kRenderTextureFormatCount is. Zero is a valid code
    // here.
    const uint32_t code = static_cast<uint32_t>(format);
    if (code >= static_cast<uint32_t>(kRenderTextureFormatCount))
        RaiseArgumentException("Failed SupportsRenderTextureFormat; format is not a valid RenderTextureFormat");
    const GraphicsCaps& caps = GetGraphicsCaps();
    // The table entry counts only when the device has render textures at all, so a set entry alone
    // does not give true.
    return caps.hasRenderTextures && caps.renderTextureFormatSupported[code];
}

// Unlike the render-texture query, valid codes start at 1, so the two range checks are not
// interchangeable.
bool SystemInfo_SupportsTextureFormat(NuvraEngine::TextureFormat format)
{
    const int32_t code = static_cast<int32_t>(format);
    // The code stays signed, so 0 and negative values fail the first test and kTextureFormatCount
    // fails the second; the largest accepted index is kTextureFormatCount - 1. The table look-up
    // below has no other guard and relies on the raise leaving this function.
    if (code < 1 || code >= kTextureFormatCount)
        RaiseArgumentException("Failed SupportsTextureFormat; format is not a valid TextureFormat");
    return GetGraphicsCaps().textureFormatSupported[code];
}

// This hands out the level itself, not a yes or no. It is a different field from
// npotRenderTextureSupport, which supportsImageEffects tests, so the two can disagree.
int32_t SystemInfo_get_npotSupport()
{
    return GetGraphicsCaps().npotSupport;
}

System::String* SystemInfo_get_deviceUniqueIdentifier()
{
    return NewManagedString(GetDeviceUniqueIdentifier());
}

System::String* SystemInfo_get_deviceName()
{
    return NewManagedString(GetDeviceName());
}

System::String* SystemInfo_get_deviceModel()
{
    return NewManagedString(GetDeviceModel());
}

// A constant answer: no platform query is made, so scripts see Handheld on whatever device this
// player runs.
NuvraEngine::DeviceType SystemInfo_get_deviceType()
{
    return NuvraEngine::DeviceType::Handheld;
}
} // namespace

// Each name is the managed method's full name, Namespace.Class::Method, and must match the managed
// declaration letter for letter, as it is the only link between the two sides. The body's
// parameters and return type must match it too.
void RegisterSystemInfoBindings()
{
    RegisterInternalCall("NuvraEngine.SystemInfo::get_operatingSystem", &SystemInfo_get_operatingSystem);
    RegisterInternalCall("NuvraEngine.SystemInfo::get_processorType", &SystemInfo_get_processorType);
    RegisterInternalCall("NuvraEngine.SystemInfo::get_processorCount", &SystemInfo_get_processorCount);
    RegisterInternalCall("NuvraEngine.SystemInfo::get_systemMemorySize", &SystemInfo_get_systemMemorySize);
    RegisterInternalCall("NuvraEngine.SystemInfo::get_graphicsMemorySize", &SystemInfo_get_graphicsMemorySize);
    RegisterInternalCall("NuvraEngine.SystemInfo::get_graphicsDeviceVendor", &SystemInfo_get_graphicsDeviceVendor);
    RegisterInternalCall("NuvraEngine.SystemInfo::get_graphicsDeviceVersion", &SystemInfo_get_graphicsDeviceVersion);
    RegisterInternalCall("NuvraEngine.SystemInfo::get_graphicsShaderLevel", &SystemInfo_get_graphicsShaderLevel);
    RegisterInternalCall("NuvraEngine.SystemInfo::get_supportsRenderTextures",
                         &SystemInfo_get_supportsRenderTextures);
    RegisterInternalCall("NuvraEngine.SystemInfo::get_supportsImageEffects", &SystemInfo_get_supportsImageEffects);
    RegisterInternalCall("NuvraEngine.SystemInfo::get_supports3DTextures", &SystemInfo_get_supports3DTextures);
    RegisterInternalCall("NuvraEngine.SystemInfo::get_supportsComputeShaders",
                         &SystemInfo_get_supportsComputeShaders);
    // The two format queries are ordinary methods with an argument, so their names lack the get_
    // prefix that property getters carry.
    RegisterInternalCall("NuvraEngine.SystemInfo::SupportsRenderTextureFormat",
                         &SystemInfo_SupportsRenderTextureFormat);
    RegisterInternalCall("NuvraEngine.SystemInfo::SupportsTextureFormat", &SystemInfo_SupportsTextureFormat);
    RegisterInternalCall("NuvraEngine.SystemInfo::get_npotSupport", &SystemInfo_get_npotSupport);
    RegisterInternalCall("NuvraEngine.SystemInfo::get_deviceUniqueIdentifier",
                         &SystemInfo_get_deviceUniqueIdentifier);
    RegisterInternalCall("NuvraEngine.SystemInfo::get_deviceName", &SystemInfo_get_deviceName);
    RegisterInternalCall("NuvraEngine.SystemInfo::get_deviceModel", &SystemInfo_get_deviceModel);
    RegisterInternalCall("NuvraEngine.SystemInfo::get_deviceType", &SystemInfo_get_deviceType);
}
} // namespace Nuvra
