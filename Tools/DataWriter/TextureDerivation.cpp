#include "Tools/DataWriter/TextureDerivation.h"

#include "Runtime/Textures/ImageFileLoading.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tools/DataWriter/ContentProject.h"
#include "Tools/DataWriter/DerivedData.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

namespace Nuvra::DataWriter
{
namespace
{
std::string s_ContentRoot;

// Image files are outside input: anything larger is refused unread.
constexpr std::uintmax_t kMaxImageFileSize = 64u * 1024u * 1024u;

bool ReadImageFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error)
{
    std::error_code code;
    const std::uintmax_t size = std::filesystem::file_size(path, code);
    if (code)
    {
        error = "cannot be read (" + code.message() + ")";
        return false;
    }
    if (size == 0 || size > kMaxImageFileSize)
    {
        error = size == 0 ? "is empty" : "is larger than an image file may be";
        return false;
    }
    std::ifstream stream(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    if (bytes.size() != size)
    {
        error = "cannot be read";
        return false;
    }
    return true;
}

// The image (PNG or JPEG) into the texture, uncompressed, with its full mip
// chain built from level 0. A file that does not decode fails the build:
// the player's question-mark stand-in must never be stored as content.
bool DecodeImage(const std::vector<uint8_t>& bytes, Texture2D& texture, std::string& error)
{
    // The decoder re-initialises the texture at the image's size, with mips
    // when it has them: 2x2 is the smallest size that has a second level.
    if (!texture.InitTexture(2, 2, kTexFormatRGBA32, Texture2D::kMipMaps, 1, -1, nullptr))
    {
        error = "cannot be given pixels";
        return false;
    }
    if (!DecodeImageIntoTexture(texture, bytes.data(), bytes.size(), false))
    {
        error = "is no PNG or JPEG image, or a damaged one";
        return false;
    }
    texture.RebuildMipMap();
    return true;
}

bool DeriveTexture2D(DerivationContext& context, std::string& error)
{
    auto* texture = dynamic_cast<Texture2D*>(context.m_Object);
    if (texture == nullptr || !context.m_StoreStreamedPixels)
    {
        error = "the texture's derivation was handed another class";
        return false;
    }
    // Cube maps and other derived textures keep their stored pixels.
    if (texture->GetClassID() != Texture2D::kClassID)
        return true;
    const std::string image = texture->GetStreamData().path.c_str();
    if (image.empty())
        return true;
    std::string resolved;
    std::string message;
    if (!ResolveContentPath(s_ContentRoot, image, resolved, message))
    {
        error = "m_StreamData.path: " + message;
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!ReadImageFile(resolved, bytes, message) || !DecodeImage(bytes, *texture, message))
    {
        error = "the image file \"" + image + "\" " + message;
        return false;
    }
    const SharedTextureData& pixels = *texture->GetSharedTextureData();
    const uint8_t* data = pixels.GetData();
    const std::vector<uint8_t> stored(data, data + size_t(pixels.m_ImageSize) * size_t(pixels.m_ImageCount));
    std::string fileName;
    uint64_t offset = 0;
    context.m_StoreStreamedPixels(stored, fileName, offset);
    // Offsets and sizes of streamed data are stored in 32 bits.
    if (offset + stored.size() > std::numeric_limits<uint32_t>::max())
    {
        error = "the streamed pixels of \"" + image + "\" lie beyond what a streamed-data offset can name";
        return false;
    }
    StreamingInfo streamData;
    streamData.offset = static_cast<uint32_t>(offset);
    streamData.size = static_cast<uint32_t>(stored.size());
    streamData.path = fileName.c_str();
    texture->SetStreamedData(streamData);
    return true;
}
} // namespace

void RegisterTextureDerivation(const std::string& contentRoot)
{
    s_ContentRoot = contentRoot;
    RegisterDerivation(Texture2D::kClassID, &DeriveTexture2D);
}
} // namespace Nuvra::DataWriter
