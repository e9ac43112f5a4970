#pragma once
// Shaders and the render target as scripts see them: Shader.Find through
// the engine's shader name map, and Graphics.SetRenderTarget with a render
// texture, its buffers or null for the back buffer.
//
//   Shader* shader = Shader::Find(NewString("Legacy Shaders/Diffuse"));
//   Graphics::SetRenderTarget(target);             // null: the back buffer
//   Graphics::SetRenderTarget(target->get_colorBuffer(), target->get_depthBuffer());

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Object.h"

#include <cstdint>

namespace System
{
class String;
} // namespace System

namespace NuvraEngine
{
class Shader : public Object
{
    VORPEX_CLASS(Shader, Object)

    // Null when no shader has the name.
    static Shader* Find(System::String* name);
    // False for a shader this device cannot run (it shows the placeholder).
    bool get_isSupported();
    // Global keywords: on or off for every material.
    static void EnableKeyword(System::String* keyword);
    static void DisableKeyword(System::String* keyword);
    // The maximum LOD of shaders that set none of their own.
    static void set_globalMaximumLOD(int32_t lod);
    // The process-wide ID of a property name; -1 for null.
    static int32_t PropertyToID(System::String* name);
};
VORPEX_MANAGED_NAME(Shader, "NuvraEngine.Shader")

class Graphics : public System::Object
{
    VORPEX_CLASS(Graphics, System::Object)

    static void SetRenderTarget(RenderTexture* texture);
    static void SetRenderTarget(RenderTexture* texture, int32_t mipLevel);
    static void SetRenderTarget(RenderTexture* texture, int32_t mipLevel, int32_t face);
    static void SetRenderTarget(RenderBuffer colorBuffer, RenderBuffer depthBuffer);
    static void SetRenderTarget(RenderBuffer colorBuffer, RenderBuffer depthBuffer, int32_t mipLevel);
    static void SetRenderTarget(RenderBuffer colorBuffer, RenderBuffer depthBuffer, int32_t mipLevel, int32_t face);

    // Internal calls.
    static void Internal_SetRTSimple(RenderBuffer& colorBuffer, RenderBuffer& depthBuffer, int32_t mipLevel,
                                     int32_t face);
    static void Internal_SetNullRT();
};
VORPEX_MANAGED_NAME(Graphics, "NuvraEngine.Graphics")

void RegisterGraphicsApiClasses();
} // namespace NuvraEngine
