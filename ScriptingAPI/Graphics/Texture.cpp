#include "ScriptingAPI/Graphics/Texture.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ObjectAllocation.h"

#include <type_traits>

namespace NuvraEngine
{
namespace
{
using Nuvra::Vorpex::InstanceInternalCall;
using Nuvra::Vorpex::InternalCall;

constexpr int32_t kDefaultTextureFormat = 5;       // ARGB32
constexpr int32_t kDefaultRenderTextureFormat = 7; // the device's default
} // namespace

static_assert(std::is_standard_layout_v<RenderBuffer> && sizeof(RenderBuffer) == 16);

// Texture

int32_t Texture::get_width() { return Internal_GetWidth(this); }
int32_t Texture::get_height() { return Internal_GetHeight(this); }
Vector2 Texture::get_texelSize()
{
    Vector2 value{};
    INTERNAL_get_texelSize(value);
    return value;
}
int32_t Texture::Internal_GetWidth(Texture* texture)
{
    return InternalCall<"NuvraEngine.Texture::Internal_GetWidth", int32_t(Texture*)>::Invoke(texture);
}
int32_t Texture::Internal_GetHeight(Texture* texture)
{
    return InternalCall<"NuvraEngine.Texture::Internal_GetHeight", int32_t(Texture*)>::Invoke(texture);
}
void Texture::INTERNAL_get_texelSize(Vector2& value)
{
    InstanceInternalCall<"NuvraEngine.Texture::INTERNAL_get_texelSize", void(Texture*, Vector2&)>::Invoke(this, value);
}

// Texture2D

Texture2D* Texture2D::New(int32_t width, int32_t height) { return New(width, height, kDefaultTextureFormat, true); }
Texture2D* Texture2D::New(int32_t width, int32_t height, int32_t format, bool mipmap)
{
    return New(width, height, format, mipmap, false);
}
Texture2D* Texture2D::New(int32_t width, int32_t height, int32_t format, bool mipmap, bool linear)
{
    Texture2D* texture = Nuvra::Vorpex::New<Texture2D>();
    Internal_Create(texture, width, height, format, mipmap, linear, nullptr);
    return texture;
}
void Texture2D::ReadPixels(Rect source, int32_t destX, int32_t destY) { ReadPixels(source, destX, destY, true); }
void Texture2D::ReadPixels(Rect source, int32_t destX, int32_t destY, bool recalculateMipMaps)
{
    INTERNAL_CALL_ReadPixels(this, source, destX, destY, recalculateMipMaps);
}
void Texture2D::Apply() { Apply(true, false); }
void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    InstanceInternalCall<"NuvraEngine.Texture2D::Apply", void(Texture2D*, bool, bool)>::Invoke(this, updateMipmaps,
                                                                                              makeNoLongerReadable);
}
int32_t Texture2D::get_format()
{
    return InstanceInternalCall<"NuvraEngine.Texture2D::get_format", int32_t(Texture2D*)>::Invoke(this);
}
void Texture2D::Internal_Create(Texture2D* mono, int32_t width, int32_t height, int32_t format, bool mipmap,
                                bool linear, void* nativeTexture)
{
    InternalCall<"NuvraEngine.Texture2D::Internal_Create",
                 void(Texture2D*, int32_t, int32_t, int32_t, bool, bool, void*)>::Invoke(mono, width, height, format,
                                                                                        mipmap, linear, nativeTexture);
}
void Texture2D::INTERNAL_CALL_ReadPixels(Texture2D* self, Rect& source, int32_t destX, int32_t destY,
                                         bool recalculateMipMaps)
{
    InternalCall<"NuvraEngine.Texture2D::INTERNAL_CALL_ReadPixels",
                 void(Texture2D*, Rect&, int32_t, int32_t, bool)>::Invoke(self, source, destX, destY,
                                                                          recalculateMipMaps);
}

// RenderTexture

RenderTexture* RenderTexture::New(int32_t width, int32_t height, int32_t depth)
{
    return New(width, height, depth, kDefaultRenderTextureFormat);
}
RenderTexture* RenderTexture::New(int32_t width, int32_t height, int32_t depth, int32_t format)
{
    RenderTexture* texture = Nuvra::Vorpex::New<RenderTexture>();
    Internal_CreateRenderTexture(texture);
    Internal_SetWidth(texture, width);
    Internal_SetHeight(texture, height);
    texture->set_depth(depth);
    texture->set_format(format);
    // The engine keeps sRGB only in linear colour space, so asking is
    // the same as asking there.
    Internal_SetSRGBReadWrite(texture, true);
    return texture;
}

RenderTexture* RenderTexture::GetTemporary(int32_t width, int32_t height) { return GetTemporary(width, height, 0); }
RenderTexture* RenderTexture::GetTemporary(int32_t width, int32_t height, int32_t depthBuffer)
{
    return GetTemporary(width, height, depthBuffer, kDefaultRenderTextureFormat);
}
RenderTexture* RenderTexture::GetTemporary(int32_t width, int32_t height, int32_t depthBuffer, int32_t format)
{
    return GetTemporary(width, height, depthBuffer, format, 0);
}
RenderTexture* RenderTexture::GetTemporary(int32_t width, int32_t height, int32_t depthBuffer, int32_t format,
                                           int32_t readWrite)
{
    return GetTemporary(width, height, depthBuffer, format, readWrite, 1);
}
RenderTexture* RenderTexture::GetTemporary(int32_t width, int32_t height, int32_t depthBuffer, int32_t format,
                                           int32_t readWrite, int32_t antiAliasing)
{
    return InternalCall<"NuvraEngine.RenderTexture::GetTemporary",
                        RenderTexture*(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)>::Invoke(width, height,
                                                                                                 depthBuffer, format,
                                                                                                 readWrite,
                                                                                                 antiAliasing);
}
void RenderTexture::ReleaseTemporary(RenderTexture* texture)
{
    InternalCall<"NuvraEngine.RenderTexture::ReleaseTemporary", void(RenderTexture*)>::Invoke(texture);
}

int32_t RenderTexture::get_width() { return Internal_GetWidth(this); }
void RenderTexture::set_width(int32_t value) { Internal_SetWidth(this, value); }
int32_t RenderTexture::get_height() { return Internal_GetHeight(this); }
void RenderTexture::set_height(int32_t value) { Internal_SetHeight(this, value); }
void RenderTexture::set_depth(int32_t bits)
{
    InstanceInternalCall<"NuvraEngine.RenderTexture::set_depth", void(RenderTexture*, int32_t)>::Invoke(this, bits);
}
int32_t RenderTexture::get_format()
{
    return InstanceInternalCall<"NuvraEngine.RenderTexture::get_format", int32_t(RenderTexture*)>::Invoke(this);
}
void RenderTexture::set_format(int32_t format)
{
    InstanceInternalCall<"NuvraEngine.RenderTexture::set_format", void(RenderTexture*, int32_t)>::Invoke(this, format);
}
bool RenderTexture::Create()
{
    return InternalCall<"NuvraEngine.RenderTexture::INTERNAL_CALL_Create", bool(RenderTexture*)>::Invoke(this);
}
bool RenderTexture::IsCreated()
{
    return InternalCall<"NuvraEngine.RenderTexture::INTERNAL_CALL_IsCreated", bool(RenderTexture*)>::Invoke(this);
}
void RenderTexture::DiscardContents()
{
    InternalCall<"NuvraEngine.RenderTexture::INTERNAL_CALL_DiscardContents", void(RenderTexture*)>::Invoke(this);
}
void RenderTexture::MarkRestoreExpected()
{
    InternalCall<"NuvraEngine.RenderTexture::INTERNAL_CALL_MarkRestoreExpected", void(RenderTexture*)>::Invoke(this);
}
RenderBuffer RenderTexture::get_colorBuffer()
{
    RenderBuffer buffer{};
    GetColorBuffer(this, buffer);
    return buffer;
}
RenderBuffer RenderTexture::get_depthBuffer()
{
    RenderBuffer buffer{};
    GetDepthBuffer(this, buffer);
    return buffer;
}
RenderTexture* RenderTexture::get_active()
{
    return InternalCall<"NuvraEngine.RenderTexture::get_active", RenderTexture*()>::Invoke();
}
void RenderTexture::set_active(RenderTexture* texture)
{
    InternalCall<"NuvraEngine.RenderTexture::set_active", void(RenderTexture*)>::Invoke(texture);
}

void RenderTexture::Internal_CreateRenderTexture(RenderTexture* mono)
{
    InternalCall<"NuvraEngine.RenderTexture::Internal_CreateRenderTexture", void(RenderTexture*)>::Invoke(mono);
}
int32_t RenderTexture::Internal_GetWidth(RenderTexture* texture)
{
    return InternalCall<"NuvraEngine.RenderTexture::Internal_GetWidth", int32_t(RenderTexture*)>::Invoke(texture);
}
void RenderTexture::Internal_SetWidth(RenderTexture* texture, int32_t width)
{
    InternalCall<"NuvraEngine.RenderTexture::Internal_SetWidth", void(RenderTexture*, int32_t)>::Invoke(texture, width);
}
int32_t RenderTexture::Internal_GetHeight(RenderTexture* texture)
{
    return InternalCall<"NuvraEngine.RenderTexture::Internal_GetHeight", int32_t(RenderTexture*)>::Invoke(texture);
}
void RenderTexture::Internal_SetHeight(RenderTexture* texture, int32_t height)
{
    InternalCall<"NuvraEngine.RenderTexture::Internal_SetHeight", void(RenderTexture*, int32_t)>::Invoke(texture,
                                                                                                        height);
}
void RenderTexture::Internal_SetSRGBReadWrite(RenderTexture* texture, bool sRGB)
{
    InternalCall<"NuvraEngine.RenderTexture::Internal_SetSRGBReadWrite", void(RenderTexture*, bool)>::Invoke(texture,
                                                                                                            sRGB);
}
void RenderTexture::GetColorBuffer(RenderTexture* texture, RenderBuffer& buffer)
{
    InternalCall<"NuvraEngine.RenderTexture::GetColorBuffer", void(RenderTexture*, RenderBuffer&)>::Invoke(texture,
                                                                                                          buffer);
}
void RenderTexture::GetDepthBuffer(RenderTexture* texture, RenderBuffer& buffer)
{
    InternalCall<"NuvraEngine.RenderTexture::GetDepthBuffer", void(RenderTexture*, RenderBuffer&)>::Invoke(texture,
                                                                                                          buffer);
}

VORPEX_BEGIN_VALUE_TYPE(RenderBuffer, "NuvraEngine", "RenderBuffer", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_RenderTextureInstanceID, kFieldPrivate)
    VORPEX_FIELD(m_BufferPtr, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Texture, "NuvraEngine", "Texture", kEngineImageName, kTypeAttributePublic)
    VORPEX_METHOD(get_width)
    VORPEX_METHOD(get_height)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Texture2D, "NuvraEngine", "Texture2D", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(get_format)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(RenderTexture, "NuvraEngine", "RenderTexture", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(get_width)
    VORPEX_METHOD(get_height)
    VORPEX_METHOD(get_format)
    VORPEX_METHOD(IsCreated)
VORPEX_END_CLASS()

void RegisterTextureApiClasses()
{
    RenderBuffer::VorpexClass();
    Texture::VorpexClass();
    Texture2D::VorpexClass();
    RenderTexture::VorpexClass();
}
} // namespace NuvraEngine
