// The procedural output cache: each generated output of a material whose
// loading behaviour caches is one LZ4 block behind a 20-byte header, in a
// download-cache folder named after the material's hash. Cache files are
// outside data: every size in a header is checked against the file and
// against what the output's format implies before anything is allocated.
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Files/Compression/Lz4Compressor.h"
#include "Runtime/Files/Compression/Lz4Decompressor.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/Procedural/ProceduralTexture.h"
#include "Runtime/Textures/Procedural/SubstanceSystem.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace Nuvra
{
namespace
{
// Header layout, little-endian: magic at 0, width at 4 and height at 6 in 16 bits, format at 8,
// user byte at 9, mip count at 10, a zero byte at 11, compressed size at 12 and decoded size at
// 16. The reader and the writer both spell out these offsets, so a change has to touch both.
constexpr size_t kHeaderSize = 20;

// Loading and saving both ask this first. The stale flag shuts the cache off once an input has
// changed, because the files stored under the material's hash then no longer match its inputs.
bool UsesCache(const ProceduralMaterialData& snapshot)
{
    return (snapshot.m_LoadingBehaviour == kGenerateAtLoadCached ||
            snapshot.m_LoadingBehaviour == kNothingAtLoadCached) &&
           (snapshot.m_Flags & kProceduralCacheStale) == 0;
}

void PutU16(uint8_t* at, uint16_t value)
{
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}

// Storing byte by byte makes the file independent of the host's byte order: 0x01020304 becomes 04
// 03 02 01.
void PutU32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(value >> (8 * i));
}

uint16_t GetU16(const uint8_t* at)
{
    return uint16_t(at[0] | (at[1] << 8));
}

// The casts come before the shifts because a uint8_t promotes to int, where a byte of 0x80 or more
// shifted by 24 does not fit.
uint32_t GetU32(const uint8_t* at)
{
    return uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) | (uint32_t(at[3]) << 24);
}

// Bytes of a full image of the output's kit format; 0 for a format outside the table.
uint64_t DecodedSizeOf(int32_t kitFormat, int32_t width, int32_t height, int32_t mipCount)
{
    const int32_t format = SubstanceKitFormatToTextureFormat(kitFormat);
    // Width and height may be zero in a damaged header, and its mip byte can say up to 255. A 256
    // x 256 image has 9 levels at most, so a claim of 10 yields 0, which the reader rejects.
    if (format < 0 || width <= 0 || height <= 0 || mipCount <= 0 ||
        mipCount > static_cast<int32_t>(CalculateMipMapCount3D(width, height, 1)))
        return 0;
    return CalculateMipMapOffset(width, height, format, mipCount);
}

// Drops duplicates of the path as well, and leaves the list as it is when the path is absent.
void RemovePath(std::vector<std::string>& paths, const std::string& path)
{
    paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
}
} // namespace

// Appends the 16 hash bytes in decimal, m_Low before m_High, with no padding or separator: bytes
// 1, 0, 255 add "10255". Loading and saving both find the folder through this name, so changing
// the scheme cuts off existing caches.
std::string ProceduralCacheFolderName(const Hash128& hash)
{
    uint8_t bytes[16];
    std::memcpy(bytes, &hash.m_Low, 8);
    std::memcpy(bytes + 8, &hash.m_High, 8);
    std::string name;
    for (uint8_t byte : bytes)
        name += std::to_string(static_cast<int>(byte));
    return name;
}

std::string ProceduralCacheFileName(const ProceduralOutputDesc& output)
{
    return std::to_string(output.ArchiveUid()) + ".cache";
}

// On success the decoded image is stored under the output's texture ID; on failure the map keeps
// what it had. The path is set before the first check, so the caller can remove the file after a
// failure.
bool ReadProceduralCacheFile(const ProceduralOutputDesc& output, const std::string& folder,
                             std::map<int32_t, SubstanceOutputImage>& images, bool headerOnly, std::string& path)
{
    path = folder + "/" + ProceduralCacheFileName(output);
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::error_code error;
    const uint64_t fileSize = std::filesystem::file_size(path, error);
    uint8_t header[kHeaderSize];
    if (error || fileSize < kHeaderSize || !file.read(reinterpret_cast<char*>(header), kHeaderSize))
        return false;
    const uint32_t compressed = GetU32(header + 12);
    const uint32_t decoded = GetU32(header + 16);
    // The sum is taken in 64 bits, since 0xFFFFFFFF + 20 would wrap to 19 in 32. Requiring an
    // exact match also bounds the buffer allocated below by the real file size: a 1044-byte file
    // must state 1024 compressed bytes.
    if (GetU32(header) != kProceduralCacheMagic || uint64_t(compressed) + kHeaderSize != fileSize || compressed == 0)
        return false;
    // A header-only call confirms the magic and the file length; the image fields and the block
    // stay unchecked and the map untouched.
    if (headerOnly)
        return true;
    SubstanceOutputImage image;
    image.m_Width = GetU16(header + 4);
    image.m_Height = GetU16(header + 6);
    image.m_Format = header[8];
    image.m_UserByte = header[9];
    image.m_MipCount = header[10];
    // A mip count of zero stands for the full chain, by the same rule the writer uses for its
    // size.
    const int32_t mips = image.m_MipCount != 0 ? image.m_MipCount
                                                : static_cast<int32_t>(CalculateMipMapCount3D(image.m_Width,
                                                                                              image.m_Height, 1));
    // The header's decoded size must be what the image it describes takes.
    if (decoded == 0 || decoded != DecodedSizeOf(image.m_Format, image.m_Width, image.m_Height, mips) ||
        decoded > Lz4Decompressor::kSizeLimit)
        return false;
    std::vector<uint8_t> block(compressed);
    if (!file.read(reinterpret_cast<char*>(block.data()), compressed))
        return false;
    // From here until the image is put in the map, an early exit has to free this block itself, as
    // the failure branch below does.
    image.m_Pixels = static_cast<uint8_t*>(SubstanceSystem::OnMalloc(decoded, 16));
    if (image.m_Pixels == nullptr)
        return false;
    Lz4Decompressor decompressor;
    size_t sourceSize = compressed;
    // Goes in as the room available and is compared afterwards as the bytes produced. A block that
    // decodes to less would leave the end of the image unwritten, so it counts as a failure.
    size_t destinationSize = decoded;
    if (!decompressor.DecompressMemory(block.data(), sourceSize, image.m_Pixels, destinationSize) ||
        destinationSize != decoded)
    {
        FreeSubstanceOutputImage(image);
        return false;
    }
    // A new key gives a default image here, while an existing one may hold pixels, which are
    // released before the entry is overwritten. After the assignment the map entry is responsible
    // for the new pixels.
    SubstanceOutputImage& slot = images[output.m_Texture];
    FreeSubstanceOutputImage(slot);
    slot = image;
    return true;
}

bool WriteProceduralCacheFile(const ProceduralOutputDesc& output, const std::string& folder,
                              const SubstanceOutputImage& image, std::string& path)
{
    path = folder + "/" + ProceduralCacheFileName(output);
    std::error_code error;
    // An output that is already baked or generated keeps its existing file, and that counts as
    // success; in other upload states the file is written again.
    if (std::filesystem::exists(path, error) &&
        (output.m_UploadState == kProceduralUploadBaked || output.m_UploadState == kProceduralUploadGenerated))
        return true;
    const int32_t format = SubstanceKitFormatToTextureFormat(image.m_Format);
    const int32_t mips = image.m_MipCount != 0
                             ? image.m_MipCount
                             : static_cast<int32_t>(CalculateMipMapCount3D(image.m_Width, image.m_Height, 1));
    const uint64_t decoded = format < 0 ? 0 : CalculateMipMapOffset(image.m_Width, image.m_Height, format, mips);
    // The old content is gone from here on, so a later failure leaves an empty or partial file,
    // which SaveOutputsToCache removes when it gets false.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    bool ok = false;
    Lz4Compressor compressor;
    const size_t capacity = compressor.GetMaxCompressedSize(decoded);
    std::vector<uint8_t> buffer;
    // Starts as the buffer's capacity; after compression it is the block length that goes into the
    // header and the file.
    size_t compressed = capacity;
    if (capacity == 0 || decoded == 0 || image.m_Pixels == nullptr)
        ErrorString(FormatString("Could not allocate %d bytes for cache data compression", static_cast<int>(capacity))
                        .c_str());
    else
    {
        buffer.resize(capacity);
        if (!compressor.CompressMemory(image.m_Pixels, decoded, buffer.data(), compressed, 0))
            ErrorString("LZ4 compression failure during cache data compression");
        else if (GetSubstanceHostServices().FreeCacheSpace(compressed + kHeaderSize))
        {
            // Reached once the host has made room for header and block together; a refusal logs
            // nothing here and leaves ok false. Zeroing the array gives the unused byte 11 a
            // defined value.
            uint8_t header[kHeaderSize] = {};
            PutU32(header, kProceduralCacheMagic);
            PutU16(header + 4, image.m_Width);
            PutU16(header + 6, image.m_Height);
            header[8] = image.m_Format;
            header[9] = image.m_UserByte;
            header[10] = image.m_MipCount;
            PutU32(header + 12, static_cast<uint32_t>(compressed));
            PutU32(header + 16, static_cast<uint32_t>(decoded));
            ok = compressed != 0 && file.write(reinterpret_cast<const char*>(header), kHeaderSize) &&
                 file.write(reinterpret_cast<const char*>(buffer.data()), static_cast<std::streamsize>(compressed));
            if (!ok)
                ErrorString("Error while writing compressed cache data");
        }
    }
    // Closed before the host is given the path, so this stream no longer holds the file or
    // unwritten data; this happens after a failed write too.
    file.close();
    GetSubstanceHostServices().SetExcludedFromBackup(path);
    return ok;
}

// Reads the outputs that have a texture from the cache into the system's current images. True
// means that none of them failed; the cached set names those that were read, and
// SaveOutputsToCache takes such a set to leave them out.
bool LoadCachedOutputs(SubstanceSystem& system, ProceduralMaterialData& snapshot, std::set<uint32_t>& cached)
{
    if (!UsesCache(snapshot))
        return false;
    SubstanceHostServices& host = GetSubstanceHostServices();
    std::string folder;
    if (!host.GetCacheFolder(ProceduralCacheFolderName(snapshot.m_Hash), true, folder))
        return false;
    std::vector<std::string> paths;
    if (!host.ReadCacheInfo(folder, paths) || paths.empty())
        return false;
    bool result = true;
    std::map<int32_t, SubstanceOutputImage>& images = system.CurrentOutputs();
    for (const ProceduralOutputDesc& output : snapshot.m_Outputs)
    {
        if (output.m_Texture == 0)
            continue;
        std::string path;
        if (ReadProceduralCacheFile(output, folder, images, false, path))
        {
            cached.insert(output.ArchiveUid());
            system.CountCachedOutput();
        }
        else
        {
            // Removing the bad file matters for the next save: WriteProceduralCacheFile can keep a
            // file that exists, so a damaged one could otherwise stay.
            std::error_code error;
            std::filesystem::remove_all(path, error);
            RemovePath(paths, path);
            result = false;
        }
    }
    if (paths.empty())
    {
        host.DeleteCacheFolder(folder);
        return false;
    }
    // Written after the loop so that the stored list no longer names the files removed above.
    host.WriteCacheInfo(folder, paths);
    host.TouchCacheFolder(folder);
    return result;
}

// Writes the current images that did not come from the cache, then registers the folder's files
// with the host. It acts once per material snapshot, as the flag set at the end makes later calls
// return early.
void SaveOutputsToCache(SubstanceSystem& system, ProceduralMaterialData& snapshot, const std::set<uint32_t>& cached)
{
    if (!UsesCache(snapshot) || (snapshot.m_Flags & kProceduralWrittenToCache) != 0)
        return;
    SubstanceHostServices& host = GetSubstanceHostServices();
    std::string folder;
    if (!host.GetCacheFolder(ProceduralCacheFolderName(snapshot.m_Hash), true, folder))
        return;
    std::vector<std::string> paths;
    host.ReadCacheInfo(folder, paths);
    for (const auto& [outputTexture, image] : system.CurrentOutputs())
    {
        // A lambda may not capture a structured binding in every compiler this builds with.
        const auto texture = outputTexture;
        // The images are keyed by texture ID. An image whose texture is not among this material's
        // outputs is skipped, as is one whose uid is in the cached set.
        const auto output = std::find_if(snapshot.m_Outputs.begin(), snapshot.m_Outputs.end(),
                                         [&](const ProceduralOutputDesc& o) { return o.m_Texture == texture; });
        if (output == snapshot.m_Outputs.end() || cached.count(output->ArchiveUid()) != 0)
            continue;
        std::string path;
        if (WriteProceduralCacheFile(*output, folder, image, path))
        {
            // A rewritten or kept file may already be listed, and a second entry would register it
            // twice below.
            if (std::find(paths.begin(), paths.end(), path) == paths.end())
                paths.push_back(path);
        }
        else
        {
            std::error_code error;
            std::filesystem::remove_all(path, error);
            RemovePath(paths, path);
        }
    }
    if (paths.empty())
    {
        host.DeleteCacheFolder(folder);
        return;
    }
    for (const std::string& path : paths)
    {
        std::error_code error;
        const uint64_t length = std::filesystem::file_size(path, error);
        // On error file_size returns the largest possible value, so such a file is registered with
        // length 0 instead.
        host.AddCacheFile(path, error ? 0 : length);
    }
    host.WriteCacheInfo(folder, paths);
    snapshot.m_Flags |= kProceduralWrittenToCache;
}
} // namespace Nuvra
