#pragma once
// The texture and render-texture format codes scripts pass to the engine.
// Only the ranges are fixed (textures 1..61, render textures 0..21); a few
// codes carry names, any other code of the range may be passed as a value.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace NuvraEngine
{
enum class TextureFormat : int32_t
{
    Alpha8 = 1,
    ARGB4444 = 2,
    RGB24 = 3,
    RGBA32 = 4,
    ARGB32 = 5,
    RGB565 = 7,
};
VORPEX_ENUM(TextureFormat, "NuvraEngine", "TextureFormat", kEngineImageName)
VORPEX_MANAGED_NAME(TextureFormat, "NuvraEngine.TextureFormat")

enum class RenderTextureFormat : int32_t
{
    ARGB32 = 0,
    Depth = 1,
    ARGBHalf = 2,
    RGB565 = 4,
    ARGB4444 = 5,
    Default = 7,
};
VORPEX_ENUM(RenderTextureFormat, "NuvraEngine", "RenderTextureFormat", kEngineImageName)
VORPEX_MANAGED_NAME(RenderTextureFormat, "NuvraEngine.RenderTextureFormat")
} // namespace NuvraEngine
