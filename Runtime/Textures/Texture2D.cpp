/*
 * Implements the 2D texture from stored bytes or script edits through to the device. Transfer
 * checks the stored sizes and fills a shared pixel buffer, then AwakeAfterLoad uploads it or, for
 * pixels kept in another file, queues an asynchronous request and waits for it. When the device
 * cannot take the data's own size, a scaled main copy and a padded unscaled copy are made, each
 * under its own device ID. CPU pixels are reference counted and shared with the device, so the
 * editing methods first make them unique. Edits stay on the CPU until an upload such as Apply.
 */
#include "Runtime/Textures/Texture2D.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Logging/LogMessageOnce.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathUtilities.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TransferSwapsBytes.h"
#include "Runtime/Textures/AsyncUploadManager.h"
#include "Runtime/Textures/StreamedUploadSettings.h"
#include "Runtime/Textures/BlitPixels.h"
#include "Runtime/Textures/TextureDecompression.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Nuvra
{
namespace
{
// Type-tree meta flags of the stored fields.
constexpr uint32_t kMetaFlagHidden = 0x1;
constexpr uint32_t kMetaFlagNotEditable = 0x10;
// Reader option: allocate pixels even for non-readable data.
constexpr uint32_t kTransferAllocatePixels = 0x1000000;
// Under this usage mode the padded copy itself becomes the main texture, and no second, unscaled
// texture is uploaded.
constexpr int32_t kUsageModeUnscaledPadding = 6;
// Contains the update bit, so a full upload is an update with one more bit set.
constexpr uint32_t kUploadFlagFull = 3;
constexpr uint32_t kUploadFlagUpdate = 1;
constexpr uint32_t kUploadFlagCreation = 4;
constexpr uint32_t kUploadFlagReadable = 16;

// Where a streamed-data path of a data file reads from. The path comes
// from the file, so it may name only files of the data: a file a handler
// serves (an archive's, a memory file), or a name inside the data folder (a
// remapped file name, else relative to the current directory, which the
// player sets to the data folder). Absolute disk paths, the home folder and
// ".." are refused, so a crafted file cannot point reads at other files.
bool ResolveStreamedDataPath(const char* stored, EngineString& resolved)
{
    FileSystem* fileSystem = GetFileSystem();
    if (fileSystem == nullptr || stored == nullptr || stored[0] == '\0' || std::strchr(stored, '\\') != nullptr ||
        PathHasParentComponent(stored))
        return false;
    // Claimed names are settled before the test for a leading '/', so an archive or memory file
    // whose name starts with a slash still resolves.
    if (fileSystem->IsClaimedByRegisteredHandler(stored))
    {
        resolved = stored;
        return true;
    }
    if (stored[0] == '/' || stored[0] == '~')
        return false;
    PersistentManager* manager = GetPersistentManagerPtr();
    // Without a persistent manager there is no remapping to apply, and the file system resolves
    // the name alone.
    resolved = manager != nullptr ? manager->RemapToAbsolutePath(stored) : fileSystem->ResolvePath(stored);
    return !resolved.empty();
}

bool IsPowerOfTwoSide(int32_t v)
{
    // A power of two shares no bits with its predecessor: 64 & 63 is 0, while 48 & 47 is 32. Zero
    // would pass the bit test as well, hence the check for a positive value.
    return v > 0 && (v & (v - 1)) == 0;
}

int32_t NextPowerOfTwo(int32_t v)
{
    int32_t p = 1;
    // 100 becomes 128 and 64 stays 64; zero and negative values give 1. The bound at 1 << 30 ends
    // the loop before the signed shift could overflow.
    while (p < v && p < (1 << 30))
        p <<= 1;
    return p;
}

int32_t Log2Ceil(int32_t v)
{
    int32_t log = 0;
    // 5 gives 3, because 4 is still below it and 8 is not. Values up to 1 give 0, and the cap at
    // 30 keeps the shift inside a signed 32-bit integer.
    while ((1 << log) < v && log < 30)
        ++log;
    return log;
}

// The level whose size best fits a target: the source sides and target
// sides rounded up to powers of two, the larger difference of their logs.
int32_t MipLevelForSize(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight)
{
    // A 256 x 256 source for a 60 x 30 target has logs 8 and 8 against 6 and 5, so the differences
    // are 2 and 3 and level 3 is chosen. A target larger than the source gives negative
    // differences, which the 0 in the list turns into the top level.
    return std::max({0, Log2Ceil(srcWidth) - Log2Ceil(dstWidth), Log2Ceil(srcHeight) - Log2Ceil(dstHeight)});
}

void SwapPixelBytes(uint8_t* data, size_t size, TextureFormat format)
{
    if (format == kTexFormatARGB4444 || format == kTexFormatRGB565 || format == kTexFormatRGBA4444)
    {
        // Each pixel is one 16-bit value, so neighbouring bytes change places. The bound leaves an
        // odd last byte untouched.
        for (size_t i = 0; i + 1 < size; i += 2)
            std::swap(data[i], data[i + 1]);
    }
    else if (format == kTexFormatARGBFloat)
    {
        // Each channel is a 4-byte float: bytes 1 2 3 4 become 4 3 2 1. An incomplete group at the
        // end is left as it is.
        for (size_t i = 0; i + 3 < size; i += 4)
        {
            std::swap(data[i], data[i + 3]);
            std::swap(data[i + 1], data[i + 2]);
        }
    }
}

// Decodes one compressed level into an RGBA32 image of whole 4 x 4 blocks;
// false when the format has no CPU decoder or the level lies past the data.
bool DecodeCompressedLevel(const SharedTextureData& data, int32_t image, int32_t level, OwnedImage& out)
{
    if (image < 0 || image >= data.m_ImageCount || level >= std::max(data.m_MipCount, 1))
        return false;
    const int32_t width = std::max(1, data.m_Width >> level);
    const int32_t height = std::max(1, data.m_Height >> level);
    // Images lie one after another, m_ImageSize bytes apart, and each holds its own mip chain. The
    // level's place is therefore the image's start plus the level's offset within the chain.
    const size_t offset = size_t(image) * size_t(data.m_ImageSize) +
                          CalculateMipMapOffset(data.m_Width, data.m_Height, data.m_Format, level);
    // Without this test the unsigned subtraction of offset from the data size below would wrap to
    // a huge length.
    if (offset > data.m_Data.size())
        return false;
    // The decoder writes whole blocks, so the sides are rounded up to multiples of 4: a 10-pixel
    // side gives (10 + 3) & ~3 = 12.
    out.SetImageSize((width + 3) & ~3, (height + 3) & ~3, kTexFormatRGBA32, true);
    return DecompressImage(data.m_Format, width, height, data.m_Data.data() + offset, data.m_Data.size() - offset,
                           out.GetWidth(), out.GetHeight(), out.GetImageData());
}

int32_t FullMipCount(int32_t width, int32_t height)
{
    return static_cast<int32_t>(CalculateMipMapCount3D(width, height, 1));
}

// The levels whose bytes lie within one image. A chain made for a larger
// device size counts more levels than the data's own sides have bytes for;
// those levels are never read (they would be the padding behind the image).
int32_t StoredLevelCount(const SharedTextureData& pixels)
{
    int32_t count = std::max(pixels.m_MipCount, 1);
    // The offset of level number count equals the bytes taken by the count levels before it. Data
    // of 100 x 100 has 7 levels down to 1 x 1, but a chain counted for a 128 x 128 device size has
    // 8; the eighth would end past the image, so 7 is returned. At least one level is reported.
    while (count > 1 &&
           CalculateMipMapOffset(pixels.m_Width, pixels.m_Height, pixels.m_Format, count) >
               static_cast<uint32_t>(std::max(pixels.m_ImageSize, 0)))
        --count;
    return count;
}
} // namespace

int32_t GetDeviceTextureSize(int32_t size, bool hasMipMap, TextureFormat format)
{
    const int32_t block = GetFormatBlockSize(format);
    // Rounds up to whole blocks first: 50 with a block of 4 becomes 52. That size is kept if the
    // device supports it and otherwise grows to 64.
    size = (size + block - 1) / block * block;
    const int32_t npot = GetGraphicsCaps().npotSupport;
    // Support level 1 covers textures without mip levels; a texture with them needs level 2.
    if (hasMipMap ? npot >= 2 : npot >= 1)
        return size;
    return NextPowerOfTwo(size);
}

// Uploads one chain after dropping top levels, first for the master limit and then for the
// device's largest side. The width, height, start pointer and level count must move together, or
// the device would read one level's bytes with another level's size.
void UploadMipChain(TextureID texture, const uint8_t* pixels, size_t imageBytes, int32_t width,
                    int32_t height, int32_t mipCount, TextureFormat format, uint32_t uploadFlags,
                    int32_t usageMode, int32_t colorSpace, int32_t limit)
{
    constexpr int32_t kMinSideAfterLimit = 8;
    // At least one level has to remain, whatever the limit.
    int32_t skip = std::min(limit, mipCount - 1);
    // The limit is relaxed until both sides keep 8 pixels. For 64 x 32 and a limit of 3, 32 >> 3
    // is 4, so skip falls to 2 and the upload starts at 16 x 8. A texture already smaller than 8
    // skips nothing.
    while (skip > 0 && ((width >> skip) < kMinSideAfterLimit || (height >> skip) < kMinSideAfterLimit))
        --skip;
    const uint8_t* start = pixels;
    auto skipLevel = [&]()
    {
        // The pointer moves by the current level's size, so this must come before the sides are
        // halved.
        start += CalculateImageSize(width, height, format);
        width = std::max(1, width >> 1);
        height = std::max(1, height >> 1);
    };
    for (int32_t i = 0; i < skip; ++i)
        skipLevel();
    const int32_t maxSize = GetGraphicsCaps().maxTextureSize;
    // Unlike the master limit, this has no minimum side, because a level larger than the device's
    // maximum cannot be uploaded at all. skip goes on counting from the first loop, so mipCount -
    // skip stays the number of levels left.
    while (skip < mipCount - 1 && (width > maxSize || height > maxSize))
    {
        skipLevel();
        ++skip;
    }
    GfxDevice& device = GetGfxDevice();
    if (width > maxSize || height > maxSize)
    {
        // Nothing fits the device: a 1x1 stand-in keeps the texture usable.
        static const uint8_t kPlaceholder[4] = {0xFF, 0x80, 0x80, 0xFF};
        device.UploadTexture2D(texture, kTexDim2D, kPlaceholder, sizeof(kPlaceholder), 1, 1, kTexFormatARGB32,
                               1, uploadFlags, colorSpace);
        return;
    }
    (void)usageMode;
    // The device is told only about the bytes behind the new start; the comparison below keeps the
    // unsigned subtraction from wrapping.
    const size_t used = static_cast<size_t>(start - pixels);
    device.UploadTexture2D(texture, kTexDim2D, start, imageBytes > used ? imageBytes - used : 0, width,
                           height, format, mipCount - skip, uploadFlags, colorSpace);
}

Texture2D::Texture2D(MemLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
    // The second ID is reserved up front, though a device texture is made under it only when an
    // unscaled copy is uploaded.
    if (GfxDevice* device = GetRealGfxDevicePointer())
        m_UnscaledTexID = device->AllocTextureId();
}

Texture2D::~Texture2D() = default;

void Texture2D::CleanupBeforeDestroy()
{
    // Forced, because an unforced unload returns early for a texture released by Apply. The device
    // textures must go while both IDs are still held; m_TexID itself is freed later by the base
    // class.
    UnloadFromGfxDevice(true);
    TextureIdMapRemove(m_UnscaledTexID);
    if (m_UnscaledTexID != 0)
        if (GfxDevice* device = GetRealGfxDevicePointer())
            device->FreeTextureId(m_UnscaledTexID);
    m_UnscaledTexID = 0;
    Super::CleanupBeforeDestroy();
}

void Texture2D::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_TextureSettings.Reset();
}

TextureFormat Texture2D::GetFormat() const
{
    // The buffer's own format wins over the member. A stored -1 means no valid format is known,
    // and ARGB32 is reported in its place.
    if (m_TexData != nullptr)
        return m_TexData->m_Format;
    return m_Format == -1 ? kTexFormatARGB32 : m_Format;
}

MemLabel Texture2D::GetPixelLabel() const
{
    return GetMemoryLabel() == kMemTextureCache ? kMemTextureCache : kMemTexture;
}

bool Texture2D::HasNonPowerOfTwoSupport() const
{
    // Support level 0 refuses such sizes, level 1 accepts them without mip levels and level 2 with
    // them too. GetDeviceTextureSize applies the same rule, and the two must agree.
    const int32_t npot = GetGraphicsCaps().npotSupport;
    if (npot == 0)
        return false;
    return HasMipMap() ? npot == 2 : npot >= 1;
}

void Texture2D::RefreshDeviceSize()
{
    // An empty texture keeps its previous texel size, which avoids a division by zero.
    if (m_GLWidth > 0 && m_GLHeight > 0)
    {
        m_TexelSizeX = 1.0f / static_cast<float>(m_GLWidth);
        m_TexelSizeY = 1.0f / static_cast<float>(m_GLHeight);
    }
    UpdatePOTStatus();
}

void Texture2D::UpdatePOTStatus()
{
    m_PowerOfTwo = IsPowerOfTwoSide(m_GLWidth) && IsPowerOfTwoSide(m_GLHeight);
    // A device at support level 1 takes such a texture only with wrap mode 1. This overwrites the
    // stored setting and not just the device state, so a different mode set earlier is lost.
    if (!m_PowerOfTwo && !HasMipMap() && GetGraphicsCaps().npotSupport == 1)
        m_TextureSettings.m_WrapMode = 1;
}

void Texture2D::ApplySettings()
{
    Super::ApplySettings();
    // The unscaled copy is a separate device texture with its own sampling state; without this
    // call a changed filter or wrap mode would reach the main one alone.
    if (m_UnscaledUploaded)
        m_TextureSettings.Apply(GetUnscaledTextureID(), GetDimension(), HasMipMap(),
                                GetActiveTextureColorSpace(), GetShadowSamplingMode(), false);
}

bool Texture2D::CanReload() const
{
    // Apply gave up the CPU pixels of such a texture, and a file behind it could hold older
    // contents, so it does not count as reloadable.
    if (m_ReleasedByApply)
        return false;
    if (HasCPUPixels() || m_IsReadable)
        return true;
    return IsReloadableFromFile();
}

void Texture2D::RemoveDeviceTextures()
{
    // Without a device nothing is deleted, but both flags are still cleared, so a later upload
    // starts as a full one.
    GfxDevice* device = HasGfxDevice() ? &GetGfxDevice() : nullptr;
    if ((m_CreationFlags & kNativeTexture) && m_TexID != 0 && device != nullptr)
        device->UnregisterNativeTexture(m_TexID);
    if (m_TextureUploaded && device != nullptr)
        device->DeleteTexture(m_TexID);
    m_TextureUploaded = false;
    if (m_UnscaledUploaded && device != nullptr)
        device->DeleteTexture(GetUnscaledTextureID());
    m_UnscaledUploaded = false;
}

void Texture2D::UnloadFromGfxDevice(bool force)
{
    // Such a texture lives on the device alone, so an ordinary unload leaves it in place.
    if (m_ReleasedByApply && !force)
        return;
    RemoveDeviceTextures();
}

void Texture2D::UploadToGfxDevice()
{
    if (m_ReleasedByApply)
        return;
    // A readable texture that has no pixels also comes this way, and UploadTexture then reports
    // the missing data.
    if (HasCPUPixels() || m_IsReadable)
    {
        UploadTexture(true);
        return;
    }
    if (!IsPersistent())
        return;
    // The file load uploads the texture; the settings changed since survive it.
    const TextureSettings saved = m_TextureSettings;
    GetPersistentManagerInterface().LoadObject(GetInstanceID());
    m_TextureSettings = saved;
    // The load has put the file's settings on the device, so the restored ones must be applied
    // again.
    ApplySettings();
}

// Sets the texture up with a new, empty buffer. All checks and size calculations use locals and
// come before any member changes, so a false result leaves the old texture as it was.
bool Texture2D::InitTexture(int32_t width, int32_t height, TextureFormat format, uint32_t flags,
                            int32_t imageCount, int32_t mipCount, void* nativeTexture)
{
    // The unsigned cast turns a negative side into a huge number, so one comparison rejects both
    // ends of the range.
    if (static_cast<uint32_t>(width) > kMaxTextureSide || static_cast<uint32_t>(height) > kMaxTextureSide)
    {
        ErrorStringObject("Texture has out of range width / height", GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        ErrorStringObject("TextureFormat is invalid!", GetInstanceID());
        return false;
    }
    const bool mipMaps = (flags & kMipMaps) != 0;
    // The byte size follows the data's own sides, while the level count below follows the device
    // size. The chain may thus count more levels than it has bytes for, which StoredLevelCount
    // allows for.
    const uint64_t imageSize =
        mipMaps ? CalculateImageMipMapSize(width, height, format) : CalculateImageSize(width, height, format);
    int32_t requested = mipCount;
    const int32_t glWidth = GetDeviceTextureSize(width, mipMaps, format);
    const int32_t glHeight = GetDeviceTextureSize(height, mipMaps, format);
    // -1 asks for the whole chain: with a device size of 256 x 64 that is 9 levels, counted along
    // the larger side.
    if (mipCount == -1)
        requested = mipMaps ? FullMipCount(glWidth, glHeight) : 1;
    const uint64_t total = imageSize * static_cast<uint64_t>(std::max(imageCount, 0));
    // The sum is done in 64 bits because 32-bit arithmetic could wrap to a small, plausible size.
    // The total with its padding must fit a signed 32-bit integer; a larger one is refused without
    // a message.
    if (total > std::numeric_limits<uint32_t>::max() ||
        total + static_cast<uint64_t>(TextureFormatPadding(format)) >
            uint64_t(std::numeric_limits<int32_t>::max()))
        return false;

    if (nativeTexture != nullptr)
    {
        GetGfxDevice().RegisterNativeTexture(m_TexID, nativeTexture);
        flags |= kNativeTexture;
    }
    if (!(flags & kKeepDeviceTexture))
        RemoveDeviceTextures();
    ReleasePixels();

    m_CreationFlags = flags;
    m_TextureDimension = kTexDim2D;
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_GLWidth = glWidth;
    m_GLHeight = glHeight;
    const int32_t full = FullMipCount(glWidth, glHeight);
    // A count outside 1 to full falls back to a single level: for a 256 x 256 device size, where
    // full is 9, both 0 and 20 give 1.
    m_MipCount = requested > 0 && requested <= full ? requested : 1;
    // A native texture's pixels belong to the device side, so it gets no CPU buffer and m_TexData
    // stays null.
    if (!(flags & kNativeTexture))
        m_TexData =
            SharedTextureData::Create(GetPixelLabel(), width, height, format, static_cast<int32_t>(imageSize),
                                      imageCount, m_MipCount, true, !(flags & kDontInitializePixels));
    RefreshDeviceSize();
    return true;
}

// Copies one image of a pixel buffer into target, from level 0 or, with pickMip, from the level
// nearest the target's size. It works on the buffer alone and needs no texture object. False means
// the level could not be decoded or referenced, and target is then left unwritten.
bool ExtractTextureLevel(const SharedTextureData& pixels, ImageRef& target, int blitMode, bool pickMip, int32_t image)
{
    int32_t level = 0;
    // The choice is held to levels that have bytes, since the size comparison knows nothing of how
    // long the stored chain is.
    if (pickMip)
        level = std::min(MipLevelForSize(pixels.m_Width, pixels.m_Height, target.GetWidth(), target.GetHeight()),
                         StoredLevelCount(pixels) - 1);
    level = std::max(level, 0);
    ImageRef source;
    // Declared at function level because source may point into it until the blits below are done.
    OwnedImage decoded;
    if (IsCompressedFormat(pixels.m_Format))
    {
        // Compressed levels are decoded into RGBA32 first, at whole blocks.
        if (!DecodeCompressedLevel(pixels, image, level, decoded))
            return false;
        // The reference has the level's true size but the decoded row length. A 10 x 10 level sits
        // in a 12 x 12 image, so rows are 48 bytes apart and the two extra columns are not read.
        source = ImageRef(std::max(1, pixels.m_Width >> level), std::max(1, pixels.m_Height >> level),
                          decoded.GetRowBytes(), kTexFormatRGBA32, decoded.GetImageData());
    }
    else if (!pixels.GetImageReference(source, image, level))
        return false;
    if (blitMode != 0)
    {
        BlitImage(source, target, blitMode);
        return true;
    }
    BlitImage(source, target, 0);
    // The copied area is the smaller of both sizes; whatever target has beyond it is filled from
    // its edge.
    PadImageEdges(target, std::min(source.GetWidth(), target.GetWidth()),
                  std::min(source.GetHeight(), target.GetHeight()));
    return true;
}

// Fills the device-sized copies from the source, image by image and level by level. scaled may be
// null when no stretched copy is wanted, while unscaled must have the source's format and image
// count. One failed level does not stop the rest, but it makes the result false.
bool FillDeviceSizedImages(const SharedTextureData& source, int32_t levels, SharedTextureData* scaled,
                           SharedTextureData& unscaled)
{
    const TextureFormat format = source.m_Format;
    const bool compressed = IsCompressedFormat(format);
    const int32_t w = unscaled.m_Width;
    const int32_t h = unscaled.m_Height;
    bool filled = true;
    for (int32_t image = 0; image < source.m_ImageCount; ++image)
        for (int32_t level = 0; level < levels; ++level)
        {
            ImageRef target;
            // The call stands to the left of && filled so that it still runs after an earlier
            // failure.
            if (scaled != nullptr && scaled->GetImageReference(target, image, level))
                filled = ExtractTextureLevel(source, target, 2, true, image) && filled;
            if (compressed)
            {
                // Compressed blocks are moved without decoding, so the source level must have real
                // bytes. Target levels deeper than the stored chain reuse its last level.
                const int32_t src = std::min(level, StoredLevelCount(source) - 1);
                const uint8_t* from = source.GetData() + size_t(image) * source.m_ImageSize +
                                      CalculateMipMapOffset(source.m_Width, source.m_Height, format, src);
                uint8_t* to = unscaled.GetData() + size_t(image) * unscaled.m_ImageSize +
                              CalculateMipMapOffset(w, h, format, level);
                // Both sides are passed in pixels and held to at least 1, since the shift reaches
                // 0 on the shorter side of a long chain.
                PadCompressedImage(format, from, std::max(1, source.m_Width >> src),
                                   std::max(1, source.m_Height >> src), to, std::max(1, w >> level),
                                   std::max(1, h >> level), true);
            }
            else if (unscaled.GetImageReference(target, image, level))
                filled = ExtractTextureLevel(source, target, 0, true, image) && filled;
        }
    return filled;
}

bool Texture2D::ExtractImage(ImageRef& target, int blitMode, bool pickMip, int32_t image)
{
    if (!HasCPUPixels())
    {
        ErrorStringObject("Texture is not accessible.", GetInstanceID());
        return false;
    }
    return ExtractTextureLevel(*m_TexData, target, blitMode, pickMip, image);
}

// Takes over one reference to pixels and passes it to the device, which releases it. The caller
// must own that reference and must not use the buffer afterwards unless it holds another.
void Texture2D::UploadBuffer(SharedTextureData* pixels, TextureID id, uint32_t uploadFlags)
{
    UploadMipChain(id, pixels->GetData(), size_t(pixels->m_ImageSize) * pixels->m_ImageCount, pixels->m_Width,
                   pixels->m_Height, pixels->m_MipCount, pixels->m_Format, uploadFlags, m_UsageMode,
                   GetActiveTextureColorSpace(), GetMasterTextureLimit());
    TextureIdMapInsert(id, this);
    // The mip and power-of-two arguments describe the uploaded buffer, which can differ from the
    // texture's own data after scaling.
    m_TextureSettings.Apply(id, GetDimension(), pixels->m_MipCount > 1, GetActiveTextureColorSpace(),
                            GetShadowSamplingMode(),
                            !IsPowerOfTwoSide(pixels->m_Width) || !IsPowerOfTwoSide(pixels->m_Height));
    GetGfxDevice().ReleaseSharedTextureData(pixels);
}

// Uploads the CPU pixels as the main texture and, where the device size differs from the data's, a
// second one at the original scale. It first settles on two buffers, each carrying one reference,
// and then hands over or releases each exactly once. A texture that is not readable loses its CPU
// pixels at the end.
void Texture2D::UploadTexture(bool fullUpload)
{
    if (m_TexData == nullptr || !m_TexData->HasPixels() || m_TexData->m_ImageCount < 1)
    {
        ErrorStringObject("No texture data available to upload", GetInstanceID());
        return;
    }
    if (m_TexData->m_Width == 0 || m_TexData->m_Height == 0)
        return;
    // Without a device (a tool, a headless run) there is nothing to upload
    // to: the pixels stay on the CPU, readable as before.
    if (!HasGfxDevice())
        return;
    if (m_TextureDimension == kTexDim1D)
        m_TextureDimension = kTexDim2D;

    const TextureFormat format = m_TexData->m_Format;
    const int32_t block = GetFormatBlockSize(format);
    SharedTextureData* mainBuffer = nullptr;
    SharedTextureData* unscaledBuffer = nullptr;
    const bool blockMultiple = m_TexData->m_Width % block == 0 && m_TexData->m_Height % block == 0;
    // The pixels go up as they are only when the device can take their own
    // size: the device size is a power of two whenever the device needs one,
    // so it is the data's sides that must be powers of two here.
    const bool dataPowerOfTwo = IsPowerOfTwoSide(m_TexData->m_Width) && IsPowerOfTwoSide(m_TexData->m_Height);
    if (blockMultiple && (dataPowerOfTwo || HasNonPowerOfTwoSupport()))
    {
        // One reference for each of the two buffer pointers, because they are given up separately
        // below. The texture's own reference comes on top and stays.
        m_TexData->AddRef();
        m_TexData->AddRef();
        mainBuffer = unscaledBuffer = m_TexData;
        m_TexelSizeX = 1.0f / static_cast<float>(m_TexData->m_Width);
        m_TexelSizeY = 1.0f / static_cast<float>(m_TexData->m_Height);
    }
    else
    {
        const bool mips = HasMipMap();
        // Data of 100 x 50 without block compression, on a device that needs powers of two, gets
        // buffers of 128 x 64.
        const int32_t w = GetDeviceTextureSize(m_TexData->m_Width, mips, format);
        const int32_t h = GetDeviceTextureSize(m_TexData->m_Height, mips, format);
        const int32_t levels = mips ? FullMipCount(w, h) : 1;
        auto makeBuffer = [&](TextureFormat f)
        {
            const uint32_t size = mips ? CalculateImageMipMapSize(w, h, f) : CalculateImageSize(w, h, f);
            return SharedTextureData::Create(kMemTexture, w, h, f, static_cast<int32_t>(size),
                                             m_TexData->m_ImageCount, levels, true, true);
        };
        unscaledBuffer = makeBuffer(format);
        // Scaling works on decoded pixels and nothing here compresses them again, so the main copy
        // of a compressed texture is RGBA32. The padded copy keeps the original format.
        if (m_UsageMode != kUsageModeUnscaledPadding)
            mainBuffer = makeBuffer(IsCompressedFormat(format) ? kTexFormatRGBA32 : format);
        // Levels beyond the texture's own count are not written and keep the buffer's initial
        // contents.
        FillDeviceSizedImages(*m_TexData, std::min(levels, m_MipCount), mainBuffer, *unscaledBuffer);
        if (m_UsageMode == kUsageModeUnscaledPadding)
        {
            // The padded copy takes the main place and its reference moves with it. The original
            // data fills the other place with a reference of its own, so the release further down
            // balances.
            mainBuffer = unscaledBuffer;
            unscaledBuffer = m_TexData;
            m_TexData->AddRef();
            // The texture now has the padded size on the device, and the texel size and
            // power-of-two state must follow it.
            m_GLWidth = mainBuffer->m_Width;
            m_GLHeight = mainBuffer->m_Height;
            RefreshDeviceSize();
        }
    }

    // The first upload is full even when only an update was asked for, since there is no device
    // texture to update yet.
    uint32_t flags = (fullUpload || !m_TextureUploaded) ? kUploadFlagFull : kUploadFlagUpdate;
    if (m_CreationFlags & kUploadFlag4)
        flags |= kUploadFlagCreation;
    if (m_IsReadable)
        flags |= kUploadFlagReadable;
    UploadBuffer(mainBuffer, m_TexID, flags);
    m_TextureUploaded = true;

    // The main texture already shows the pixels at their own scale here, so the second buffer's
    // reference is simply dropped.
    if (m_UsageMode == kUsageModeUnscaledPadding ||
        (m_TexData->m_Width == m_GLWidth && m_TexData->m_Height == m_GLHeight))
    {
        unscaledBuffer->Release(kMemTexture);
    }
    else
    {
        // The second texture has its own uploaded flag: it can be new although the main one was
        // uploaded before.
        uint32_t unscaledFlags = (fullUpload || !m_UnscaledUploaded) ? kUploadFlagFull : kUploadFlagUpdate;
        if (m_CreationFlags & kUploadFlag4)
            unscaledFlags |= kUploadFlagCreation;
        m_UnscaledUploaded = true;
        UploadBuffer(unscaledBuffer, GetUnscaledTextureID(), unscaledFlags);
    }
    GetGfxDevice().SetTextureName(m_TexID, GetName());
    // This drops the texture's reference alone. Buffers passed to the device were counted
    // separately, so an upload still using them is not affected.
    if (!m_IsReadable)
        ReleasePixels();
}

void Texture2D::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    constexpr uint32_t kAwakeModeDontUpload = 0x20;
    // Without a device (a tool loading its output back) nothing goes up.
    if ((static_cast<uint32_t>(mode) & kAwakeModeDontUpload) || !HasGfxDevice())
        return;
    // Pixels stored outside the object go up through the asynchronous
    // upload, which this load waits for; the texture keeps no CPU pixels.
    if (!m_StreamData.path.empty())
    {
        // Stored sizes that Transfer rejected leave no buffer, and there is then nothing to
        // describe to the upload.
        if (m_TexData == nullptr)
            return;
        QueueStreamedUpload();
        // This path does not pass through UploadBuffer, so the IDs are entered in the map here.
        // m_UnscaledUploaded has just been set by FillAsyncUploadRequest if a second texture is
        // part of the request.
        TextureIdMapInsert(m_TexID, this);
        if (m_UnscaledUploaded)
            TextureIdMapInsert(m_UnscaledTexID, this);
        GetGfxDevice().WaitForAsyncUpload(m_AsyncUploadHandle.m_Request, m_AsyncUploadHandle.m_Counter,
                                          GetStreamedUploadSettings().GetUploadBufferSizeMB());
        m_TextureUploaded = true;
        // The buffer held just the sizes for the request and is dropped once the wait is over.
        ReleasePixels();
        return;
    }
    if (HasCPUPixels())
        UploadTexture(false);
}

// Describes the data and its conversion to a request, making the same size decisions as
// UploadTexture. m_TexData must exist. It also changes the texture itself: the texel size, the
// device size in padding mode and the flag of the second texture.
void Texture2D::FillAsyncUploadRequest(AsyncUploadRequest& request)
{
    const SharedTextureData& data = *m_TexData;
    request.m_DataSize = static_cast<uint32_t>(data.m_ImageSize);
    request.m_ImageCount = data.m_ImageCount;
    request.m_Width = data.m_Width;
    request.m_Height = data.m_Height;
    request.m_MipCount = std::max(data.m_MipCount, 1);
    const int32_t block = GetFormatBlockSize(data.m_Format);
    const bool blockMultiple = data.m_Width % block == 0 && data.m_Height % block == 0;
    const bool powerOfTwo = IsPowerOfTwoSide(data.m_Width) && IsPowerOfTwoSide(data.m_Height);
    const bool mips = HasMipMap();
    int32_t uploadMips = request.m_MipCount;
    // The same test as in UploadTexture; if the two drifted apart, one texture would get different
    // device sizes depending on where its pixels are stored.
    if (blockMultiple && (powerOfTwo || HasNonPowerOfTwoSupport()))
    {
        m_TexelSizeX = 1.0f / static_cast<float>(std::max(data.m_Width, 1));
        m_TexelSizeY = 1.0f / static_cast<float>(std::max(data.m_Height, 1));
    }
    else
    {
        // The device cannot take the pixels at their own size: they are
        // converted to the device size once read, as an upload from CPU
        // pixels would do.
        request.m_Settings |= kAsyncSettingsConvertedImages;
        const int32_t width = GetDeviceTextureSize(data.m_Width, mips, data.m_Format);
        const int32_t height = GetDeviceTextureSize(data.m_Height, mips, data.m_Format);
        uploadMips = mips ? FullMipCount(width, height) : 1;
        // Captures by reference, so the sizes and uploadMips have to be final before it is called.
        auto describe = [&](AsyncUploadOutput& output, TextureFormat format)
        {
            output.m_Width = width;
            output.m_Height = height;
            output.m_Format = format;
            output.m_Size = mips ? CalculateImageMipMapSize(width, height, format) : CalculateImageSize(width, height, format);
            output.m_ImageCount = data.m_ImageCount;
            output.m_MipCount = uploadMips;
        };
        // The formats match the two buffers of UploadTexture: a decoded one for scaling, and one
        // in the original format.
        describe(request.m_OutputA, IsCompressedFormat(data.m_Format) ? kTexFormatRGBA32 : data.m_Format);
        describe(request.m_OutputB, data.m_Format);
        if (m_UsageMode == kUsageModeUnscaledPadding)
        {
            m_GLWidth = width;
            m_GLHeight = height;
            RefreshDeviceSize();
        }
    }
    // Only the mip count bits are replaced, because the caller has already stored the dimension,
    // usage and colour space in the same word.
    request.m_Settings = (request.m_Settings & ~kAsyncSettingsMipCountMask) |
                         (static_cast<uint32_t>(uploadMips) & kAsyncSettingsMipCountMask);
    if (data.m_MipCount > 1)
        request.m_Settings |= kAsyncSettingsCPUMips;
    // A texture shown scaled keeps its pixels at their own scale beside it.
    if ((data.m_Width != m_GLWidth || data.m_Height != m_GLHeight) && m_UsageMode != kUsageModeUnscaledPadding)
    {
        request.m_Settings |= kAsyncSettingsSecondTexture;
        // Set before the upload has happened, as AwakeAfterLoad reads it right after queueing to
        // enter the second ID in the map.
        m_UnscaledUploaded = true;
        request.m_SecondTextureID = GetUnscaledTextureID();
    }
}

// Moves the texture over to pixels in another file. The buffer is replaced by one that has the
// same sizes but no pixels, which the streamed upload later reads its dimensions from. Without a
// buffer just the location is recorded.
void Texture2D::SetStreamedData(const StreamingInfo& streamData)
{
    m_StreamData = streamData;
    if (m_TexData == nullptr)
        return;
    // Created before the old buffer is released, since all its sizes are read from there.
    SharedTextureData* shape =
        SharedTextureData::Create(GetPixelLabel(), m_TexData->m_Width, m_TexData->m_Height, m_TexData->m_Format,
                                  m_TexData->m_ImageSize, m_TexData->m_ImageCount, m_TexData->m_MipCount, false, false);
    ReleasePixels();
    m_TexData = shape;
}

void Texture2D::QueueStreamedUpload()
{
    AsyncUploadManager& manager = GetAsyncUploadManager();
    AsyncUploadRequest& request = manager.GetFreeRequest();
    request.m_UploadFlags = m_TextureUploaded ? kUploadFlagUpdate : kUploadFlagFull;
    // The exact class is compared, so textures of derived classes do not get this flag.
    if ((m_CreationFlags & kUploadFlag4) && GetClassID() == Texture2D::kClassID)
        request.m_UploadFlags |= kUploadFlagCreation;
    request.m_Format = m_TexData->m_Format;
    const bool pathAllowed = ResolveStreamedDataPath(m_StreamData.path.c_str(), request.m_Path);
    if (!pathAllowed)
    {
        ErrorStringObject(FormatString("Texture '%s' names streamed data outside the data folder (%s); it is not read",
                                       GetName(), m_StreamData.path.c_str())
                              .c_str(),
                          GetInstanceID());
        // A refused path is still queued, marked invalid below, so that the load has a handle to
        // wait on.
        request.m_Path = m_StreamData.path;
    }
    request.m_Name = GetName();
    request.m_Offset = m_StreamData.offset;
    request.m_TextureID = m_TexID;
    // A plain assignment, which clears what an earlier use of the request left behind. It must
    // come before FillAsyncUploadRequest, whose bits it would otherwise erase.
    request.m_Settings = (static_cast<uint32_t>(GetDimension()) << kAsyncSettingsDimensionShift) |
                         (static_cast<uint32_t>(m_UsageMode & 0xF) << kAsyncSettingsUsageShift) |
                         (static_cast<uint32_t>(GetActiveTextureColorSpace() & 0x3) << kAsyncSettingsColorSpaceShift);
    FillAsyncUploadRequest(request);
    // The masks keep each value inside its own bit field: 3 bits for the filter, 2 for wrap and 6
    // for anisotropy, so an aniso of 63 is the largest that fits.
    request.m_Settings |= (static_cast<uint32_t>(m_TextureSettings.m_FilterMode & 0x7) << kAsyncSettingsFilterShift) |
                          (static_cast<uint32_t>(m_TextureSettings.m_WrapMode & 0x3) << kAsyncSettingsWrapShift) |
                          (static_cast<uint32_t>(m_TextureSettings.GetEffectiveAniso() & 0x3F)
                           << kAsyncSettingsAnisoShift);
    request.m_MipBias = m_TextureSettings.m_MipBias;
    // The file's own size field must be the chain's size; any other value
    // would have the read run past the destination or leave it short.
    request.m_Invalid = !pathAllowed || uint64_t(m_StreamData.size) != request.GetTotalBytes();
    m_AsyncUploadHandle = manager.QueueRequest(request);
}

void Texture2D::UpdateImageDataAndMips()
{
    RebuildMipMap();
    UploadTexture(false);
}

void Texture2D::UpdateImageData()
{
    UploadTexture(false);
}

void Texture2D::RebuildMipMap()
{
    // A texture without further levels or without CPU pixels has nothing to rebuild, which is not
    // treated as an error.
    if (!HasMipMap() || !HasCPUPixels())
        return;
    if (IsCompressedFormat(GetFormat()))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    // An earlier upload may have left the device holding this buffer; writing into it would change
    // pixels that are still being read.
    MakePixelsUnique();
    for (int32_t image = 0; image < m_TexData->m_ImageCount; ++image)
        CreateMipMap(m_TexData->GetData() + size_t(image) * m_TexData->m_ImageSize, m_TexData->m_Width,
                     m_TexData->m_Height, 1, m_TexData->m_Format);
}

// Sends edited pixels to the device. Giving up readability is final for the CPU side: the pixels
// are dropped after the upload, and m_ReleasedByApply then blocks reloads and unforced unloads.
void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    if (makeNoLongerReadable)
    {
        // Cleared before the upload, because UploadTexture looks at it to decide whether to
        // release the pixels.
        m_IsReadable = false;
        m_ReleasedByApply = true;
    }
    // Levels of a compressed texture cannot be rebuilt, so its stored levels go up as they are
    // even when an update was requested.
    if (IsCompressedFormat(GetFormat()) || !updateMipmaps)
        UpdateImageData();
    else
        UpdateImageDataAndMips();
}

bool Texture2D::Resize(int32_t width, int32_t height, TextureFormat format, bool hasMipMap)
{
    if (!m_IsReadable)
    {
        ErrorStringObject("Texture is not readable.", GetInstanceID());
        return false;
    }
    if (IsCompressedFormat(format))
    {
        ErrorStringObject("Can't resize to a compressed texture format", GetInstanceID());
        return false;
    }
    // The old contents are not carried over. The device textures are removed too, so the new size
    // shows after the next Apply. The count of -1 asks for a full chain when mip levels are
    // wanted.
    return InitTexture(width, height, format, hasMipMap ? uint32_t(kMipMaps) : 0u, 1, -1, nullptr);
}

bool Texture2D::GetImageReference(ImageRef& out, int32_t image, int32_t mip)
{
    if (!HasCPUPixels())
        return false;
    // The caller may write through the reference, so shared pixels are copied first. The reference
    // points into this buffer and ends with it.
    MakePixelsUnique();
    return m_TexData->GetImageReference(out, image, mip);
}

// Copies a rectangle of the current render target into level 0 of the CPU pixels. Nothing is
// uploaded here, so the device texture changes with the next Apply. The rectangle is clipped in
// steps, and one that ends up empty is silently ignored.
void Texture2D::ReadPixels(int32_t image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destX,
                           int32_t destY, bool flip, bool rebuildMips)
{
    if (destX < 0 || destY < 0 || destX >= GetDataWidth() || destY >= GetDataHeight())
        return ErrorString("Trying to read pixels out of bounds");
    if (width < 0 || height < 0)
        return ErrorString("Negative read pixels rectangle width|height");
    if (!HasGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    const RenderSurfaceHandle active = device.GetActiveRenderColorSurface(0);
    // This only reports the problem; the read still goes ahead.
    if (!device.IsInsideFrame() && active != nullptr && active->m_BackBuffer != 0)
        ErrorString("ReadPixels was called to read pixels from system frame buffer, while not inside drawing frame.");
    // Without a buffer the count is 0, so the range test below refuses every index before the
    // pixels are touched.
    const int32_t imageCount = m_TexData != nullptr ? m_TexData->m_ImageCount : 0;
    if (image < 0 || image >= imageCount)
        return ErrorString(
            FormatString("ReadPixels called on undefined image %d (valid values are 0 - %d", image, imageCount - 1)
                .c_str());
    const TextureFormat format = GetFormat();
    const GfxDeviceRenderer renderer = device.GetRenderer();
    const bool alphaReadable = renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x ||
                               renderer == kGfxRendererMetal;
    if (format != kTexFormatRGB24 && format != kTexFormatARGB32 && format != kTexFormatARGBFloat &&
        format != kTexFormatRGBAHalf && format != kTexFormatRGBAFloat && !(alphaReadable && format == kTexFormatAlpha8))
        return ErrorString("Unsupported texture format for ReadPixels - needs to be ARGB32, RGB24, RGBAFloat or RGBAHalf");
    ImageRef level;
    if (!GetImageReference(level, image, 0))
        return ErrorString("Unable to retrieve image reference");

    // The part left of the target is cut off: x = -10 with a width of 50 becomes x = 0 with a
    // width of 40.
    if (x < 0)
    {
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    // Limits the rectangle to the room behind the destination corner: in a texture 64 wide, destX
    // = 50 leaves at most 14 columns.
    width = std::min(width, GetDataWidth() - destX);
    height = std::min(height, GetDataHeight() - destY);
    // Nor may the rectangle reach past the target: the device would read
    // outside the surface.
    const int32_t targetWidth = device.GetCurrentTargetWidth();
    const int32_t targetHeight = device.GetCurrentTargetHeight();
    // When the device reports no target size there is nothing to clip against, and the rectangle
    // is used as it stands.
    if (targetWidth > 0 && targetHeight > 0)
    {
        width = std::min(width, targetWidth - x);
        height = std::min(height, targetHeight - y);
    }
    if (width <= 0 || height <= 0)
        return;
    device.ReadbackImage(level, x, y, width, height, destX, destY);
    // Flips just the rectangle that was read; the pixels around it keep their place.
    if (flip)
        level.GetSubImage(destX, destY, width, height).FlipVertical();
    if (rebuildMips && HasMipMap())
        RebuildMipMap();
}

// Guards the pixel methods and tells the user which case applies: sides of zero, a readable
// texture without data, or one that is not readable. Each message is logged once, so a script loop
// over many pixels does not flood the log.
bool Texture2D::CheckPixelAccess() const
{
    if (m_TexData != nullptr && m_TexData->HasPixels() && m_TexData->m_Width != 0 && m_TexData->m_Height != 0)
        return true;
    constexpr uint32_t kOnceMode = kLogModeScriptingError;
    if (m_TexData != nullptr && m_TexData->HasPixels())
        LogMessageOnce(FormatString("Texture '%s' is degenerate (dimensions %dx%d)", GetName(),
                                    m_TexData->m_Width, m_TexData->m_Height),
                       kOnceMode, GetInstanceID());
    else if (m_IsReadable)
        LogMessageOnce(FormatString("Texture '%s' has no data", GetName()), kOnceMode, GetInstanceID());
    else
        LogMessageOnce(
            FormatString("Texture '%s' is not readable, the texture memory can not be accessed from "
                         "scripts. You can make the texture readable in the Texture Import Settings.",
                         GetName()),
            kOnceMode, GetInstanceID());
    return false;
}

void Texture2D::SetPixel(int32_t image, int32_t x, int32_t y, const ColorRGBA& color)
{
    if (!CheckPixelAccess())
        return;
    if (image < 0 || image >= m_TexData->m_ImageCount)
    {
        ErrorStringObject(FormatString("SetPixel called on an undefined image (valid values are 0 - %d",
                                       m_TexData->m_ImageCount - 1)
                              .c_str(),
                          GetInstanceID());
        return;
    }
    // GetImageReference also makes the pixels unique, so the write below cannot reach a buffer the
    // device still holds.
    ImageRef reference;
    if (!GetImageReference(reference, image, 0))
    {
        ErrorStringObject(IsCompressedFormat(GetFormat())
                              ? "Unsupported texture format - needs to be ARGB32, RGBA32, "
                                "RGB24, Alpha8 or one of float formats"
                              : "Unable to retrieve image reference",
                          GetInstanceID());
        return;
    }
    SetImagePixel(reference, x, y, m_TextureSettings.m_WrapMode == 1, color);
}

void Texture2D::SetPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorCount,
                          const ColorRGBA* colors, int32_t mip, int32_t image)
{
    // An empty rectangle is accepted before any check, even on a texture that is not readable.
    if (width == 0 || height == 0)
        return;
    if (!CheckPixelAccess())
        return;
    if (mip < 0 || mip >= m_TexData->m_MipCount)
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return;
    }
    if (image < 0 || image >= m_TexData->m_ImageCount)
    {
        ErrorStringObject(FormatString("SetPixels called on an undefined image (valid values are 0 - %d",
                                       m_TexData->m_ImageCount - 1)
                              .c_str(),
                          GetInstanceID());
        return;
    }
    // Must come before the level's address is computed, because it can replace the buffer.
    MakePixelsUnique();
    // Each side halves per level but stops at 1: level 5 of a 64 x 16 texture is 2 x 1.
    const int32_t w = std::max(1, m_TexData->m_Width >> mip);
    const int32_t h = std::max(1, m_TexData->m_Height >> mip);
    uint8_t* level = m_TexData->GetData() + size_t(image) * m_TexData->m_ImageSize +
                     CalculateMipMapOffset(m_TexData->m_Width, m_TexData->m_Height, m_TexData->m_Format, mip);
    SetImagePixels(level, w, h, m_TexData->m_Format, x, y, width, height, colorCount, colors);
}

namespace
{
// Shared body of GetPixels and GetPixels32, which differ in colour type and reader function. data
// is a reference to the texture's own pointer: MakePixelsUnique may replace the buffer, and a
// copied pointer would then go on naming the old one. An empty rectangle counts as success.
template <class Color, class Reader>
bool ReadTexturePixels(Texture2D& texture, SharedTextureData*& data, int32_t x, int32_t y, int32_t width,
                       int32_t height, int32_t mip, Color* colors, int32_t image, Reader reader)
{
    if (width == 0 || height == 0)
        return true;
    if (!texture.CheckPixelAccess())
        return false;
    if (mip < 0 || mip >= data->m_MipCount)
    {
        ErrorStringObject("Invalid mip level", texture.GetInstanceID());
        return false;
    }
    if (image < 0 || image >= data->m_ImageCount)
    {
        ErrorStringObject(FormatString("GetPixels called on an undefined image (valid values are 0 - %d",
                                       data->m_ImageCount - 1)
                              .c_str(),
                          texture.GetInstanceID());
        return false;
    }
    texture.MakePixelsUnique();
    const int32_t w = std::max(1, data->m_Width >> mip);
    const int32_t h = std::max(1, data->m_Height >> mip);
    const uint8_t* level = data->GetData() + size_t(image) * data->m_ImageSize +
                           CalculateMipMapOffset(data->m_Width, data->m_Height, data->m_Format, mip);
    return reader(level, w, h, data->m_Format, x, y, width, height, colors);
}
} // namespace

bool Texture2D::GetPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t mip, ColorRGBA* colors,
                          int32_t image)
{
    return ReadTexturePixels(*this, m_TexData, x, y, width, height, mip, colors, image, GetImagePixels);
}

bool Texture2D::GetPixels32(int32_t x, int32_t y, int32_t width, int32_t height, int32_t mip,
                            ColorRGBA32* colors, int32_t image)
{
    return ReadTexturePixels(*this, m_TexData, x, y, width, height, mip, colors, image, GetImagePixels32);
}

void Texture2D::SetPixels32(int32_t mip, const ColorRGBA32* pixels, int32_t count)
{
    ImageRef level;
    // The array must cover the level exactly, 2048 colours for 64 x 32; any other count is ignored
    // without a message. The product is formed in 64 bits so that it cannot overflow.
    if (!GetImageReference(level, 0, mip) || int64_t(count) != int64_t(level.GetWidth()) * level.GetHeight())
        return;
    // Presents the caller's array as an image of 4 bytes per pixel, so the blit can convert it to
    // the level's format. The const_cast is there for ImageRef's parameter type; the array is the
    // source and is not written.
    ImageRef source(level.GetWidth(), level.GetHeight(), level.GetWidth() * 4, kTexFormatRGBA32,
                    const_cast<ColorRGBA32*>(pixels));
    BlitImage(source, level, 0);
}

// Reads or writes the stored form. The order of the calls is the stored order, so fields cannot be
// moved freely. When reading, values first go into locals and reach the members after they have
// been checked against each other.
template <class TransferFunction> void Texture2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);

    int32_t width = 0, height = 0, imageSize = 0, format = 0, imageCount = 0, mipCount = 1;
    if constexpr (TransferFunction::kIsWriting)
    {
        MakePixelsUnique();
        if (m_TexData != nullptr)
        {
            width = m_TexData->m_Width;
            height = m_TexData->m_Height;
            imageSize = m_TexData->m_ImageSize;
            format = m_TexData->m_Format;
            imageCount = m_TexData->m_ImageCount;
            mipCount = m_TexData->m_MipCount;
        }
    }
    transfer.Transfer(width, "m_Width", kMetaFlagNotEditable);
    transfer.Transfer(height, "m_Height", kMetaFlagNotEditable);
    transfer.Transfer(imageSize, "m_CompleteImageSize", kMetaFlagNotEditable);
    transfer.Transfer(format, "m_TextureFormat", kMetaFlagHidden);
    bool oldMipMapFlag = false;
    bool hasOldMipMapFlag = false;
    if constexpr (TransferFunction::kIsGuidedReader)
    {
        if (transfer.IsStoredVersionAtMost(1))
        {
            // The first version stored a yes or no instead of a count. The count is derived
            // further down, once the sides and format have been read.
            transfer.Transfer(oldMipMapFlag, "m_MipMap");
            hasOldMipMapFlag = true;
        }
        else
            transfer.Transfer(mipCount, "m_MipCount", kMetaFlagNotEditable);
    }
    else
        transfer.Transfer(mipCount, "m_MipCount", kMetaFlagNotEditable);
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", kMetaFlagNotEditable);
    // The two flags before it take a single byte each, so the position is brought back to
    // alignment for the integers that follow.
    transfer.Align();
    transfer.Transfer(imageCount, "m_ImageCount", kMetaFlagNotEditable);
    transfer.Transfer(m_TextureDimension, "m_TextureDimension", kMetaFlagHidden);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_UsageMode, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");

    uint32_t byteCount = 0;
    if constexpr (TransferFunction::kIsWriting)
        // Pixels kept in a streamed-data file have no bytes here.
        byteCount = m_TexData != nullptr && m_TexData->HasPixels()
                        ? static_cast<uint32_t>(m_TexData->m_ImageSize) * m_TexData->m_ImageCount
                        : 0;
    transfer.TransferTypeless(byteCount, "image data", kMetaFlagHidden);

    if constexpr (TransferFunction::kIsReading)
    {
        if (hasOldMipMapFlag)
            mipCount = oldMipMapFlag ? FullMipCount(GetDeviceTextureSize(width, true, format),
                                                    GetDeviceTextureSize(height, true, format))
                                     : 1;
        // The stored sizes come from a file: every size the buffer and its
        // later uploads and pixel accesses depend on must agree before
        // anything is allocated from them.
        bool valid = width >= 0 && width <= kMaxTextureSide && height >= 0 && height <= kMaxTextureSide &&
                     IsValidTextureFormat(format) && imageCount >= 0 && mipCount >= 1;
        // The size functions are called only after the basic ranges hold, so they work with a
        // known format and bounded sides.
        if (valid)
        {
            const int32_t glW = GetDeviceTextureSize(width, mipCount > 1, format);
            const int32_t glH = GetDeviceTextureSize(height, mipCount > 1, format);
            const uint64_t chain = mipCount > 1 ? CalculateImageMipMapSize(width, height, format)
                                                : CalculateImageSize(width, height, format);
            // A 4 x 4 RGBA32 image without mip levels must state an image size of 64, and with one
            // image the byte count must be 64 too. A byte count of 0 is also accepted, for pixels
            // kept in another file. The last test leaves 16 bytes below the signed 32-bit limit.
            valid = mipCount <= std::max(FullMipCount(glW, glH), 1) &&
                    uint64_t(uint32_t(imageSize)) == chain && imageSize >= 0 &&
                    CalculateMipMapOffset(width, height, format, mipCount) <=
                        uint64_t(imageSize) + uint64_t(TextureFormatPadding(format)) &&
                    (uint64_t(byteCount) == uint64_t(imageSize) * uint64_t(imageCount) || byteCount == 0) &&
                    uint64_t(byteCount) <= uint64_t(std::numeric_limits<int32_t>::max() - 16);
        }
        // The previous contents go whether or not the new data is valid, so a failed read does not
        // leave old pixels under new settings.
        RemoveDeviceTextures();
        ReleasePixels();
        uint8_t* destination = nullptr;
        // A texture written without pixels stores zeros throughout (format
        // 0 too): nothing is wrong with it, it just has nothing to keep.
        const bool empty = width == 0 && height == 0 && imageSize == 0 && imageCount == 0 && byteCount == 0;
        if (!valid && !empty)
        {
            ErrorStringObject(
                FormatString("Texture '%s' has invalid stored data (%dx%d, format %d, %d mip levels, "
                             "image size %d, %d images, %u bytes); it keeps no pixels",
                             GetName(), width, height, format, mipCount, imageSize, imageCount, byteCount)
                    .c_str(),
                GetInstanceID());
        }
        if (!valid)
        {
            // Leaves an empty texture with no buffer, a state AwakeAfterLoad, UploadTexture and
            // CheckPixelAccess test for. A usable format is kept; otherwise -1 makes GetFormat
            // answer ARGB32.
            m_Width = m_Height = 0;
            m_Format = IsValidTextureFormat(format) ? format : -1;
            m_GLWidth = m_GLHeight = 0;
            m_MipCount = 1;
        }
        else
        {
            m_Width = width;
            m_Height = height;
            m_Format = format;
            m_GLWidth = GetDeviceTextureSize(width, mipCount > 1, format);
            m_GLHeight = GetDeviceTextureSize(height, mipCount > 1, format);
            // Set before RefreshDeviceSize, which asks HasMipMap when it decides on the wrap mode.
            m_MipCount = mipCount;
            // Data without an image has no pixels to keep (a buffer of only
            // the padding would pass for a whole image at upload).
            // Streamed pixels (no bytes here) keep only the sizes.
            const bool allocate = imageCount > 0 && (byteCount > 0 || m_IsReadable ||
                                                     (transfer.GetFlags() & kTransferAllocatePixels) != 0) &&
                                  (byteCount > 0 || uint64_t(imageSize) * uint64_t(imageCount) == 0);
            m_TexData = SharedTextureData::Create(GetPixelLabel(), width, height, format, imageSize,
                                                  imageCount, mipCount, allocate, allocate);
            // Without allocated pixels the destination stays null, and the buffer serves as a
            // record of the sizes for streaming.
            if (allocate)
                destination = m_TexData->GetData();
            RefreshDeviceSize();
        }
        // Called for a null destination as well, because the stored bytes lie in front of
        // m_StreamData and have to be passed over.
        transfer.TransferTypelessData(byteCount, destination, kMetaFlagHidden);
        // The bytes are read raw, without regard to the format, so data of the other byte order is
        // corrected afterwards in place.
        if (destination != nullptr && TransferSwapsBytes(transfer))
            SwapPixelBytes(destination, byteCount, format);
    }
    else
    {
        transfer.TransferTypelessData(byteCount, m_TexData != nullptr ? m_TexData->GetData() : nullptr,
                                      kMetaFlagHidden);
    }
    transfer.Transfer(m_StreamData, "m_StreamData");
    // This check has to wait until here because m_StreamData is stored after the pixel bytes. A
    // buffer without bytes and without a path would describe pixels that exist nowhere.
    if constexpr (TransferFunction::kIsReading)
    {
        // Without bytes here the pixels must be in the streamed-data file.
        if (m_TexData != nullptr && byteCount == 0 && m_StreamData.path.empty() &&
            uint64_t(m_TexData->m_ImageSize) * uint64_t(m_TexData->m_ImageCount) > 0)
        {
            ErrorStringObject(FormatString("Texture '%s' has invalid stored data (%dx%d, format %d, %d mip levels, "
                                           "image size %d, %d images, %u bytes); it keeps no pixels",
                                           GetName(), m_TexData->m_Width, m_TexData->m_Height, m_TexData->m_Format,
                                           m_TexData->m_MipCount, m_TexData->m_ImageSize, m_TexData->m_ImageCount,
                                           byteCount)
                                  .c_str(),
                              GetInstanceID());
            // Returns the texture to the same empty state that rejected sizes lead to.
            ReleasePixels();
            m_Width = m_Height = 0;
            m_GLWidth = m_GLHeight = 0;
            m_MipCount = 1;
        }
    }
}

NUVRA_IMPLEMENT_OBJECT_CLASS(Texture2D)
} // namespace Nuvra
