// Native bodies of NuvraEngine.Texture, Texture2D, Texture3D and RenderTexture. Each
// instance call fetches the native texture first: a null or destroyed
// receiver raises NullReferenceException with an empty message before
// anything runs. The static render-texture calls take null as "none".

#include "Platform/Vorpex/ManagedArray.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/Bindings/GraphicsBindings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Scripting/Bindings/BindingReceivers.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTextureTempPool.h"
#include "Runtime/Textures/ImageFileLoading.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Texture3D.h"
#include "ScriptingAPI/Graphics/Texture.h"

#include <algorithm>
#include <limits>

namespace Nuvra
{
namespace
{
using ManagedTexture = NuvraEngine::Texture;
using ManagedTexture2D = NuvraEngine::Texture2D;
using ManagedTexture3D = NuvraEngine::Texture3D;
using ColorArray = System::ArrayOf<NuvraEngine::Color>;
using ManagedRenderTexture = NuvraEngine::RenderTexture;
using NuvraEngine::RenderBuffer;

// Stored by Internal_Create when the script does not ask for a linear texture; a linear one stores
// 0.
constexpr int32_t kSRGBColorSpace = 1;

// A depth request in bits as the engine's depth format: none, 16 bits, or
// the larger format.
int32_t DepthFormatForBits(int32_t bits)
{
    // Zero and negative requests both mean no depth. For example 0 gives 0, 16 gives 1, and 24 or
    // 32 gives 2.
    if (bits <= 0)
        return 0;
    return bits <= 16 ? 1 : 2;
}

// Turns a native result into what the script receives. Null stays null, so the script sees "none"
// rather than a wrapper around nothing; otherwise the texture's existing wrapper is reused or one
// is made.
ManagedRenderTexture* WrapperOf(RenderTexture* texture)
{
    return texture != nullptr ? static_cast<ManagedRenderTexture*>(GetOrCreateScriptingWrapper(texture)) : nullptr;
}

// Guard for the script calls that need the pixels in memory. Callers fetch the receiver first, so
// a destroyed texture raises its own exception, and they rely on the raise leaving the function:
// nothing after this call runs for an unreadable texture.
void RequireReadable(const Texture2D& texture)
{
    if (!texture.IsReadable())
        RaiseNuvraException("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You "
                            "can make the texture readable in the Texture Import Settings.",
                            texture.GetName());
}

// Texture

int32_t Texture_Internal_GetWidth(ManagedTexture* self) { return NativeReceiver<Texture>(self).GetDataWidth(); }
// Both size getters of the base class report the data size. RenderTexture registers its own
// getters further down, which read GetWidth and GetHeight instead.
int32_t Texture_Internal_GetHeight(ManagedTexture* self) { return NativeReceiver<Texture>(self).GetDataHeight(); }
// The vector comes back through the reference, in storage the caller owns, so nothing is allocated
// for it.
void Texture_INTERNAL_get_texelSize(ManagedTexture* self, NuvraEngine::Vector2& value)
{
    const Texture& texture = NativeReceiver<Texture>(self);
    value.x = texture.GetTexelSizeX();
    value.y = texture.GetTexelSizeY();
}

// The sampler settings change only when a value does; then they are applied.
template <int32_t TextureSettings::*kField> void Texture_SetSetting(ManagedTexture* self, int32_t value)
{
    // kField picks the member at compile time, so one body serves the filter mode, the aniso level
    // and the wrap mode. Another setting can use it only if its field is an int32_t of
    // TextureSettings.
    Texture& texture = NativeReceiver<Texture>(self);
    if (texture.GetSettings().*kField == value)
        return;
    texture.GetSettingsForWrite().*kField = value;
    // ApplySettings takes no value, so the new one has to be stored before this call.
    texture.ApplySettings();
}

// The receiver is resolved before the device is looked at, so a destroyed texture raises even when
// there is no device. A live texture without a device gives null.
void* Texture_GetNativeTexturePtr(ManagedTexture* self)
{
    const Texture& texture = NativeReceiver<Texture>(self);
    return HasGfxDevice() ? GetGfxDevice().GetNativeTexturePointer(texture.GetTextureID()) : nullptr;
}

// Script colours and engine colours share one layout: four floats.
static_assert(sizeof(NuvraEngine::Color) == sizeof(ColorRGBA));

// Views the script array's memory in place, without a copy, so the pointer is good only as long as
// the array is. The cast depends on the size check above: if either colour type grew, every
// element after the first would be misread.
const ColorRGBA* ColorsOf(ColorArray* colors)
{
    return colors != nullptr ? reinterpret_cast<const ColorRGBA*>(colors->GetData()) : nullptr;
}
// Counts colours, not bytes. A null array gives 0 here and a null pointer from ColorsOf, so the
// two always agree when passed together.
int32_t CountOf(ColorArray* colors)
{
    return colors != nullptr ? colors->GetLength() : 0;
}

// Texture2D

void Texture2D_Internal_Create(ManagedTexture2D* mono, int32_t width, int32_t height, int32_t format, bool mipmap,
                               bool linear, void* nativeTexture)
{
    Texture2D* texture = static_cast<Texture2D*>(Texture2D::Produce(kMemBaseObject, kCreateObjectDefault));
    if (texture == nullptr)
        RaiseNuvraException("Failed to create texture because of invalid parameters.");
    // The steps from here run in a fixed order: register, reset to defaults, initialise, set the
    // colour space, bind the script object, awake. Defaults come before InitTexture so that they
    // cannot overwrite what it sets up.
    RegisterRuntimeObject(texture);
    texture->ResetToDefaults();
    // The two flags are independent: a mipmapped texture around a native pointer carries both
    // kMipMaps and kNativeTexture.
    uint32_t flags = mipmap ? Texture2D::kMipMaps : 0u;
    if (nativeTexture != nullptr)
        flags |= Texture2D::kNativeTexture;
    // The script's format number is cast unchecked by this function; InitTexture judges size and
    // format together, and false means they were refused.
    if (!texture->InitTexture(width, height, static_cast<TextureFormat>(format), flags, 1, -1, nativeTexture))
    {
        // Destroyed before the raise, because the raise leaves the function and nothing else holds
        // the pointer. The script object is not bound yet, so it never refers to the destroyed
        // texture.
        DestroySingleObject(texture);
        RaiseNuvraException("Failed to create texture because of invalid parameters.");
    }
    texture->SetStoredColorSpace(linear ? 0 : kSRGBColorSpace);
    // Binding waits until initialisation has succeeded. Without a script object the texture is
    // still completed, just unbound.
    if (mono != nullptr)
        BindScriptingWrapper(mono, texture);
    // Awake comes last so that it finds the size, the colour space and the script binding already
    // in place.
    texture->AwakeAfterLoad(kAwakeDefault);
}

// The rectangle's four fields are cast to integers one by one, each cut toward zero. A left edge
// of 1.5 with a width of 2.5 becomes column 1 and 2 columns, so it reads columns 1 and 2 although
// the rectangle ends at 4.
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

// An unreadable texture raises here, before either the mip update or the switch to unreadable is
// attempted.
void Texture2D_Apply(ManagedTexture2D* self, bool updateMipmaps, bool makeNoLongerReadable)
{
    Texture2D& texture = NativeReceiver<Texture2D>(self);
    RequireReadable(texture);
    texture.Apply(updateMipmaps, makeNoLongerReadable);
}

// Needs no readable pixels. The number uses the same format values that Internal_Create and Resize
// accept, so a script can pass it back to them.
int32_t Texture2D_get_format(ManagedTexture2D* self)
{
    return static_cast<int32_t>(NativeReceiver<Texture2D>(self).GetFormat());
}

// Points the texture's existing ID at another native texture, so whoever holds the ID keeps using
// the same one. The size and format kept by the texture object are not touched here, and without a
// device the call does nothing.
void Texture2D_UpdateExternalTexture(ManagedTexture2D* self, void* nativeTexture)
{
    Texture2D& texture = NativeReceiver<Texture2D>(self);
    if (HasGfxDevice())
        GetGfxDevice().RegisterNativeTexture(texture.GetTextureID(), nativeTexture);
}

// A single colour is rebuilt component by component, whereas the array calls reinterpret the
// script's memory in place.
void Texture2D_INTERNAL_CALL_SetPixel(ManagedTexture2D* self, int32_t x, int32_t y, NuvraEngine::Color& color)
{
    Texture2D& texture = NativeReceiver<Texture2D>(self);
    RequireReadable(texture);
    texture.SetPixel(0, x, y, ColorRGBA(color.r, color.g, color.b, color.a));
}

// The colour count is the array's own length: a short array is refused by
// the texture ("Array size must be at least width*height"), never read past.
void Texture2D_SetPixels(ManagedTexture2D* self, int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight,
                         ColorArray* colors, int32_t miplevel)
{
    Texture2D& texture = NativeReceiver<Texture2D>(self);
    RequireReadable(texture);
    // A null array arrives as count 0 with a null pointer, so it meets the same length check as a
    // short one: a 4 x 4 block needs 16 colours.
    texture.SetPixels(x, y, blockWidth, blockHeight, CountOf(colors), ColorsOf(colors), miplevel, 0);
}

// A block that reaches past the mip level still gets its array of
// blockWidth x blockHeight colours (left clear), with the texture's own
// bounds message. A negative block, or one whose end or array size
// overflows, is refused before any array is made, so it never sizes an
// allocation.
ColorArray* Texture2D_GetPixels(ManagedTexture2D* self, int32_t x, int32_t y, int32_t blockWidth,
                                int32_t blockHeight, int32_t miplevel)
{
    Texture2D& texture = NativeReceiver<Texture2D>(self);
    RequireReadable(texture);
    // An empty block is answered first, with an empty array rather than null. Neither the mip
    // level nor the position is looked at, so a zero-width block at x = -5 returns quietly.
    if (blockWidth == 0 || blockHeight == 0)
        return Vorpex::NewArray<NuvraEngine::Color>(0);
    // The lower bound of 1 keeps level 0 acceptable even if the texture reports no levels at all;
    // with a count of 0, level 0 passes and level 1 is refused.
    if (miplevel < 0 || miplevel >= std::max(texture.GetMipmapCount(), 1))
    {
        ErrorStringObject("Invalid mip level", texture.GetInstanceID());
        // Bad arguments are logged against the texture and give the script null; only an
        // unreadable or missing texture raises.
        return nullptr;
    }
    // One factor is widened before the multiplication. In 32 bits a 65536 x 65536 block would wrap
    // to 0 and look tiny; here it is 4294967296 and fails the limit below.
    const int64_t count = int64_t(blockWidth) * blockHeight;
    // The limit keeps the array's byte size within an int32_t. At 16 bytes a colour it is
    // 2147483647 / 16 = 134217727 colours, so 11585 x 11585 (134212225) passes and 11586 x 11586
    // (134235396) does not.
    const int64_t maxCount = std::numeric_limits<int32_t>::max() / int64_t(sizeof(NuvraEngine::Color));
    // Each sign is tested on its own because two negative sizes have a positive product: -4 x -4
    // would count as 16. The ends are summed in 64 bits for the same reason as the count: x =
    // 2147483647 with width 1 ends at 2147483648 and is refused instead of wrapping negative.
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 ||
        int64_t(x) + blockWidth > std::numeric_limits<int32_t>::max() ||
        int64_t(y) + blockHeight > std::numeric_limits<int32_t>::max() || count > maxCount)
    {
        ErrorStringObject("Trying to read pixels out of bounds", texture.GetInstanceID());
        return nullptr;
    }
    // Past the level's edge the texture logs its rectangle message and
    // reads nothing: the fresh array stays clear.
    ColorArray* colors = Vorpex::NewArray<NuvraEngine::Color>(int32_t(count));
    // The texture writes straight into the new array. It was sized from the same blockWidth and
    // blockHeight passed here, so the two must be changed together.
    texture.GetPixels(x, y, blockWidth, blockHeight, miplevel, reinterpret_cast<ColorRGBA*>(colors->GetData()), 0);
    return colors;
}

bool Texture2D_LoadImage(ManagedTexture2D* self, System::ArrayOf<uint8_t>* data, bool markNonReadable)
{
    Texture2D& texture = NativeReceiver<Texture2D>(self);
    // A texture in a DXT format asks for compressed pixels again.
    const TextureFormat format = texture.GetFormat();
    // Worked out before the load, since loading can replace the format this is read from.
    const bool compress = format == kTexFormatDXT1 || format == kTexFormatDXT3 || format == kTexFormatDXT5;
    // Null data is passed on as a null pointer with size 0, leaving the loader to report the
    // result; this call does not raise for it.
    const uint8_t* bytes = data != nullptr ? data->GetData() : nullptr;
    const size_t size = data != nullptr ? static_cast<size_t>(data->GetLength()) : 0;
    return LoadImageIntoTextureAndApply(texture, bytes, size, compress, markNonReadable);
}

bool Texture2D_Resize(ManagedTexture2D* self, int32_t width, int32_t height, int32_t format, bool hasMipMap)
{
    return NativeReceiver<Texture2D>(self).Resize(width, height, static_cast<TextureFormat>(format), hasMipMap);
}

// Changes only the size: the current format and the choice of having mips are read from the
// texture and handed back to Resize.
bool Texture2D_Internal_ResizeWH(ManagedTexture2D* self, int32_t width, int32_t height)
{
    Texture2D& texture = NativeReceiver<Texture2D>(self);
    RequireReadable(texture);
    return texture.Resize(width, height, texture.GetFormat(), texture.HasMipMap());
}

// Texture3D

void Texture3D_Internal_Create(ManagedTexture3D* mono, int32_t width, int32_t height, int32_t depth, int32_t format,
                               bool mipmap)
{
    Texture3D* texture = static_cast<Texture3D*>(Texture3D::Produce(kMemBaseObject, kCreateObjectDefault));
    if (texture == nullptr)
        RaiseNuvraException("Failed to create texture because of invalid parameters.");
    // Follows the order of the 2D version: register, defaults, initialise, bind, awake. There is
    // no native pointer and no colour space to set.
    RegisterRuntimeObject(texture);
    texture->ResetToDefaults();
    // A refused texture goes at once, as a refused 2D one does: nothing is
    // left that no script can reach.
    if (!texture->Init(width, height, depth, static_cast<TextureFormat>(format), mipmap))
    {
        DestroySingleObject(texture);
        RaiseNuvraException("Failed to create texture because of invalid parameters.");
    }
    // Reached only after Init has accepted the parameters, so a script object is never tied to a
    // refused texture.
    if (mono != nullptr)
        BindScriptingWrapper(mono, texture);
    texture->AwakeAfterLoad(kAwakeDefault);
}

void Texture3D_SetPixels(ManagedTexture3D* self, ColorArray* colors, int32_t miplevel)
{
    // As with the 2D call, the count travels with the pointer, and a null array becomes 0 and
    // null.
    NativeReceiver<Texture3D>(self).SetPixels(CountOf(colors), ColorsOf(colors), miplevel);
}

void Texture3D_Apply(ManagedTexture3D* self, bool updateMipmaps)
{
    NativeReceiver<Texture3D>(self).Apply(updateMipmaps);
}

// RenderTexture

void RenderTexture_Internal_CreateRenderTexture(ManagedRenderTexture* mono)
{
    RenderTexture* texture = static_cast<RenderTexture*>(RenderTexture::Produce(kMemBaseObject, kCreateObjectDefault));
    // Unlike the other two creators, this one returns without raising and leaves the script object
    // unbound.
    if (texture == nullptr)
        return;
    RegisterRuntimeObject(texture);
    texture->ResetToDefaults();
    // Marked before awake. No size or format is taken here: the script supplies them through the
    // setters below, and the surfaces are made later by Create or by asking for a buffer.
    texture->SetCreatedFromScript(true);
    if (mono != nullptr)
        BindScriptingWrapper(mono, texture);
    texture->AwakeAfterLoad(kAwakeDefault);
}

ManagedRenderTexture* RenderTexture_GetTemporary(int32_t width, int32_t height, int32_t depthBuffer, int32_t format,
                                                 int32_t readWrite, int32_t antiAliasing)
{
    // Depth arrives in bits and is converted, so a request for 24 reaches the pool as 2, while the
    // colour format, read-write mode and sample count pass through unchanged. If the pool gives no
    // texture, WrapperOf hands the script null.
    return WrapperOf(RenderTextureTempPool::GetTempBuffer(width, height, DepthFormatForBits(depthBuffer), format,
                                                          RenderTextureTempPool::kFromScript, readWrite,
                                                          antiAliasing));
}

void RenderTexture_ReleaseTemporary(ManagedRenderTexture* texture)
{
    // Uses NativeOrNull rather than NativeReceiver, so releasing a null or already destroyed
    // texture does nothing instead of raising.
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
// Takes bits, as GetTemporary does, and shares its conversion, so the same request gives the same
// depth format on both routes.
void RenderTexture_set_depth(ManagedRenderTexture* self, int32_t bits)
{
    NativeReceiver<RenderTexture>(self).SetDepthFormat(DepthFormatForBits(bits));
}
// The colour format crosses as a plain number in both directions, without the kind of mapping that
// depth goes through.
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
    // Cleared before the early return, so a null or destroyed texture yields an empty buffer and
    // not whatever the caller's structure held.
    buffer = RenderBuffer{};
    Object* native = NativeOrNull(texture);
    if (native == nullptr)
        return;
    RenderTexture& target = *static_cast<RenderTexture*>(native);
    // Has to come before the surfaces are fetched below: a script may ask for a buffer without
    // ever having called Create itself.
    target.Create();
    buffer.m_RenderTextureInstanceID = target.GetInstanceID();
    // kColor is fixed at compile time: the true version hands out the colour surface, the false
    // version the depth surface. The instance ID beside it names the texture the surface belongs
    // to.
    buffer.m_BufferPtr = kColor ? target.GetColorSurface() : target.GetDepthSurface();
}

ManagedRenderTexture* RenderTexture_get_active() { return WrapperOf(RenderTexture::GetActive()); }
void RenderTexture_set_active(ManagedRenderTexture* texture)
{
    // Null is a valid argument and clears the active target, so the receiver check that raises is
    // deliberately not used. A destroyed texture has the same effect as null.
    RenderTexture::SetActive(static_cast<RenderTexture*>(NativeOrNull(texture)), 0, -1, 0);
}
} // namespace

// Ties each script method name to its native body. The names are plain strings, so a misspelt one
// is not caught by the C++ compiler, and each body's parameters must match the script declaration.
// A new binding needs both its body above and a line here.
void RegisterTextureBindings()
{
    RegisterInternalCall("NuvraEngine.Texture::Internal_GetWidth", &Texture_Internal_GetWidth);
    RegisterInternalCall("NuvraEngine.Texture::Internal_GetHeight", &Texture_Internal_GetHeight);
    RegisterInternalCall("NuvraEngine.Texture::INTERNAL_get_texelSize", &Texture_INTERNAL_get_texelSize);
    // These three setters are separate instantiations of one template, each bound to its own
    // settings field.
    RegisterInternalCall("NuvraEngine.Texture::set_filterMode", &Texture_SetSetting<&TextureSettings::m_FilterMode>);
    RegisterInternalCall("NuvraEngine.Texture::set_anisoLevel", &Texture_SetSetting<&TextureSettings::m_Aniso>);
    RegisterInternalCall("NuvraEngine.Texture::set_wrapMode", &Texture_SetSetting<&TextureSettings::m_WrapMode>);
    RegisterInternalCall("NuvraEngine.Texture::GetNativeTexturePtr", &Texture_GetNativeTexturePtr);

    RegisterInternalCall("NuvraEngine.Texture2D::Internal_Create", &Texture2D_Internal_Create);
    RegisterInternalCall("NuvraEngine.Texture2D::INTERNAL_CALL_ReadPixels", &Texture2D_INTERNAL_CALL_ReadPixels);
    RegisterInternalCall("NuvraEngine.Texture2D::Apply", &Texture2D_Apply);
    RegisterInternalCall("NuvraEngine.Texture2D::get_format", &Texture2D_get_format);
    RegisterInternalCall("NuvraEngine.Texture2D::UpdateExternalTexture", &Texture2D_UpdateExternalTexture);
    RegisterInternalCall("NuvraEngine.Texture2D::INTERNAL_CALL_SetPixel", &Texture2D_INTERNAL_CALL_SetPixel);
    RegisterInternalCall("NuvraEngine.Texture2D::SetPixels", &Texture2D_SetPixels);
    RegisterInternalCall("NuvraEngine.Texture2D::GetPixels", &Texture2D_GetPixels);
    RegisterInternalCall("NuvraEngine.Texture2D::LoadImage", &Texture2D_LoadImage);
    RegisterInternalCall("NuvraEngine.Texture2D::Resize", &Texture2D_Resize);
    RegisterInternalCall("NuvraEngine.Texture2D::Internal_ResizeWH", &Texture2D_Internal_ResizeWH);

    RegisterInternalCall("NuvraEngine.Texture3D::Internal_Create", &Texture3D_Internal_Create);
    RegisterInternalCall("NuvraEngine.Texture3D::SetPixels", &Texture3D_SetPixels);
    RegisterInternalCall("NuvraEngine.Texture3D::Apply", &Texture3D_Apply);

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
    // Here the registered names carry a prefix that the C++ functions lack, so search by the
    // string when tracing a call from the script side.
    RegisterInternalCall("NuvraEngine.RenderTexture::INTERNAL_CALL_Create", &RenderTexture_Create);
    RegisterInternalCall("NuvraEngine.RenderTexture::INTERNAL_CALL_IsCreated", &RenderTexture_IsCreated);
    RegisterInternalCall("NuvraEngine.RenderTexture::INTERNAL_CALL_DiscardContents", &RenderTexture_DiscardContents);
    RegisterInternalCall("NuvraEngine.RenderTexture::INTERNAL_CALL_MarkRestoreExpected",
                         &RenderTexture_MarkRestoreExpected);
    // Both buffer getters share one body; the template argument alone decides between colour and
    // depth.
    RegisterInternalCall("NuvraEngine.RenderTexture::GetColorBuffer", &RenderTexture_GetBuffer<true>);
    RegisterInternalCall("NuvraEngine.RenderTexture::GetDepthBuffer", &RenderTexture_GetBuffer<false>);
    RegisterInternalCall("NuvraEngine.RenderTexture::get_active", &RenderTexture_get_active);
    RegisterInternalCall("NuvraEngine.RenderTexture::set_active", &RenderTexture_set_active);
}
} // namespace Nuvra
