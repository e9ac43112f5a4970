/*
 * Keeps a cube texture's pixel data as six equal square faces, stored one after another, from
 * creation or loading through to the device. InitTexture and Transfer turn away other shapes, so
 * the upload and the mipmap rebuild can use one side length for both directions and step between
 * faces by the image size. The pixels, flags and settings are inherited, and most overrides here
 * wrap the Texture2D version with checks or corrections.
 */
#include "Runtime/Textures/Cubemap.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Textures/AsyncUploadManager.h"
#include "Runtime/Textures/RenderTexture.h"

namespace Nuvra
{
namespace
{
constexpr uint32_t kCubeUploadFull = 3;
constexpr uint32_t kCubeUploadUpdate = 1;
constexpr int32_t kWrapClamp = 1;
} // namespace

Cubemap::Cubemap(MemLabel label, ObjectCreationMode mode) : Texture2D(label, mode)
{
    m_SourceTextures.resize(kFaceCount);
}

Cubemap::~Cubemap() = default;

// The requested image count is ignored, hence the unnamed parameter, and the base always receives
// six. A refused size such as 64x32 returns false before the base class is called.
bool Cubemap::InitTexture(int32_t width, int32_t height, TextureFormat format, uint32_t flags, int32_t,
                          int32_t mipCount, void* nativeTexture)
{
    if (!IsPowerOfTwoSide(width) || !IsPowerOfTwoSide(height))
    {
        ErrorStringObject("Texture has non-power of two size", GetInstanceID());
        return false;
    }
    if (width != height)
    {
        ErrorStringObject("Cubemap faces must be square", GetInstanceID());
        return false;
    }
    return Texture2D::InitTexture(width, width, format, flags, kFaceCount, mipCount, nativeTexture);
}

void Cubemap::UploadTexture(bool fullUpload)
{
    const bool hasFaces =
        m_TexData != nullptr && m_TexData->HasPixels() && m_TexData->m_ImageCount == kFaceCount;
    if (GetGLWidth() != GetGLHeight() || !hasFaces)
    {
        ErrorString("GetGLWidth() != GetGLHeight() || GetImageCount() != 6");
        // Without six faces of pixels there is nothing the cube upload
        // could read safely.
        if (!hasFaces)
            return;
    }
    // Comes before the pointer is read, as making the pixels unique may replace m_TexData.
    MakePixelsUnique();
    SharedTextureData* pixels = m_TexData;
    // This reference covers the device's use of the pixels and is given back through the device
    // below.
    pixels->AddRef();
    // Until m_TextureUploaded is set the upload is full, even when the caller asked for an update.
    const uint32_t flags = (fullUpload || !m_TextureUploaded) ? kCubeUploadFull : kCubeUploadUpdate;
    GfxDevice& device = GetGfxDevice();
    // Every level goes up: a cube skips none for the master texture limit or
    // the device's maximum size.
    device.UploadTextureCube(m_TexID, pixels->GetData(), size_t(pixels->m_ImageSize) * kFaceCount,
                             size_t(pixels->m_ImageSize), GetGLWidth(), pixels->m_Format, pixels->m_MipCount, flags,
                             GetActiveTextureColorSpace());
    device.ReleaseSharedTextureData(pixels);
    TextureIdMapInsert(m_TexID, this);
    // Set before ApplySettings so that clamping is what gets applied, whatever wrap mode was
    // chosen earlier.
    m_TextureSettings.m_WrapMode = kWrapClamp;
    ApplySettings();
    m_TextureUploaded = true;
    device.SetTextureName(m_TexID, GetName());
    if (!m_IsReadable)
        ReleasePixels();
}

// Works on the CPU copy only, so the device gets the new levels with the next upload.
void Cubemap::RebuildMipMap()
{
    if (!HasMipMap())
        return;
    if (IsCompressedFormat(GetFormat()))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    if (m_TexData == nullptr || !m_TexData->HasPixels() || m_TexData->m_ImageCount != kFaceCount)
    {
        ErrorStringObject("Cubemap must have 6 faces", GetInstanceID());
        return;
    }
    MakePixelsUnique();
    // Each face carries its own mip chain and starts m_ImageSize bytes after the previous one, so
    // face 2 begins at 2 * m_ImageSize.
    for (int32_t face = 0; face < kFaceCount; ++face)
        CreateMipMap(m_TexData->GetData() + size_t(face) * m_TexData->m_ImageSize, m_TexData->m_Width,
                     m_TexData->m_Width, 1, m_TexData->m_Format);
}

void Cubemap::FillAsyncUploadRequest(AsyncUploadRequest& request)
{
    // The base fills the request first; the lines below then correct its size and flags, which the
    // reverse order would lose.
    Texture2D::FillAsyncUploadRequest(request);
    // Faces go up whole at the device size, clamped, never converted.
    request.m_Width = GetGLWidth();
    request.m_Height = GetGLHeight();
    m_TextureSettings.m_WrapMode = kWrapClamp;
    request.m_Settings &= ~(kAsyncSettingsConvertedImages | kAsyncSettingsSecondTexture);
}

template <class TransferFunction> void Cubemap::Transfer(TransferFunction& transfer)
{
    // Runs first because the check below inspects the pixel data it loads.
    Super::Transfer(transfer);
    if constexpr (TransferFunction::kIsReading)
    {
        // The cube upload reads six square faces: stored data of any other
        // shape is dropped here rather than read past at upload.
        if (m_TexData != nullptr && m_TexData->HasPixels() &&
            (m_TexData->m_ImageCount != kFaceCount || m_TexData->m_Width != m_TexData->m_Height))
        {
            ErrorStringObject(FormatString("Cubemap '%s' has invalid stored data (%dx%d, %d images); it keeps no "
                                           "pixels",
                                           GetName(), m_TexData->m_Width, m_TexData->m_Height,
                                           m_TexData->m_ImageCount)
                                  .c_str(),
                              GetInstanceID());
            ReleasePixels();
        }
    }
    transfer.Transfer(m_SourceTextures, "m_SourceTextures");
}

NUVRA_IMPLEMENT_OBJECT_CLASS(Cubemap)
} // namespace Nuvra
