#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/QualitySettings.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedString.h"

namespace NuvraEngine
{
namespace
{
using Nuvra::Vorpex::InstanceInternalCall;
using Nuvra::Vorpex::InternalCall;
} // namespace

Shader* Shader::Find(System::String* name)
{
    return InternalCall<"NuvraEngine.Shader::Find", Shader*(System::String*)>::Invoke(name);
}
bool Shader::get_isSupported()
{
    return InstanceInternalCall<"NuvraEngine.Shader::get_isSupported", bool(Shader*)>::Invoke(this);
}
void Shader::EnableKeyword(System::String* keyword)
{
    InternalCall<"NuvraEngine.Shader::EnableKeyword", void(System::String*)>::Invoke(keyword);
}
void Shader::DisableKeyword(System::String* keyword)
{
    InternalCall<"NuvraEngine.Shader::DisableKeyword", void(System::String*)>::Invoke(keyword);
}
void Shader::set_globalMaximumLOD(int32_t lod)
{
    InternalCall<"NuvraEngine.Shader::set_globalMaximumLOD", void(int32_t)>::Invoke(lod);
}
int32_t Shader::PropertyToID(System::String* name)
{
    return InternalCall<"NuvraEngine.Shader::PropertyToID", int32_t(System::String*)>::Invoke(name);
}

void Graphics::SetRenderTarget(RenderTexture* texture) { SetRenderTarget(texture, 0, -1); }
void Graphics::SetRenderTarget(RenderTexture* texture, int32_t mipLevel) { SetRenderTarget(texture, mipLevel, -1); }
void Graphics::SetRenderTarget(RenderTexture* texture, int32_t mipLevel, int32_t face)
{
    if (!NuvraEngine::Object::op_Implicit(texture))
    {
        Internal_SetNullRT();
        return;
    }
    RenderBuffer color = texture->get_colorBuffer();
    RenderBuffer depth = texture->get_depthBuffer();
    Internal_SetRTSimple(color, depth, mipLevel, face);
}
void Graphics::SetRenderTarget(RenderBuffer colorBuffer, RenderBuffer depthBuffer)
{
    SetRenderTarget(colorBuffer, depthBuffer, 0, -1);
}
void Graphics::SetRenderTarget(RenderBuffer colorBuffer, RenderBuffer depthBuffer, int32_t mipLevel)
{
    SetRenderTarget(colorBuffer, depthBuffer, mipLevel, -1);
}
void Graphics::SetRenderTarget(RenderBuffer colorBuffer, RenderBuffer depthBuffer, int32_t mipLevel, int32_t face)
{
    Internal_SetRTSimple(colorBuffer, depthBuffer, mipLevel, face);
}
void Graphics::Internal_SetRTSimple(RenderBuffer& colorBuffer, RenderBuffer& depthBuffer, int32_t mipLevel,
                                    int32_t face)
{
    InternalCall<"NuvraEngine.Graphics::Internal_SetRTSimple",
                 void(RenderBuffer&, RenderBuffer&, int32_t, int32_t)>::Invoke(colorBuffer, depthBuffer, mipLevel,
                                                                                face);
}
void Graphics::Internal_SetNullRT() { InternalCall<"NuvraEngine.Graphics::Internal_SetNullRT", void()>::Invoke(); }

VORPEX_BEGIN_CLASS(Shader, "NuvraEngine", "Shader", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(Find)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Graphics, "NuvraEngine", "Graphics", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

void RegisterGraphicsApiClasses()
{
    Shader::VorpexClass();
    Graphics::VorpexClass();
    QualitySettings::VorpexClass();
}
} // namespace NuvraEngine
