#include "Tools/DataWriter/TextureDerivation.h"

#include "Runtime/Textures/ImageDecoder.h"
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

// The image into the texture's level 0 as RGBA32, bottom row first as
// textures keep their rows.
bool DecodePng(const std::vector<uint8_t>& bytes, Texture2D& texture, std::string& error)
{
    PngDecoder decoder;
    MemorySource source;
    SetMemorySource(decoder, source, bytes.data(), bytes.size());
    if (decoder.HasFailed() || decoder.GetWidth() <= 0 || decoder.GetHeight() <= 0)
    {
        error = "is no PNG image";
        return false;
    }
    if (!texture.InitTexture(decoder.GetWidth(), decoder.GetHeight(), kTexFormatRGBA32, 0, 1, -1, nullptr))
    {
        error = "is larger than a texture may be";
        return false;
    }
    ImageRef level0;
    if (!texture.GetImageReference(level0, 0, 0))
    {
        error = "gives no pixels";
        return false;
    }
    decoder.Decode(level0.GetImageData(), level0.GetRowBytes(), true, kTexFormatRGBA32);
    if (decoder.HasFailed())
    {
        error = "is a damaged PNG image";
        return false;
    }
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
    if (!ReadImageFile(resolved, bytes, message) || !DecodePng(bytes, *texture, message))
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
