/*
 * Passes shader lookups, render-target changes, mesh draws and blits on to the engine, with static
 * calls going through InternalCall and instance calls through InstanceInternalCall with this as
 * the first argument. The shorter overloads only fill in defaults and meet in one method for each
 * engine slot. Choosing a render target is the one place with a decision: a texture that tests
 * false selects the back buffer, and any other is split into its colour and depth buffers. The
 * registration function at the end also covers the GL, Gizmos and QualitySettings classes.
 */
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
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
// An instance member, so the shader itself is passed as the slot's first argument; the other
// Shader calls here are static and pass only their own arguments.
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
// Material's by-name overloads for colours, textures, matrices and floats call this each time.
// Code that sets the same property often can keep the ID and use the integer overloads instead.
int32_t Shader::PropertyToID(System::String* name)
{
    return InternalCall<"NuvraEngine.Shader::PropertyToID", int32_t(System::String*)>::Invoke(name);
}

// Fills in mip level 0, the full-size level, and face -1: SetRenderTarget(t) ends up as
// SetRenderTarget(t, 0, -1).
void Graphics::SetRenderTarget(RenderTexture* texture) { SetRenderTarget(texture, 0, -1); }
void Graphics::SetRenderTarget(RenderTexture* texture, int32_t mipLevel) { SetRenderTarget(texture, mipLevel, -1); }
void Graphics::SetRenderTarget(RenderTexture* texture, int32_t mipLevel, int32_t face)
{
    // The test uses the engine object's own conversion instead of comparing the pointer, so
    // whatever that conversion counts as false goes to the back buffer too. It has to come before
    // the buffer getters, which are called on the texture. On this path mipLevel and face are
    // ignored.
    if (!NuvraEngine::Object::op_Implicit(texture))
    {
        Internal_SetNullRT();
        return;
    }
    // The buffers are held in named locals because Internal_SetRTSimple takes non-const
    // references.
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
// The other two buffer overloads end here. The buffers are passed on as given; only the texture
// overloads can choose the back buffer.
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

// Goes straight to the by-reference twin, with materialIndex fixed at -1. The matrix parameter is
// already a copy, so the caller's matrix is not exposed to the engine.
void Graphics::DrawMeshNow(Mesh* mesh, Matrix4x4 matrix) { INTERNAL_CALL_Internal_DrawMeshNow2(mesh, matrix, -1); }
// Does the same as DrawMeshNow but lets the caller choose materialIndex.
void Graphics::Internal_DrawMeshNow2(Mesh* mesh, Matrix4x4 matrix, int32_t materialIndex)
{
    INTERNAL_CALL_Internal_DrawMeshNow2(mesh, matrix, materialIndex);
}
void Graphics::INTERNAL_CALL_Internal_DrawMeshNow2(Mesh* mesh, Matrix4x4& matrix, int32_t materialIndex)
{
    InternalCall<"NuvraEngine.Graphics::INTERNAL_CALL_Internal_DrawMeshNow2",
                 void(Mesh*, Matrix4x4&, int32_t)>::Invoke(mesh, matrix, materialIndex);
}
void Graphics::DrawProceduralIndirect(int32_t topology, ComputeBuffer* bufferWithArgs, int32_t argsOffset)
{
    InternalCall<"NuvraEngine.Graphics::DrawProceduralIndirect", void(int32_t, ComputeBuffer*, int32_t)>::Invoke(
        topology, bufferWithArgs, argsOffset);
}
// The caller's own struct is passed by reference with no copy made, so it has to stay alive and be
// filled in before the call.
void Graphics::DrawTexture(InternalDrawTextureArguments& arguments)
{
    InternalCall<"NuvraEngine.Graphics::DrawTexture", void(InternalDrawTextureArguments&)>::Invoke(arguments);
}
// The plain copy has an engine slot of its own and does not pass through Internal_BlitMaterial.
void Graphics::Blit(Texture* source, RenderTexture* dest)
{
    InternalCall<"NuvraEngine.Graphics::Blit", void(Texture*, RenderTexture*)>::Invoke(source, dest);
}
// Always asks for the render target to be set, by passing true as the last argument. With the
// default pass, Blit(a, b, m) becomes Internal_BlitMaterial(a, b, m, -1, true).
void Graphics::Blit(Texture* source, RenderTexture* dest, Material* material, int32_t pass)
{
    Internal_BlitMaterial(source, dest, material, pass, true);
}
void Graphics::Internal_BlitMaterial(Texture* source, RenderTexture* dest, Material* material, int32_t pass,
                                     bool setRenderTarget)
{
    InternalCall<"NuvraEngine.Graphics::Internal_BlitMaterial",
                 void(Texture*, RenderTexture*, Material*, int32_t, bool)>::Invoke(source, dest, material, pass,
                                                                                   setRenderTarget);
}
// The offsets travel as one managed array with no separate count argument.
void Graphics::BlitMultiTap(Texture* source, RenderTexture* dest, Material* material,
                            System::ArrayOf<Vector2>* offsets)
{
    Internal_BlitMultiTap(source, dest, material, offsets);
}
void Graphics::Internal_BlitMultiTap(Texture* source, RenderTexture* dest, Material* material,
                                     System::ArrayOf<Vector2>* offsets)
{
    InternalCall<"NuvraEngine.Graphics::Internal_BlitMultiTap",
                 void(Texture*, RenderTexture*, Material*, System::ArrayOf<Vector2>*)>::Invoke(source, dest,
                                                                                             material, offsets);
}
// Leads to the slot whose name ends in Buffer; the index is not range-checked on this side.
void Graphics::SetRandomWriteTarget(int32_t index, ComputeBuffer* buffer)
{
    Internal_SetRandomWriteTargetBuffer(index, buffer);
}
void Graphics::Internal_SetRandomWriteTargetBuffer(int32_t index, ComputeBuffer* buffer)
{
    InternalCall<"NuvraEngine.Graphics::Internal_SetRandomWriteTargetBuffer", void(int32_t, ComputeBuffer*)>::Invoke(
        index, buffer);
}
// Takes no index, so it cannot be used to release one chosen target.
void Graphics::ClearRandomWriteTargets()
{
    InternalCall<"NuvraEngine.Graphics::ClearRandomWriteTargets", void()>::Invoke();
}

// Lists the struct's nine fields in their declared order, which is also the order the engine reads
// them in. A field added, removed or moved has to change in the struct and in this table alike.
// Unlike Shader and Graphics, the type is registered without the public attribute.
VORPEX_BEGIN_VALUE_TYPE(InternalDrawTextureArguments, "NuvraEngine", "InternalDrawTextureArguments",
                        kEngineImageName, kTypeAttributeSealed)
    VORPEX_FIELD(screenRect, kFieldPublic)
    VORPEX_FIELD(texture, kFieldPublic)
    VORPEX_FIELD(sourceRect, kFieldPublic)
    VORPEX_FIELD(leftBorder, kFieldPublic)
    VORPEX_FIELD(rightBorder, kFieldPublic)
    VORPEX_FIELD(topBorder, kFieldPublic)
    VORPEX_FIELD(bottomBorder, kFieldPublic)
    VORPEX_FIELD(color, kFieldPublic)
    VORPEX_FIELD(material, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Shader, "NuvraEngine", "Shader", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(Find)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Graphics, "NuvraEngine", "Graphics", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

void RegisterGraphicsApiClasses()
{
    // Material is not among these classes; it has its own RegisterMaterialApiClasses, which has to
    // be called separately.
    Shader::VorpexClass();
    Graphics::VorpexClass();
    InternalDrawTextureArguments::VorpexClass();
    RegisterGLApiClasses();
    QualitySettings::VorpexClass();
}
} // namespace NuvraEngine
