/*
 * Keeps a volume texture's whole mip chain in one CPU buffer and copies it to the graphics device
 * on demand. Init and the reading side of Transfer check the sizes, set the fields and then call
 * InstallBuffer, which replaces the buffer and drops the device texture. SetPixels and
 * RebuildMipMap change only the CPU bytes, so Apply or Upload has to follow before the device sees
 * them. Because the buffer outlives an upload, the device texture can be deleted and built again
 * from it.
 */
#include "Runtime/Textures/Texture3D.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Textures/RenderTexture.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
namespace
{
constexpr uint32_t kMetaFlagHidden = 0x1;
constexpr uint32_t kMetaFlagNotEditable = 0x10;
constexpr size_t kBufferAlignment = 32;
constexpr uint8_t kUninitialisedByte = 0xCD;
constexpr uint64_t kMaxDataSize = uint64_t(1) << 31;
constexpr uint32_t kUploadFlagFull = 2;
constexpr uint32_t kAwakeModeInstantiatedOnly = 4;
constexpr TextureFormat kLastVolumeFormat = 9;

int32_t LevelSide(int32_t side, int32_t mip)
{
    // A stored mip count can be anything: past 30 halvings every side is 1.
    return mip >= 31 ? 1 : std::max(1, side >> mip);
}
} // namespace

// Sums the levels below mipCount, so the result for a count of n is also the byte offset of level
// n. For 16x16x16 at 4 bytes a texel and 5 levels: 16384 + 2048 + 256 + 32 + 4 = 18724, the last 4
// coming from the single-texel branch.
uint64_t CalculateVolumeDataSize(int32_t width, int32_t height, int32_t depth, TextureFormat format,
                                 int32_t mipCount)
{
    const uint64_t bpp = static_cast<uint64_t>(GetBytesPerPixel(format));
    uint64_t total = 0;
    for (int32_t mip = 0; mip < mipCount; ++mip)
    {
        const int32_t w = LevelSide(width, mip), h = LevelSide(height, mip), d = LevelSide(depth, mip);
        if (w == 1 && h == 1 && d == 1)
        {
            // The remaining levels are single texels: counted at once, so a
            // corrupt count costs no loop.
            total += bpp * uint64_t(mipCount - mip);
            break;
        }
        total += bpp * uint64_t(w) * uint64_t(h) * uint64_t(d);
    }
    return total;
}

Texture3D::Texture3D(MemLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
}

Texture3D::~Texture3D()
{
    FreeBuffer();
}

void Texture3D::FreeBuffer()
{
    if (m_Data != nullptr)
        NUVRA_FREE(kMemTexture, m_Data);
    // Clearing the pointer lets CleanupBeforeDestroy and the destructor both call this without
    // freeing twice.
    m_Data = nullptr;
}

void Texture3D::CleanupBeforeDestroy()
{
    UnloadFromGfxDevice(true);
    FreeBuffer();
    Super::CleanupBeforeDestroy();
}

void Texture3D::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_TextureSettings.Reset();
}

void Texture3D::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // After a read this is still a full upload, since Transfer has cleared m_TextureUploaded by
    // then.
    if ((static_cast<uint32_t>(mode) & ~kAwakeModeInstantiatedOnly) != 0 || m_Data != nullptr)
        Upload(false);
}

bool Texture3D::CanReload() const
{
    return m_Data != nullptr || IsReloadableFromFile();
}

// Leaves the CPU buffer alone, so UploadToGfxDevice can rebuild the texture from it. The flag is
// cleared even when there is no device, which makes the next Upload a full one.
void Texture3D::UnloadFromGfxDevice(bool)
{
    if (!m_TextureUploaded)
        return;
    if (HasGfxDevice())
        GetGfxDevice().DeleteTexture(m_TexID);
    m_TextureUploaded = false;
}

void Texture3D::UploadToGfxDevice()
{
    Upload(true);
}

size_t Texture3D::GetLevelOffset(int32_t mip) const
{
    return static_cast<size_t>(CalculateVolumeDataSize(m_Width, m_Height, m_Depth, m_Format, mip));
}

// Needs m_Format, m_Width and m_Height already set, as the spare pixel and the texel sizes are
// derived from them. The spare pixel is not counted in m_DataSize: 18724 bytes of 4-byte texels
// allocate 18728.
void Texture3D::InstallBuffer(uint32_t dataSize, bool initialize)
{
    const size_t bytes = size_t(dataSize) + size_t(GetBytesPerPixel(m_Format));
    uint8_t* buffer = static_cast<uint8_t*>(NUVRA_MALLOC_ALIGNED(kMemTexture, bytes, kBufferAlignment));
    if (initialize)
        std::memset(buffer, kUninitialisedByte, bytes);
    FreeBuffer();
    // The device texture was made from the old buffer and perhaps other sizes; dropping it forces
    // the next Upload to be full.
    UnloadFromGfxDevice(true);
    m_Data = buffer;
    m_DataSize = dataSize;
    // The lower bound of 1 keeps a zero side from dividing by zero.
    m_TexelSizeX = 1.0f / static_cast<float>(std::max(m_Width, 1));
    m_TexelSizeY = 1.0f / static_cast<float>(std::max(m_Height, 1));
}

bool Texture3D::Init(int32_t width, int32_t height, int32_t depth, TextureFormat format, bool mipmap)
{
    if (!IsPowerOfTwoSide(width) || !IsPowerOfTwoSide(height) || !IsPowerOfTwoSide(depth))
    {
        ErrorStringObject("Texture3D has non-power of two size", GetInstanceID());
        return false;
    }
    if (format > kLastVolumeFormat || !IsValidTextureFormat(format))
    {
        ErrorStringObject("Invalid texture format for Texture3D", GetInstanceID());
        return false;
    }
    if (width > kMaxSide || height > kMaxSide || depth > kMaxSide)
    {
        ErrorStringObject("Texture3D has out of range width / height / depth", GetInstanceID());
        return false;
    }
    const int32_t mipCount =
        mipmap ? static_cast<int32_t>(CalculateMipMapCount3D(width, height, depth)) : 1;
    const uint64_t dataSize = CalculateVolumeDataSize(width, height, depth, format, mipCount);
    // This limit also keeps the cast to 32 bits below exact. A 512x1024x1024 volume of 4-byte
    // texels without mips is exactly 2^31 bytes and is refused.
    if (dataSize >= kMaxDataSize)
    {
        ErrorStringObject("Texture3D is too large", GetInstanceID());
        return false;
    }
    // Fields change only after the checks have passed, so a refusal leaves the old sizes and the
    // old buffer matching.
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = format;
    m_MipCount = mipCount;
    InstallBuffer(static_cast<uint32_t>(dataSize), true);
    return true;
}

void Texture3D::Upload(bool full)
{
    if (!GetGraphicsCaps().has3DTextures || m_Data == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    // The first upload after creation or an unload is full, whatever the caller asked for.
    const uint32_t flags = (full || !m_TextureUploaded) ? kUploadFlagFull : 0;
    device.UploadTexture3D(m_TexID, m_Data, m_DataSize, m_Width, m_Height, m_Depth, m_Format, m_MipCount, flags);
    TextureIdMapInsert(m_TexID, this);
    ApplySettings();
    device.SetTextureName(m_TexID, GetName());
    m_TextureUploaded = true;
}

void Texture3D::Apply(bool updateMipmaps)
{
    // Mips are rebuilt before the upload so that it carries the new levels.
    if (updateMipmaps)
        RebuildMipMap();
    Upload(false);
}

void Texture3D::RebuildMipMap()
{
    if (m_MipCount == 1 || m_Data == nullptr)
        return;
    if (IsCompressedFormat(m_Format))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    CreateMipMap(m_Data, m_Width, m_Height, m_Depth, m_Format);
}

bool Texture3D::SetPixels(int32_t colorCount, const ColorRGBA* colors, int32_t mip)
{
    if (colorCount == 0 || colors == nullptr)
        return false;
    if (m_Data == nullptr)
    {
        ErrorStringObject("Texture has no data", GetInstanceID());
        return false;
    }
    if (mip < 0 || mip >= m_MipCount)
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return false;
    }
    // A level is written as one 2D image with its slices stacked.
    const int32_t w = LevelSide(m_Width, mip);
    const int32_t h = LevelSide(m_Height, mip) * LevelSide(m_Depth, mip);
    // The rectangle covers the whole stacked image. Level 1 of a 16x16x16 volume of 4-byte texels
    // is written as 8 wide and 8 * 8 = 64 high, starting at byte 16384.
    SetImagePixels(m_Data + GetLevelOffset(mip), w, h, m_Format, 0, 0, w, h, colorCount, colors);
    return true;
}

bool Texture3D::ExtractImage(ImageRef& target, int blitMode, bool, int32_t)
{
    if (m_Data == nullptr)
        return false;
    // Slice 0 of level 0 starts the buffer, so m_Data serves directly as a 2D image; the mip and
    // image arguments are ignored.
    const ImageRef slice(m_Width, m_Height, GetRowBytes(m_Width, m_Format), m_Format, m_Data);
    BlitImage(slice, target, blitMode);
    return true;
}

template <class TransferFunction> void Texture3D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    // Locals take the stored values, so the members keep describing the old buffer until the sizes
    // have been checked.
    int32_t width = m_Width, height = m_Height, depth = m_Depth, format = m_Format, mipCount = m_MipCount;
    uint32_t dataSize = m_DataSize;
    transfer.Transfer(width, "m_Width", kMetaFlagNotEditable);
    transfer.Transfer(height, "m_Height", kMetaFlagNotEditable);
    transfer.Transfer(depth, "m_Depth", kMetaFlagNotEditable);
    transfer.Transfer(format, "m_Format");
    bool oldMipMapFlag = false;
    bool hasOldMipMapFlag = false;
    if constexpr (TransferFunction::kIsGuidedReader)
    {
        // Version 1 stored a flag instead of a count. It becomes a count once the sizes are read:
        // 16x16x16 with the flag set gets 5 levels, without it 1.
        if (transfer.IsStoredVersionAtMost(1))
        {
            transfer.Transfer(oldMipMapFlag, "m_MipMap");
            transfer.Align();
            hasOldMipMapFlag = true;
        }
        else
            transfer.Transfer(mipCount, "m_MipCount", kMetaFlagNotEditable);
    }
    else
        transfer.Transfer(mipCount, "m_MipCount", kMetaFlagNotEditable);
    transfer.Transfer(dataSize, "m_DataSize", kMetaFlagNotEditable);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");

    uint32_t byteCount = m_DataSize;
    transfer.TransferTypeless(byteCount, "image data", kMetaFlagHidden);
    if constexpr (TransferFunction::kIsReading)
    {
        if (hasOldMipMapFlag)
            mipCount = oldMipMapFlag && width > 0 && height > 0 && depth > 0
                           ? static_cast<int32_t>(CalculateMipMapCount3D(width, height, depth))
                           : 1;
        // Every size the buffer, its uploads and pixel writes depend on comes
        // from the file: all must agree before anything is allocated.
        bool valid = width > 0 && width <= kMaxSide && height > 0 && height <= kMaxSide && depth > 0 &&
                     depth <= kMaxSide && format >= 1 && format <= kLastVolumeFormat &&
                     IsValidTextureFormat(format) && mipCount >= 1;
        if (valid)
        {
            // The size is recomputed from the dimensions and must equal both the m_DataSize field
            // and the length of the image data. The level count is bounded too: 16x16x16 accepts
            // at most 5.
            const uint64_t expected = CalculateVolumeDataSize(width, height, depth, format, mipCount);
            valid = mipCount <= static_cast<int32_t>(CalculateMipMapCount3D(width, height, depth)) &&
                    expected == dataSize && byteCount == dataSize && expected < kMaxDataSize;
        }
        UnloadFromGfxDevice(true);
        FreeBuffer();
        uint8_t* destination = nullptr;
        if (!valid)
        {
            ErrorStringObject(FormatString("Texture3D '%s' has invalid stored data (%dx%dx%d, format %d, %d mip "
                                           "levels, %u bytes of %u); it keeps no pixels",
                                           GetName(), width, height, depth, format, mipCount, byteCount, dataSize)
                                  .c_str(),
                              GetInstanceID());
            // With m_Data null, Upload, RebuildMipMap, SetPixels and ExtractImage return early;
            // the zeroed sizes make the getters agree that there are no pixels.
            m_Width = m_Height = m_Depth = 0;
            m_MipCount = 1;
            m_DataSize = 0;
        }
        else
        {
            m_Width = width;
            m_Height = height;
            m_Depth = depth;
            m_Format = format;
            m_MipCount = mipCount;
            // No fill is asked for, because the data transfer below writes into this buffer.
            InstallBuffer(dataSize, false);
            destination = m_Data;
        }
        transfer.TransferTypelessData(byteCount, destination, kMetaFlagHidden);
    }
    else
        transfer.TransferTypelessData(byteCount, m_Data, kMetaFlagHidden);
}

NUVRA_IMPLEMENT_OBJECT_CLASS(Texture3D)
} // namespace Nuvra
