/*
 * Finds GI data files by content hash, opens them and creates the images and textures that the GI
 * code works with. LoadGIDataItem is the main path: it builds the file name from hash and
 * extension, opens the file in the scene's folder or an archive's fallback folder, and passes a
 * stream to the caller's reader. ReadGIImage decodes one such stream into a GIImage, whose pixels
 * come from the kMemGI heap and go back to it. The texture factories stand apart from the files
 * and return cleared, uploaded RGBA32 objects.
 */
#include "Runtime/Lighting/GI/GIDataFiles.h"

#include "Platform/GIKit/KitStream.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemTypes.h"
#include "Runtime/Files/PathUtilities.h"
#include "Runtime/Lighting/GI/NuvraGeoStream.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureFormat.h"

#include <cstring>
#include <string_view>

namespace Nuvra
{
namespace
{
constexpr std::string_view kArchivePrefix = "archive:/";
constexpr int32_t kGIImageTexelSize = 4;
constexpr int32_t kUsageRGBM = 2;

const char* const kPlatformNames[] = {"ref", "sse", "nil", "ps3", "nil", "neo"};

// Without a file system this answers true, which keeps OpenIn from calling ToAbsolutePath on a
// null pointer. Folders claimed by a registered handler count as absolute, so their paths are
// passed on unchanged.
bool IsAbsoluteFolder(const char* folder)
{
    FileSystem* files = GetFileSystem();
    return files == nullptr || files->IsClaimedByRegisteredHandler(folder) || files->IsAbsolutePath(folder);
}

bool OpenIn(FileAccessor& accessor, std::string_view folder, const char* name)
{
    EngineString path = JoinPath(folder, name);
    // A string_view need not end in a null character, so the folder is copied before its c_str is
    // used.
    const EngineString folderText(folder);
    if (!IsAbsoluteFolder(folderText.c_str()))
        path = GetFileSystem()->ToAbsolutePath(path.c_str());
    FileSystemEntry entry(path.c_str());
    return accessor.Open(entry, kFileOpenRead, 0);
}

// Shared by both texture factories: the object as the GI code owns it.
template <class T> T* MakeGIObject(const char* name)
{
    T* texture = static_cast<T*>(T::Produce(kMemBaseObject, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    // Registered before any further set-up, so the factories can dispose of a texture whose
    // InitTexture fails with DestroySingleObject.
    RegisterRuntimeObject(texture);
    texture->ResetToDefaults();
    texture->SetHideFlags(kGIObjectHideFlags);
    texture->SetName(name);
    return texture;
}

// Zeroes the top level of each image, a cubemap face being one image. It goes row by row through
// GetRowPtr, so it does not assume that rows are contiguous. The row size is that of RGBA32, the
// format both factories use: 64 bytes for 16 texels.
void ClearImages(Texture2D& texture, int32_t imageCount)
{
    texture.MakePixelsUnique();
    for (int32_t image = 0; image < imageCount; ++image)
    {
        ImageRef reference;
        if (!texture.GetImageReference(reference, image, 0))
            continue;
        for (int32_t y = 0; y < reference.GetHeight(); ++y)
            std::memset(reference.GetRowPtr(y), 0, size_t(reference.GetWidth()) * GetBytesPerPixel(kTexFormatRGBA32));
    }
}
} // namespace

// Both -1 and 5 give "neo"; 1 gives "sse"; anything else outside 0 to 5 gives "nil". The bound
// must follow the length of kPlatformNames.
const char* GetGIPlatformName(int32_t index)
{
    if (index == -1)
        return "neo";
    if (index < 0 || index > 5)
        return "nil";
    return kPlatformNames[index];
}

// Only these three tags get a platform suffix: "iws" with index 1 becomes "iws.sse", while other
// tags come back unchanged.
EngineString GIDataExtension(const char* tag, int32_t platformIndex)
{
    EngineString extension(tag);
    if (extension == "iws" || extension == "rsc" || extension == "rpc")
    {
        extension += ".";
        extension += GetGIPlatformName(platformIndex);
    }
    return extension;
}

// The first two digits also name the subfolder: a hash starting with 3fa2 is stored under "3f/",
// with all its digits repeated in the file name.
EngineString GIDataFileName(const Hash128& hash, const char* extension)
{
    const EngineString digits = Hash128ToString(hash);
    EngineString name(digits.c_str(), 2);
    name += "/";
    name += digits;
    name += ".";
    name += extension;
    return name;
}

// On success the accessor is left open and the caller closes it. kGIDataQuiet silences the error
// message but does not change the result.
bool OpenGIDataFile(FileAccessor& accessor, const char* folder, const char* name, uint32_t flags)
{
    if (OpenIn(accessor, folder, name))
        return true;
    const std::string_view folderText(folder);
    if (folderText.substr(0, kArchivePrefix.size()) == kArchivePrefix)
    {
        // A scene inside an archive keeps its GI data two folders up, in "Lightmaps".
        const EngineString grandparent = GetParentPath(GetParentPath(folderText));
        if (OpenIn(accessor, JoinPath(grandparent, "Lightmaps"), name))
            return true;
    }
    if ((flags & kGIDataQuiet) == 0)
        ErrorString(FormatString("Failed opening GI file: '%s'.\n", name).c_str());
    return false;
}

// With kGIDataQuiet a reader's failure also returns true, so true then says only that the file was
// opened.
bool LoadGIDataItem(const char* folder, const Hash128& hash, const char* extension, uint32_t flags,
                    GIDataReader reader, void* destination)
{
    const EngineString name = GIDataFileName(hash, extension);
    FileAccessor accessor;
    if (!OpenGIDataFile(accessor, folder, name.c_str(), flags))
        return false;
    NuvraGeoStream stream(accessor);
    const bool produced = reader(stream, destination);
    // Closed only after the reader has finished, since the stream reads through the accessor, and
    // before the result is tested, so that each outcome closes it.
    accessor.Close();
    if (produced)
        return true;
    if ((flags & kGIDataQuiet) != 0)
        return true;
    ErrorString(FormatString("Failed reading from: '%s'.\n", name.c_str()).c_str());
    return false;
}

// A size of zero or less gives an image without pixels. The pixels are not cleared, and if their
// allocation fails the image is still returned, so m_Data needs its own check.
GIImage* CreateGIImage(int32_t width, int32_t height)
{
    GIImage* image = NUVRA_NEW(GIImage, kMemGI)();
    if (image == nullptr)
        return nullptr;
    image->m_Width = width;
    image->m_Height = height;
    if (width > 0 && height > 0)
        image->m_Data = NUVRA_MALLOC_ALIGNED(kMemGI, size_t(width) * size_t(height) * kGIImageTexelSize, 16);
    return image;
}

void DestroyGIImage(GIImage* image)
{
    if (image == nullptr)
        return;
    NUVRA_FREE(kMemGI, image->m_Data);
    NUVRA_DELETE(image, kMemGI);
}

// The stream holds width and height as 32-bit integers, then four bytes per texel. The image
// changes only after a complete read; a failure leaves its old pixels and size in place.
bool ReadGIImage(GIImage& image, GIKit::Stream& stream)
{
    int32_t width = 0, height = 0;
    if (stream.Read(&width, sizeof(width), 1) != 1 || stream.Read(&height, sizeof(height), 1) != 1)
        return false;
    // Two negative sizes multiply to a positive count: corrupt, not empty.
    if (width < 0 && height < 0)
        return false;
    const int64_t texels = int64_t(width) * int64_t(height);
    // A zero size, or just one negative size such as -4 x 8, counts as empty: the read succeeds
    // and the image stays as it was.
    if (texels <= 0)
        return true;
    // Checked before anything is allocated: the stored size must fit the
    // bytes the file still holds (64-bit, so the product cannot overflow).
    const uint64_t bytes = uint64_t(texels) * kGIImageTexelSize;
    // The SIZE_MAX test matters where size_t has 32 bits; the cast below would otherwise cut the
    // size short.
    if (bytes > stream.GetRemaining() || bytes > SIZE_MAX)
        return false;
    void* data = NUVRA_MALLOC_ALIGNED(kMemGI, size_t(bytes), 16);
    if (data == nullptr)
        return false;
    if (stream.Read(data, kGIImageTexelSize, size_t(texels)) != size_t(texels))
    {
        NUVRA_FREE(kMemGI, data);
        return false;
    }
    NUVRA_FREE(kMemGI, image.m_Data);
    image.m_Data = data;
    image.m_Width = width;
    image.m_Height = height;
    return true;
}

// Kinds 2 and 3 are marked as RGBM with stored colour space 0, the others get usage 0 and space 1.
// Filter mode 0 is set for kinds 0, 1, 2 and 7 only, so kind 3 is RGBM without it.
Texture2D* CreateGITexture(int32_t width, int32_t height, int32_t kind, const char* name)
{
    Texture2D* texture = MakeGIObject<Texture2D>(name);
    if (texture == nullptr)
        return nullptr;
    if (!texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, -1, nullptr))
    {
        DestroySingleObject(texture);
        return nullptr;
    }
    const bool rgbm = kind == 2 || kind == 3;
    texture->SetUsageMode(rgbm ? kUsageRGBM : 0);
    texture->SetStoredColorSpace(rgbm ? 0 : 1);
    if (kind == 0 || kind == 1 || kind == 2 || kind == 7)
        texture->SetFilterMode(0);
    // Cleared before the upload, so that the uploaded copy starts at zero as well.
    ClearImages(*texture, 1);
    texture->UpdateImageData();
    return texture;
}

Cubemap* CreateGICubemap(int32_t edgeSize, bool mipmaps)
{
    Cubemap* cube = MakeGIObject<Cubemap>("Nuvra GI cubemap");
    if (cube == nullptr)
        return nullptr;
    if (!cube->InitTexture(edgeSize, edgeSize, kTexFormatRGBA32, mipmaps ? uint32_t(Texture2D::kMipMaps) : 0u,
                           Cubemap::kFaceCount, -1, nullptr))
    {
        DestroySingleObject(cube);
        return nullptr;
    }
    cube->SetFilterMode(2);
    cube->SetUsageMode(kUsageRGBM);
    cube->SetStoredColorSpace(0);
    ClearImages(*cube, Cubemap::kFaceCount);
    // The faces are already zero here, so the lower mips are built from cleared texels.
    if (mipmaps)
        cube->UpdateImageDataAndMips();
    else
        cube->UpdateImageData();
    return cube;
}
} // namespace Nuvra
