/*
 * Carries the script-side texture operations across to the native engine. Short overloads, Resize
 * aside, fill in defaults and call a longer one, and the longest makes the internal call. The New
 * functions first allocate the managed object, then hand it to the engine's create call together
 * with its settings. Structures cross by reference: a getter clears a local, lets the engine fill
 * it and returns it. Nothing is cached here, so sizes are asked of the engine at each use. To read
 * a render target back, make it active before calling ReadPixels.
 */
#include "ScriptingAPI/Graphics/Texture.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ObjectAllocation.h"

#include <type_traits>

namespace NuvraEngine
{
namespace
{
using Nuvra::Vorpex::InstanceInternalCall;
using Nuvra::Vorpex::InternalCall;

// The first serves the two-argument Texture2D::New, the second the RenderTexture New and
// GetTemporary forms that take no format. Both go to the engine as plain integers, so changing one
// changes what those short forms create.
constexpr int32_t kDefaultTextureFormat = 5;       // ARGB32
constexpr int32_t kDefaultRenderTextureFormat = 7; // the device's default

// One side of a mip level as the whole-level pixel forms size it: the shift
// count is taken modulo 32, and a side below 2 is 1.
int32_t MipSide(int32_t side, int32_t miplevel)
{
    // The cast to unsigned and the mask keep the count within 0 to 31, since shifting by a
    // negative or larger count is undefined in C++. A side of 128 gives 16 at level 3; level 33
    // masks to 1 and gives 64; level -1 masks to 31 and gives 0, which the next line turns into 1.
    const int32_t shifted = side >> (static_cast<uint32_t>(miplevel) & 31u);
    // The shorter side of an oblong texture runs out first. At level 6 a 128 x 32 texture has 128
    // >> 6 = 2 but 32 >> 6 = 0; the floor makes the level 2 x 1 instead of an empty block.
    return shifted < 2 ? 1 : shifted;
}
} // namespace

// The engine fills a RenderBuffer through a reference, so its layout must be the one expected on
// the other side. With 8-byte pointers the 4-byte id is followed by 4 bytes of padding and the
// pointer, 16 in all; a target with 4-byte pointers, or an added field, stops the build here.
static_assert(std::is_standard_layout_v<RenderBuffer> && sizeof(RenderBuffer) == 16);

// Texture

int32_t Texture::get_width() { return Internal_GetWidth(this); }
// RenderTexture declares its own size accessors, which go to different internal calls. The
// declared type of the pointer picks which pair runs, as neither is virtual.
int32_t Texture::get_height() { return Internal_GetHeight(this); }
void Texture::set_width(int32_t)
{
    // The value is left unnamed because it plays no part: the call raises whatever size is asked
    // for. RenderTexture has a set_width of its own that does reach the engine.
    Nuvra::Vorpex::RaiseException(System::Exception::VorpexClass(), "Only a render texture's width can be set");
}
void Texture::set_height(int32_t)
{
    Nuvra::Vorpex::RaiseException(System::Exception::VorpexClass(), "Only a render texture's height can be set");
}
void Texture::set_filterMode(int32_t mode)
{
    InstanceInternalCall<"NuvraEngine.Texture::set_filterMode", void(Texture*, int32_t)>::Invoke(this, mode);
}
void Texture::set_anisoLevel(int32_t level)
{
    InstanceInternalCall<"NuvraEngine.Texture::set_anisoLevel", void(Texture*, int32_t)>::Invoke(this, level);
}
void Texture::set_wrapMode(int32_t mode)
{
    InstanceInternalCall<"NuvraEngine.Texture::set_wrapMode", void(Texture*, int32_t)>::Invoke(this, mode);
}
void* Texture::GetNativeTexturePtr()
{
    return InstanceInternalCall<"NuvraEngine.Texture::GetNativeTexturePtr", void*(Texture*)>::Invoke(this);
}
Vector2 Texture::get_texelSize()
{
    // The result comes back through a reference rather than as a return value. Clearing the local
    // first means it holds zeros, not leftover stack contents, until the engine writes to it.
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
    // Passes false for linear, which is what makes the forms without that argument sRGB.
    return New(width, height, format, mipmap, false);
}
Texture2D* Texture2D::New(int32_t width, int32_t height, int32_t format, bool mipmap, bool linear)
{
    // A null native texture marks the ordinary case, in which the caller brings no texture of its
    // own; CreateExternalTexture enters the same final overload with a real pointer.
    return New(width, height, format, mipmap, linear, nullptr);
}
Texture2D* Texture2D::New(int32_t width, int32_t height, int32_t format, bool mipmap, bool linear,
                          void* nativeTexture)
{
    // The qualified name is needed: inside this class a bare New would find the overloads above
    // and below, not the allocator. Allocation comes first because Internal_Create takes the
    // managed object as its first argument.
    Texture2D* texture = Nuvra::Vorpex::New<Texture2D>();
    Internal_Create(texture, width, height, format, mipmap, linear, nativeTexture);
    return texture;
}
Texture2D* Texture2D::CreateExternalTexture(int32_t width, int32_t height, int32_t format, bool mipmap, bool linear,
                                            void* nativeTexture)
{
    return New(width, height, format, mipmap, linear, nativeTexture);
}
void Texture2D::UpdateExternalTexture(void* nativeTexture)
{
    // Only the pointer is handed over. Size, format and mipmap settings are not passed again, so
    // this call has no way to announce a change in them.
    InstanceInternalCall<"NuvraEngine.Texture2D::UpdateExternalTexture", void(Texture2D*, void*)>::Invoke(
        this, nativeTexture);
}
// The colour arrives by value and is passed on by reference. The engine therefore sees this
// function's own copy, and the caller may pass a temporary, which could not bind to the internal
// call's non-const reference.
void Texture2D::SetPixel(int32_t x, int32_t y, Color color) { INTERNAL_CALL_SetPixel(this, x, y, color); }
void Texture2D::SetPixels(System::ArrayOf<Color>* colors) { SetPixels(colors, 0); }
void Texture2D::SetPixels(System::ArrayOf<Color>* colors, int32_t miplevel)
{
    // Turns a whole-level write into a block write starting at 0, 0. For a 128 x 64 texture at
    // level 2 the block is 32 x 16, so the array stands for 512 colours. The level itself is
    // passed on unmasked; only the side calculation masks it.
    SetPixels(0, 0, MipSide(get_width(), miplevel), MipSide(get_height(), miplevel), colors, miplevel);
}
void Texture2D::SetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight,
                          System::ArrayOf<Color>* colors, int32_t miplevel)
{
    InstanceInternalCall<"NuvraEngine.Texture2D::SetPixels",
                         void(Texture2D*, int32_t, int32_t, int32_t, int32_t, System::ArrayOf<Color>*,
                              int32_t)>::Invoke(this, x, y, blockWidth, blockHeight, colors, miplevel);
}
System::ArrayOf<Color>* Texture2D::GetPixels() { return GetPixels(0); }
System::ArrayOf<Color>* Texture2D::GetPixels(int32_t miplevel)
{
    // Sizes the block exactly as the whole-level SetPixels does, so an array read from a level can
    // be written back to the same level. Keep the two in step if the size rule changes.
    return GetPixels(0, 0, MipSide(get_width(), miplevel), MipSide(get_height(), miplevel), miplevel);
}
System::ArrayOf<Color>* Texture2D::GetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight,
                                             int32_t miplevel)
{
    return InstanceInternalCall<"NuvraEngine.Texture2D::GetPixels",
                                System::ArrayOf<Color>*(Texture2D*, int32_t, int32_t, int32_t, int32_t,
                                                        int32_t)>::Invoke(this, x, y, blockWidth, blockHeight,
                                                                          miplevel);
}
// Passing false for markNonReadable asks for the pixels to stay readable after loading.
bool Texture2D::LoadImage(System::ArrayOf<uint8_t>* data) { return LoadImage(data, false); }
bool Texture2D::LoadImage(System::ArrayOf<uint8_t>* data, bool markNonReadable)
{
    return InstanceInternalCall<"NuvraEngine.Texture2D::LoadImage",
                                bool(Texture2D*, System::ArrayOf<uint8_t>*, bool)>::Invoke(this, data,
                                                                                         markNonReadable);
}
bool Texture2D::Resize(int32_t width, int32_t height, int32_t format, bool hasMipMap)
{
    return InstanceInternalCall<"NuvraEngine.Texture2D::Resize", bool(Texture2D*, int32_t, int32_t, int32_t,
                                                                     bool)>::Invoke(this, width, height, format,
                                                                                    hasMipMap);
}
// Does not forward to the four-argument form: the format and mipmap choice are unknown here, so it
// uses a separate internal call that takes only the size, rather than inventing defaults for them.
bool Texture2D::Resize(int32_t width, int32_t height) { return Internal_ResizeWH(width, height); }
bool Texture2D::Internal_ResizeWH(int32_t width, int32_t height)
{
    return InstanceInternalCall<"NuvraEngine.Texture2D::Internal_ResizeWH", bool(Texture2D*, int32_t,
                                                                                int32_t)>::Invoke(this, width,
                                                                                                  height);
}
void Texture2D::INTERNAL_CALL_SetPixel(Texture2D* self, int32_t x, int32_t y, Color& color)
{
    InternalCall<"NuvraEngine.Texture2D::INTERNAL_CALL_SetPixel", void(Texture2D*, int32_t, int32_t, Color&)>::Invoke(
        self, x, y, color);
}
void Texture2D::ReadPixels(Rect source, int32_t destX, int32_t destY) { ReadPixels(source, destX, destY, true); }
void Texture2D::ReadPixels(Rect source, int32_t destX, int32_t destY, bool recalculateMipMaps)
{
    // The rectangle is this function's own copy, so passing it by non-const reference cannot alter
    // the caller's. The source is whichever render target is active at this moment, which is why
    // set_active has to come first.
    INTERNAL_CALL_ReadPixels(this, source, destX, destY, recalculateMipMaps);
}
// Asks for the mipmaps to be rebuilt and for the texture to stay readable, so that scripts can go
// on editing it. Pass the flags explicitly to change either.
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

// Texture3D

Texture3D* Texture3D::New(int32_t width, int32_t height, int32_t depth, int32_t format, bool mipmap)
{
    // Follows the same two steps as Texture2D::New, but there is one form only: depth, format and
    // mipmap have no defaults.
    Texture3D* texture = Nuvra::Vorpex::New<Texture3D>();
    Internal_Create(texture, width, height, depth, format, mipmap);
    return texture;
}
void Texture3D::SetPixels(System::ArrayOf<Color>* colors) { SetPixels(colors, 0); }
void Texture3D::SetPixels(System::ArrayOf<Color>* colors, int32_t miplevel)
{
    // Unlike the Texture2D form, this computes no block. The array and level go over as given, and
    // the extent of the level is left to the engine.
    InstanceInternalCall<"NuvraEngine.Texture3D::SetPixels", void(Texture3D*, System::ArrayOf<Color>*,
                                                                 int32_t)>::Invoke(this, colors, miplevel);
}
void Texture3D::Apply() { Apply(true); }
void Texture3D::Apply(bool updateMipmaps)
{
    InstanceInternalCall<"NuvraEngine.Texture3D::Apply", void(Texture3D*, bool)>::Invoke(this, updateMipmaps);
}
void Texture3D::Internal_Create(Texture3D* mono, int32_t width, int32_t height, int32_t depth, int32_t format,
                                bool mipmap)
{
    InternalCall<"NuvraEngine.Texture3D::Internal_Create",
                 void(Texture3D*, int32_t, int32_t, int32_t, int32_t, bool)>::Invoke(mono, width, height, depth,
                                                                                    format, mipmap);
}

// RenderTexture

RenderTexture* RenderTexture::New(int32_t width, int32_t height, int32_t depth)
{
    return New(width, height, depth, kDefaultRenderTextureFormat);
}
RenderTexture* RenderTexture::New(int32_t width, int32_t height, int32_t depth, int32_t format)
{
    RenderTexture* texture = Nuvra::Vorpex::New<RenderTexture>();
    // This has to precede the setters below, which act on the render texture it creates. New(128,
    // 128, 24) thus creates it, sets 128 x 128, then a depth of 24 bits and format 7. Create is
    // not called here; a caller who needs the surfaces at once calls it separately.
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
    // The chain adds one default at a time: depth 0, format 7, readWrite 0, antiAliasing 1.
    // GetTemporary(256, 256) therefore reaches the engine as 256, 256, 0, 7, 0, 1.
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
    // No managed object is allocated here, in contrast to New: the engine supplies the one
    // returned. Give it back through ReleaseTemporary once it is no longer needed.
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
    // The internal name carries an INTERNAL_CALL_ prefix that the method lacks, as do the three
    // below. The name is part of the binding, so renaming the method must leave this string alone.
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
    // A cleared buffer has id 0 and a null pointer, which is the value for no surface. If the
    // engine writes nothing, the caller gets that and not stray bits.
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
    // The active target belongs to the engine and not to an object, so the signature has no
    // receiver.
    return InternalCall<"NuvraEngine.RenderTexture::get_active", RenderTexture*()>::Invoke();
}
void RenderTexture::set_active(RenderTexture* texture)
{
    // Null is a legitimate argument: it ends drawing to a render texture.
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

// These tables describe the types to the scripting runtime. They name only some of the methods;
// the C++ wrappers above do not go through them, as Texture3D shows with an empty table. For
// RenderBuffer both fields are listed, in the order they are declared.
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

VORPEX_BEGIN_CLASS(Texture3D, "NuvraEngine", "Texture3D", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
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
    // The returned classes are dropped, as the calls are made for their effect. Texture comes
    // before the three classes that derive from it; place a new texture class after its base.
    RenderBuffer::VorpexClass();
    Texture::VorpexClass();
    Texture2D::VorpexClass();
    Texture3D::VorpexClass();
    RenderTexture::VorpexClass();
}
} // namespace NuvraEngine
