/*
 * Puts one procedural output on the graphics device and tracks what is there through m_Output's
 * upload state and flags. Waking a texture uploads its baked bytes, or a placeholder when there
 * are none, and IntegrateOutput later puts generated images in their place. The recorded size, mip
 * count and format decide whether a generated image can overwrite the existing device texture or
 * needs a new one. A clone starts with its own device texture and takes the source's slots in its
 * material when its first generated image is integrated. CPU pixel reads work from the baked byte
 * buffer, which a baked upload empties and a readable material's generation refills.
 */
#include "Runtime/Textures/Procedural/ProceduralTexture.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Serialize/StructTransferInstantiation.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Textures/BlitPixels.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/Procedural/ProceduralMaterial.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureDecompression.h"

#include <cstring>

namespace Nuvra
{
namespace
{
// Both are bits of m_Output.m_Flags. The first tells ReleaseDeviceTexture that there is something
// to delete; the second, set by CloneFrom, makes the next IntegrateOutput swap the clone into its
// material once.
constexpr int32_t kDeviceTextureExists = 0x2;
constexpr int32_t kRefreshMaterialProperties = 0x4;
// Replace is used only when the new image matches the recorded size, mip count and format. Full
// follows a ReleaseDeviceTexture call, when no device texture is left to overwrite.
constexpr uint32_t kUploadFlagsReplace = 0;
constexpr uint32_t kUploadFlagsPlaceholder = 1;
constexpr uint32_t kUploadFlagsFull = 2;
constexpr uint32_t kAwakeModeSkipsMaterial = 2;
} // namespace

int32_t ProceduralOutputFormatToTextureFormat(int32_t format)
{
    // Stored values 1 and 3 share the default, so both are generated as RGBA32; Transfer resets
    // values outside 0 to 3 to 0.
    switch (format)
    {
    case 0:
        return kTexFormatPVRTC_RGBA4;
    case 2:
        return kTexFormatPVRTC_RGB4;
    default:
        return kTexFormatRGBA32;
    }
}

int32_t SubstanceKitFormatToTextureFormat(int32_t kitFormat)
{
    switch (kitFormat)
    {
    case 0:
        return kTexFormatRGBA32;
    case 1:
        return kTexFormatDXT1;
    case 7:
        return kTexFormatPVRTC_RGBA4;
    case 11:
        return kTexFormatETC_RGB4;
    case 17:
        return kTexFormatDXT5;
    default:
        // A negative result cannot clash with a format this table returns, so IntegrateOutput
        // tests for it before using the format.
        return -1;
    }
}

template <class TransferFunction> void ProceduralTextureParameters::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Width, "width");
    transfer.Transfer(m_Height, "height");
    transfer.Transfer(m_MipLevels, "mipLevels");
    transfer.Transfer(m_TextureFormat, "textureFormat");
}
NUVRA_INSTANTIATE_STRUCT_TRANSFER(ProceduralTextureParameters)

ProceduralTexture::ProceduralTexture(MemLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
    // Zero means no image has been described yet. IntegrateOutput turns a zero count into a real
    // one before comparing, so the first generated image takes the full upload path.
    m_MipCount = 0;
}

ProceduralTexture::~ProceduralTexture() = default;

// The destructor releases nothing itself, so the device texture has to be deleted here.
void ProceduralTexture::CleanupBeforeDestroy()
{
    ReleaseDeviceTexture();
    Super::CleanupBeforeDestroy();
}

// Baked bytes win over the placeholder, and both are uploaded only when they would improve on what
// is shown: waking again never replaces a generated image, and the placeholder goes up only when
// nothing is on the device.
void ProceduralTexture::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    m_Output.m_Texture = GetInstanceID();
    if ((static_cast<uint32_t>(mode) & kAwakeModeSkipsMaterial) == 0)
        (void)static_cast<ProceduralMaterial*>(m_SubstanceMaterial);
    if (m_BakedParameters.m_Width != 0 && !m_BakedData.empty())
    {
        if (m_Output.m_UploadState == kProceduralUploadNothing || m_Output.m_UploadState == kProceduralUploadPlaceholder)
            UploadBakedData();
    }
    else if (m_Output.m_UploadState == kProceduralUploadNothing)
        UploadPlaceholder();
    SetupFormat();
}

// Derives the generation settings in m_Output from the serialized fields, so it must run again
// after those change. Usage mode 3 is rewritten to 4 in the texture itself as well as in the
// output; a stored format of 2, for instance, gives a PVRTC_RGB4 target.
void ProceduralTexture::SetupFormat()
{
    m_Output.m_TargetFormat = ProceduralOutputFormatToTextureFormat(m_Output.m_Format);
    if (m_UsageMode == 3)
        m_UsageMode = 4;
    m_Output.m_Usage = m_UsageMode;
}

// Can be called repeatedly, since the flag guards the delete. The state returns to nothing even
// without a device, but the recorded size, mip count and format are left as they were;
// ResetDataDescription clears those.
void ProceduralTexture::ReleaseDeviceTexture()
{
    if ((m_Output.m_Flags & kDeviceTextureExists) != 0 && HasGfxDevice())
        GetGfxDevice().DeleteTexture(m_TexID);
    m_Output.m_Flags &= ~kDeviceTextureExists;
    m_Output.m_UploadState = kProceduralUploadNothing;
}

// With the sizes at zero, an image of nonzero size cannot match the record, so the next
// IntegrateOutput releases and uploads in full instead of replacing contents.
void ProceduralTexture::ResetDataDescription()
{
    m_DataWidth = m_DataHeight = 0;
    m_MipCount = 0;
    m_DataFormat = 62;
}

void ProceduralTexture::UnloadFromGfxDevice(bool)
{
    ReleaseDeviceTexture();
}

void ProceduralTexture::UploadToGfxDevice()
{
    // Baked bytes are dropped after their upload; without them the device
    // keeps nothing until the next generation.
    if (m_BakedParameters.m_Width != 0 && !m_BakedData.empty())
        UploadBakedData();
}

// Call after the upload, as it registers m_TexID and applies the sampler settings to it. The
// exists flag set here is what later allows ReleaseDeviceTexture to delete the texture.
void ProceduralTexture::EnterDeviceTexture(bool hasMipMap)
{
    TextureIdMapInsert(m_TexID, this);
    m_Output.m_Flags |= kDeviceTextureExists;
    m_TextureSettings.Apply(m_TexID, kTexDim2D, hasMipMap, GetActiveTextureColorSpace(), GetShadowSamplingMode(),
                            false);
}

// Without a device the state stays at nothing, so a later awake tries again. The recorded data
// size is not touched: on a new texture it stays 0, so the placeholder does not count as data and
// the first generated image cannot be mistaken for a match.
void ProceduralTexture::UploadPlaceholder()
{
    ReleaseDeviceTexture();
    if (!HasGfxDevice())
        return;
    // Opaque blue in ARGB order.
    static const uint8_t kPlaceholder[4] = {0xFF, 0x00, 0x00, 0xFF};
    GetGfxDevice().UploadTexture2D(m_TexID, kTexDim2D, kPlaceholder, sizeof(kPlaceholder), 1, 1, kTexFormatARGB32, 1,
                                   kUploadFlagsPlaceholder, 0);
    TextureIdMapInsert(m_TexID, this);
    m_Output.m_Flags |= kDeviceTextureExists;
    m_Output.m_UploadState = kProceduralUploadPlaceholder;
    m_TextureSettings.Apply(m_TexID, kTexDim2D, false, 0, GetShadowSamplingMode(), false);
}

void ProceduralTexture::UploadBakedData()
{
    // Released before the checks, so a rejected upload leaves the texture with nothing on the
    // device.
    ReleaseDeviceTexture();
    if (!HasGfxDevice())
        return;
    const ProceduralTextureParameters& baked = m_BakedParameters;
    // A stored level count of 0 or less is treated as a single level. For 4x4 RGBA32 with 3
    // levels, the check below needs 64 + 16 + 4 = 84 bytes.
    const int32_t mips = std::max(1, baked.m_MipLevels);
    // Stored sizes are outside data: the bytes must cover the chain they claim.
    if (baked.m_Width <= 0 || baked.m_Height <= 0 || !IsValidTextureFormat(baked.m_TextureFormat) ||
        CalculateMipMapOffset(baked.m_Width, baked.m_Height, baked.m_TextureFormat, mips) > m_BakedData.size())
    {
        ErrorStringObject(FormatString("ProceduralTexture '%s' has baked data that does not match its parameters",
                                       GetName())
                              .c_str(),
                          GetInstanceID());
        return;
    }
    // The size check above has ruled out zero, so these divisions need no guard.
    m_TexelSizeX = 1.0f / static_cast<float>(baked.m_Width);
    m_TexelSizeY = 1.0f / static_cast<float>(baked.m_Height);
    UploadMipChain(m_TexID, m_BakedData.data(), m_BakedData.size(), baked.m_Width, baked.m_Height, mips,
                   baked.m_TextureFormat, kUploadFlagsFull, m_UsageMode, GetActiveTextureColorSpace(),
                   GetMasterTextureLimit());
    EnterDeviceTexture(mips != 1);
    m_Output.m_UploadState = kProceduralUploadBaked;
    // Recording the description lets a generated image of the same size, mip count and format
    // overwrite this texture in place.
    m_DataWidth = baked.m_Width;
    m_DataHeight = baked.m_Height;
    m_MipCount = mips;
    m_DataFormat = baked.m_TextureFormat;
    // Emptying the bytes also stops UploadToGfxDevice and AwakeAfterLoad from uploading them
    // again; the parameters stay. Until the buffer is refilled, ExtractImage fails.
    m_BakedData.clear();
}

void ProceduralTexture::IntegrateOutput(SubstanceOutputImage& image)
{
    // A count of 0 asks for the count derived from the size, such as 9 for 256x256. It is written
    // back into the caller's image.
    if (image.m_MipCount == 0)
        image.m_MipCount = static_cast<uint8_t>(CalculateMipMapCount3D(image.m_Width, image.m_Height, 1));
    int32_t format = SubstanceKitFormatToTextureFormat(image.m_Format);
    if (format < 0)
    {
        ErrorString(FormatString("Substance output format %d is not supposed to be generated by the Substance engine",
                                 image.m_Format)
                        .c_str());
        format = kTexFormatRGBA32;
    }
    const int32_t width = image.m_Width, height = image.m_Height, mips = image.m_MipCount;
    uint32_t flags = kUploadFlagsReplace;
    // A difference in any of the four means the existing device storage does not fit, so it is
    // deleted and a full upload follows.
    if (m_DataWidth != width || m_DataHeight != height || m_MipCount != mips || m_DataFormat != format)
    {
        ReleaseDeviceTexture();
        flags = kUploadFlagsFull;
    }
    const size_t bytes = CalculateMipMapOffset(width, height, format, mips);
    m_TexelSizeX = 1.0f / static_cast<float>(std::max(width, 1));
    m_TexelSizeY = 1.0f / static_cast<float>(std::max(height, 1));
    if (HasGfxDevice() && image.m_Pixels != nullptr)
    {
        if (IsCompressedFormatUnsupported(format))
        {
            // A device without the format samples the decoded chain instead.
            PrintDecompressionWarning(format);
            std::vector<uint8_t> rgba(CalculateMipMapOffset(width, height, kTexFormatRGBA32, mips));
            const uint8_t* source = image.m_Pixels;
            uint8_t* destination = rgba.data();
            bool decoded = true;
            // Walks both chains in step, each with its own level size. For an 8x4 DXT1 image the
            // source advances by 16 and then 8 bytes, the destination by 128 and then 32. Sides
            // stop at 1, and the first level that fails to decode ends the loop and prevents the
            // upload.
            for (int32_t mip = 0, w = width, h = height; mip < mips && decoded; ++mip)
            {
                const size_t sourceBytes = CalculateImageSize(w, h, format);
                decoded = DecompressImage(format, w, h, source, sourceBytes, w, h, destination);
                source += sourceBytes;
                destination += size_t(w) * size_t(h) * 4;
                w = std::max(1, w >> 1);
                h = std::max(1, h >> 1);
            }
            if (decoded)
                UploadMipChain(m_TexID, rgba.data(), rgba.size(), width, height, mips, kTexFormatRGBA32, flags,
                               m_UsageMode, GetActiveTextureColorSpace(), GetMasterTextureLimit());
        }
        else
            UploadMipChain(m_TexID, image.m_Pixels, bytes, width, height, mips, format, flags, m_UsageMode,
                           GetActiveTextureColorSpace(), GetMasterTextureLimit());
    }
    TextureIdMapInsert(m_TexID, this);
    m_Output.m_Flags |= kDeviceTextureExists;
    // The format recorded is the image's own, even when decoded RGBA32 was uploaded, so the next
    // image in that format still compares equal and can replace this one.
    m_DataWidth = width;
    m_DataHeight = height;
    m_MipCount = mips;
    m_DataFormat = format;
    if (m_OwningMaterial != nullptr && format == kTexFormatRGBA32 &&
        (m_OwningMaterial->GetFlags() & kProceduralReadable) != 0 && image.m_Pixels != nullptr)
    {
        // Keeps a CPU copy of the top level for ExtractImage, because the image's pixels belong to
        // the caller.
        m_BakedData.assign(image.m_Pixels, image.m_Pixels + size_t(width) * size_t(height) * 4);
        m_BakedParameters = {width, height, mips, format};
    }
    if ((m_Output.m_Flags & kRefreshMaterialProperties) != 0)
        RefreshMaterialProperties();
    m_TextureSettings.Apply(m_TexID, kTexDim2D, mips != 1, GetActiveTextureColorSpace(), GetShadowSamplingMode(),
                            false);
    m_Output.m_UploadState = kProceduralUploadGenerated;
}

// Points every material slot that still shows the clone's source at this texture, recognising the
// source by its texture ID. The flag is cleared even without a material, so the search happens
// once per clone.
void ProceduralTexture::RefreshMaterialProperties()
{
    if (m_OwningMaterial != nullptr)
    {
        // Slots are collected first so that SetTexture, which may change the saved properties,
        // does not run while their map is being iterated.
        std::vector<int32_t> replaced;
        for (const auto& [id, env] : m_OwningMaterial->GetSavedProperties().m_TexEnvs)
        {
            const Texture* current = env.m_Texture;
            if (current != nullptr && current->GetTextureID() == m_ReplacedTextureID)
                replaced.push_back(id);
        }
        for (int32_t id : replaced)
            m_OwningMaterial->SetTexture(id, this);
    }
    m_Output.m_Flags &= ~kRefreshMaterialProperties;
}

// Stores only; nothing reaches the device until one of the upload methods runs, and that is when
// the bytes are checked against the parameters.
void ProceduralTexture::SetBakedData(std::vector<uint8_t> data, const ProceduralTextureParameters& parameters)
{
    m_BakedData = std::move(data);
    m_BakedParameters = parameters;
}

// Copies the output settings and names, not the pixels: the clone shows its own placeholder until
// a generated image arrives. The order matters, since waking creates the device texture whose
// state has to survive the copy of m_Output.
ProceduralTexture* ProceduralTexture::CloneFrom(ProceduralTexture& source, ProceduralMaterial* material)
{
    auto* texture = static_cast<ProceduralTexture*>(Produce(kMemBaseObject, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    RegisterRuntimeObject(texture);
    texture->ResetToDefaults();
    texture->AwakeAfterLoad(kAwakeDefault);
    texture->m_SubstanceMaterial = material;
    texture->m_OwningMaterial = material;
    // The assignment below would overwrite these with the source's values, and the clone would
    // then misreport its own device texture.
    const int32_t uploadState = texture->m_Output.m_UploadState;
    const int32_t deviceFlags = texture->m_Output.m_Flags & kDeviceTextureExists;
    texture->m_Output = source.m_Output;
    texture->m_Output.m_HasData = source.GetDataWidth() != 0;
    texture->m_Output.m_Usage = source.GetUsageMode();
    texture->m_Output.m_Texture = texture->GetInstanceID();
    texture->m_Output.m_UploadState = uploadState;
    // Takes the source's flags without its device bit and 0x8, then adds the clone's own device
    // bit and the refresh request. Source flags of 0xA with a clone that has its placeholder give
    // 0x2 | 0x4 = 0x6.
    texture->m_Output.m_Flags = (source.m_Output.m_Flags & ~(kDeviceTextureExists | 0x8)) | deviceFlags |
                                kRefreshMaterialProperties;
    texture->m_ReplacedTextureID = source.GetTextureID();
    texture->SetName(source.GetName());
    texture->SetUsageMode(source.GetUsageMode());
    texture->SetColorSpaceNoApply(source.GetStoredColorSpace());
    return texture;
}

// Reads the top level from the baked buffer, never from the device, and ignores the mip and image
// arguments. It needs output format 1, a readable material and enough RGBA32 or ARGB32 bytes; the
// first two failures add a specific warning before the common error and false.
bool ProceduralTexture::ExtractImage(ImageRef& target, int blitMode, bool, int32_t)
{
    const char* materialName = m_OwningMaterial != nullptr ? m_OwningMaterial->GetName() : "";
    if (m_Output.m_Format != 1)
    {
        WarningString(FormatString("Substance %s should be set to RAW in order to use GetPixels32 on its texture "
                                   "outputs.",
                                   materialName)
                          .c_str());
    }
    else if (m_OwningMaterial == nullptr || (m_OwningMaterial->GetFlags() & kProceduralReadable) == 0)
    {
        WarningString(FormatString("The isReadable property of Substance %s should be set to true in order to use "
                                   "GetPixels32 on its texture outputs.",
                                   materialName)
                          .c_str());
    }
    else if (!m_BakedData.empty() &&
             (m_BakedParameters.m_TextureFormat == kTexFormatRGBA32 ||
              m_BakedParameters.m_TextureFormat == kTexFormatARGB32) &&
             m_BakedData.size() >= size_t(m_BakedParameters.m_Width) * size_t(m_BakedParameters.m_Height) * 4)
    {
        const ImageRef baked(m_BakedParameters.m_Width, m_BakedParameters.m_Height, m_BakedParameters.m_Width * 4,
                             m_BakedParameters.m_TextureFormat, m_BakedData.data());
        BlitImage(baked, target, blitMode);
        return true;
    }
    ErrorStringObject("Texture data not accessible.", GetInstanceID());
    return false;
}

// The order, names and Align calls define the stored layout, so a moved or renamed field changes
// how existing data is read. The usage mode is stored as "m_LightmapFormat".
template <class TransferFunction> void ProceduralTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SubstanceMaterial, "m_SubstanceMaterial");
    transfer.Transfer(m_Output.m_Uid, "m_SubstanceTextureUID");
    transfer.Transfer(m_Output.m_Type, "Type");
    transfer.Transfer(m_Output.m_AlphaSource, "AlphaSource");
    transfer.Transfer(m_Output.m_AlphaSourceUid, "m_AlphaSourceUID");
    transfer.Transfer(m_Output.m_AlphaSourceIsGrayscale, "AlphaSourceIsGrayscale");
    transfer.Transfer(m_Output.m_AlphaSourceIsInverted, "m_AlphaSourceIsInverted");
    transfer.Align();
    transfer.Transfer(m_Output.m_Mipmaps, "m_Mipmaps");
    transfer.Transfer(m_Output.m_Format, "Format");
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_BakedData, "m_BakedData");
    transfer.Align();
    transfer.Transfer(m_BakedParameters, "m_BakedParameters");
    transfer.Transfer(m_UsageMode, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
    // The unsigned cast catches negative values too: -1 becomes a huge number and, like 4 or
    // above, is reset to 0.
    if (static_cast<uint32_t>(m_Output.m_Format) > 3)
        m_Output.m_Format = 0;
}

NUVRA_IMPLEMENT_OBJECT_CLASS(ProceduralTexture)
} // namespace Nuvra
