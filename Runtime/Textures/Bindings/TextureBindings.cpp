// Native bodies of NuvraEngine.Texture, Texture2D and RenderTexture. Each
// instance call fetches the native texture first: a null or destroyed
// receiver raises NullReferenceException with an empty message before
// anything runs. The static render-texture calls take null as "none".

#include "Runtime/GfxDevice/Bindings/GraphicsBindings.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Scripting/Bindings/BindingReceivers.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTextureTempPool.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/Graphics/Texture.h"

namespace Nuvra
{
namespace
{
using ManagedTexture = NuvraEngine::Texture;
using ManagedTexture2D = NuvraEngine::Texture2D;
using ManagedRenderTexture = NuvraEngine::RenderTexture;
using NuvraEngine::RenderBuffer;

constexpr int32_t kSRGBColorSpace = 1;

// A depth request in bits as the engine's depth format: none, 16 bits, or
// the larger format.
int32_t DepthFormatForBits(int32_t bits)
{
    if (bits <= 0)
        return 0;
    return bits <= 16 ? 1 : 2;
}

ManagedRenderTexture* WrapperOf(RenderTexture* texture)
{
    return texture != nullptr ? static_cast<ManagedRenderTexture*>(GetOrCreateScriptingWrapper(texture)) : nullptr;
}

void RequireReadable(const Texture2D& texture)
{
    if (!texture.IsReadable())
        RaiseNuvraException("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You "
                            "can make the texture readable in the Texture Import Settings.",
                            texture.GetName());
}

// Texture

int32_t Texture_Internal_GetWidth(ManagedTexture* self) { return NativeReceiver<Texture>(self).GetDataWidth(); }
int32_t Texture_Internal_GetHeight(ManagedTexture* self) { return NativeReceiver<Texture>(self).GetDataHeight(); }
void Texture_INTERNAL_get_texelSize(ManagedTexture* self, NuvraEngine::Vector2& value)
{
    const Texture& texture = NativeReceiver<Texture>(self);
    value.x = texture.GetTexelSizeX();
    value.y = texture.GetTexelSizeY();
}

// Texture2D

void Texture2D_Internal_Create(ManagedTexture2D* mono, int32_t width, int32_t height, int32_t format, bool mipmap,
                               bool linear, void* nativeTexture)
{
    Texture2D* texture = static_cast<Texture2D*>(Texture2D::Produce(kMemBaseObject, kCreateObjectDefault));
    if (texture == nullptr)
        RaiseNuvraException("Failed to create texture because of invalid parameters.");
    RegisterRuntimeObject(texture);
    texture->ResetToDefaults();
    uint32_t flags = mipmap ? Texture2D::kMipMaps : 0u;
    if (nativeTexture != nullptr)
        flags |= Texture2D::kNativeTexture;
    if (!texture->InitTexture(width, height, static_cast<TextureFormat>(format), flags, 1, -1, nativeTexture))
    {
        DestroySingleObject(texture);
        RaiseNuvraException("Failed to create texture because of invalid parameters.");
    }
    texture->SetStoredColorSpace(linear ? 0 : kSRGBColorSpace);
    if (mono != nullptr)
        BindScriptingWrapper(mono, texture);
    texture->AwakeAfterLoad(kAwakeDefault);
}

void Texture2D_INTERNAL_CALL_ReadPixels(ManagedTexture2D* self, NuvraEngine::Rect& source, int32_t destX,
                                        int32_t destY, bool recalculateMipMaps)
{
    Texture2D& texture = NativeReceiver<Texture2D>(self);
    RequireReadable(texture);
    // Rows of the device's read-back already run bottom-up, as the texture's do.
    texture.ReadPixels(0, static_cast<int32_t>(source.m_XMin), static_cast<int32_t>(source.m_YMin),
                       static_cast<int32_t>(source.m_Width), static_cast<int32_t>(source.m_Height), destX, destY,
                       false, recalculateMipMaps);
}

void Texture2D_Apply(ManagedTexture2D* self, bool updateMipmaps, bool makeNoLongerReadable)
{
    Texture2D& texture = NativeReceiver<Texture2D>(self);
    RequireReadable(texture);
    texture.Apply(updateMipmaps, makeNoLongerReadable);
}

int32_t Texture2D_get_format(ManagedTexture2D* self)
{
    return static_cast<int32_t>(NativeReceiver<Texture2D>(self).GetFormat());
}

// RenderTexture

void RenderTexture_Internal_CreateRenderTexture(ManagedRenderTexture* mono)
{
    RenderTexture* texture = static_cast<RenderTexture*>(RenderTexture::Produce(kMemBaseObject, kCreateObjectDefault));
    if (texture == nullptr)
        return;
    RegisterRuntimeObject(texture);
    texture->ResetToDefaults();
    texture->SetCreatedFromScript(true);
    if (mono != nullptr)
        BindScriptingWrapper(mono, texture);
    texture->AwakeAfterLoad(kAwakeDefault);
}

ManagedRenderTexture* RenderTexture_GetTemporary(int32_t width, int32_t height, int32_t depthBuffer, int32_t format,
                                                 int32_t readWrite, int32_t antiAliasing)
{
    return WrapperOf(RenderTextureTempPool::GetTempBuffer(width, height, DepthFormatForBits(depthBuffer), format,
                                                          RenderTextureTempPool::kFromScript, readWrite,
                                                          antiAliasing));
}

void RenderTexture_ReleaseTemporary(ManagedRenderTexture* texture)
{
    if (Object* native = NativeOrNull(texture))
        RenderTextureTempPool::ReleaseTempBuffer(static_cast<RenderTexture*>(native));
}

int32_t RenderTexture_Internal_GetWidth(ManagedRenderTexture* self)
{
    return NativeReceiver<RenderTexture>(self).GetWidth();
}
void RenderTexture_Internal_SetWidth(ManagedRenderTexture* self, int32_t width)
{
    NativeReceiver<RenderTexture>(self).SetWidth(width);
}
int32_t RenderTexture_Internal_GetHeight(ManagedRenderTexture* self)
{
    return NativeReceiver<RenderTexture>(self).GetHeight();
}
void RenderTexture_Internal_SetHeight(ManagedRenderTexture* self, int32_t height)
{
    NativeReceiver<RenderTexture>(self).SetHeight(height);
}
void RenderTexture_Internal_SetSRGBReadWrite(ManagedRenderTexture* self, bool sRGB)
{
    NativeReceiver<RenderTexture>(self).SetSRGBReadWrite(sRGB);
}
void RenderTexture_set_depth(ManagedRenderTexture* self, int32_t bits)
{
    NativeReceiver<RenderTexture>(self).SetDepthFormat(DepthFormatForBits(bits));
}
int32_t RenderTexture_get_format(ManagedRenderTexture* self)
{
    return NativeReceiver<RenderTexture>(self).GetColorFormat();
}
void RenderTexture_set_format(ManagedRenderTexture* self, int32_t format)
{
    NativeReceiver<RenderTexture>(self).SetColorFormat(format);
}
bool RenderTexture_Create(ManagedRenderTexture* self) { return NativeReceiver<RenderTexture>(self).Create(); }
bool RenderTexture_IsCreated(ManagedRenderTexture* self) { return NativeReceiver<RenderTexture>(self).IsCreated(); }
void RenderTexture_DiscardContents(ManagedRenderTexture* self)
{
    NativeReceiver<RenderTexture>(self).DiscardContents(true, true);
}
void RenderTexture_MarkRestoreExpected(ManagedRenderTexture* self)
{
    NativeReceiver<RenderTexture>(self).MarkRestoreExpected();
}

// A null or destroyed texture names no buffer; a live one is made first.
template <bool kColor> void RenderTexture_GetBuffer(ManagedRenderTexture* texture, RenderBuffer& buffer)
{
    buffer = RenderBuffer{};
    Object* native = NativeOrNull(texture);
    if (native == nullptr)
        return;
    RenderTexture& target = *static_cast<RenderTexture*>(native);
    target.Create();
    buffer.m_RenderTextureInstanceID = target.GetInstanceID();
    buffer.m_BufferPtr = kColor ? target.GetColorSurface() : target.GetDepthSurface();
}

ManagedRenderTexture* RenderTexture_get_active() { return WrapperOf(RenderTexture::GetActive()); }
void RenderTexture_set_active(ManagedRenderTexture* texture)
{
    RenderTexture::SetActive(static_cast<RenderTexture*>(NativeOrNull(texture)), 0, -1, 0);
}
} // namespace

void RegisterTextureBindings()
{
    RegisterInternalCall("NuvraEngine.Texture::Internal_GetWidth", &Texture_Internal_GetWidth);
    RegisterInternalCall("NuvraEngine.Texture::Internal_GetHeight", &Texture_Internal_GetHeight);
    RegisterInternalCall("NuvraEngine.Texture::INTERNAL_get_texelSize", &Texture_INTERNAL_get_texelSize);

    RegisterInternalCall("NuvraEngine.Texture2D::Internal_Create", &Texture2D_Internal_Create);
    RegisterInternalCall("NuvraEngine.Texture2D::INTERNAL_CALL_ReadPixels", &Texture2D_INTERNAL_CALL_ReadPixels);
    RegisterInternalCall("NuvraEngine.Texture2D::Apply", &Texture2D_Apply);
    RegisterInternalCall("NuvraEngine.Texture2D::get_format", &Texture2D_get_format);

    RegisterInternalCall("NuvraEngine.RenderTexture::Internal_CreateRenderTexture",
                         &RenderTexture_Internal_CreateRenderTexture);
    RegisterInternalCall("NuvraEngine.RenderTexture::GetTemporary", &RenderTexture_GetTemporary);
    RegisterInternalCall("NuvraEngine.RenderTexture::ReleaseTemporary", &RenderTexture_ReleaseTemporary);
    RegisterInternalCall("NuvraEngine.RenderTexture::Internal_GetWidth", &RenderTexture_Internal_GetWidth);
    RegisterInternalCall("NuvraEngine.RenderTexture::Internal_SetWidth", &RenderTexture_Internal_SetWidth);
    RegisterInternalCall("NuvraEngine.RenderTexture::Internal_GetHeight", &RenderTexture_Internal_GetHeight);
    RegisterInternalCall("NuvraEngine.RenderTexture::Internal_SetHeight", &RenderTexture_Internal_SetHeight);
    RegisterInternalCall("NuvraEngine.RenderTexture::Internal_SetSRGBReadWrite",
                         &RenderTexture_Internal_SetSRGBReadWrite);
    RegisterInternalCall("NuvraEngine.RenderTexture::set_depth", &RenderTexture_set_depth);
    RegisterInternalCall("NuvraEngine.RenderTexture::get_format", &RenderTexture_get_format);
    RegisterInternalCall("NuvraEngine.RenderTexture::set_format", &RenderTexture_set_format);
    RegisterInternalCall("NuvraEngine.RenderTexture::INTERNAL_CALL_Create", &RenderTexture_Create);
    RegisterInternalCall("NuvraEngine.RenderTexture::INTERNAL_CALL_IsCreated", &RenderTexture_IsCreated);
    RegisterInternalCall("NuvraEngine.RenderTexture::INTERNAL_CALL_DiscardContents", &RenderTexture_DiscardContents);
    RegisterInternalCall("NuvraEngine.RenderTexture::INTERNAL_CALL_MarkRestoreExpected",
                         &RenderTexture_MarkRestoreExpected);
    RegisterInternalCall("NuvraEngine.RenderTexture::GetColorBuffer", &RenderTexture_GetBuffer<true>);
    RegisterInternalCall("NuvraEngine.RenderTexture::GetDepthBuffer", &RenderTexture_GetBuffer<false>);
    RegisterInternalCall("NuvraEngine.RenderTexture::get_active", &RenderTexture_get_active);
    RegisterInternalCall("NuvraEngine.RenderTexture::set_active", &RenderTexture_set_active);
}
} // namespace Nuvra
