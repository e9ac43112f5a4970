/*
 * Turns PNG or JPEG bytes into texture pixels in stages: the first byte picks a decoder, the
 * decoder reads the header, the texture is reshaped if the image differs from it, and the pixels
 * are decoded into mip level 0. When any stage fails, the loading path redraws the texture as a
 * small placeholder. The readable flag is cleared only once pixels are in place, and the upload
 * comes last.
 */
#include "Runtime/Textures/ImageFileLoading.h"

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Textures/ImageDecoder.h"
#include "Runtime/Textures/Texture2D.h"

#include <cstring>

namespace Nuvra
{
namespace
{
constexpr uint8_t kJpegFirstByte = 0xFF;
constexpr uint8_t kPngFirstByte = 0x89;
constexpr int32_t kQuestionMarkSide = 8;

// Rows from the bottom; 1 is red, 0 white.
constexpr const char* kQuestionMark[kQuestionMarkSide] = {
    "00011000", "00011000", "00000000", "00011000", "00001100", "01100110", "01100110", "00111100",
};

bool TryDecode(Texture2D& texture, ImageDecoder& decoder, const uint8_t* bytes, size_t byteCount,
               TextureFormat target)
{
    // A local cursor is enough because the header and the pixels are both read before this
    // function returns.
    MemorySource source;
    SetMemorySource(decoder, source, bytes, byteCount);
    if (decoder.HasFailed())
        return false;
    const int32_t width = decoder.GetWidth();
    const int32_t height = decoder.GetHeight();
    // Storage is kept when size and format match and CPU pixels exist. Otherwise it is set up
    // again, carrying over only the request for mips.
    if (width != texture.GetDataWidth() || height != texture.GetDataHeight() ||
        target != texture.GetFormat() || !texture.HasCPUPixels())
    {
        const uint32_t flags = texture.HasMipMap() ? uint32_t(Texture2D::kMipMaps) : 0u;
        if (!texture.InitTexture(width, height, target, flags, 1, -1, nullptr))
            return false;
    }
    ImageRef level0;
    if (!texture.GetImageReference(level0, 0, 0))
        return false;
    decoder.Decode(level0.GetImageData(), level0.GetRowBytes(), true, target);
    return !decoder.HasFailed();
}

bool DrawQuestionMark(Texture2D& texture)
{
    if (!texture.InitTexture(kQuestionMarkSide, kQuestionMarkSide, kTexFormatRGB24, 0, 1, -1, nullptr))
        return false;
    ImageRef image;
    if (!texture.GetImageReference(image, 0, 0))
        return false;
    for (int32_t y = 0; y < kQuestionMarkSide; ++y)
        for (int32_t x = 0; x < kQuestionMarkSide; ++x)
        {
            uint8_t* p = image.GetRowPtr(y) + x * 3;
            const bool red = kQuestionMark[y][x] == '1';
            // Red is 255 for both colours, so green and blue alone tell the mark (255, 0, 0) from
            // the background (255, 255, 255).
            p[0] = 255;
            p[1] = red ? 0 : 255;
            p[2] = red ? 0 : 255;
        }
    return true;
}
} // namespace

bool DecodeImageIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t byteCount, bool compress)
{
    // A compressed texture was asked for, but nothing here compresses on the
    // CPU: the decoded 32-bit image is kept as it is rather than lost.
    const bool keepThirtyTwoBit = compress && GetGraphicsCaps().textureFormatSupported[kTexFormatDXT5];
    // Runs ahead of any write to the pixels, and even when the bytes turn out to be empty.
    texture.MakePixelsUnique();
    if (bytes == nullptr || byteCount == 0)
        return false;
    if (bytes[0] == kJpegFirstByte)
    {
        JpegDecoder decoder;
        return TryDecode(texture, decoder, bytes, byteCount, keepThirtyTwoBit ? kTexFormatRGBA32 : kTexFormatRGB24);
    }
    if (bytes[0] == kPngFirstByte)
    {
        PngDecoder decoder;
        return TryDecode(texture, decoder, bytes, byteCount, keepThirtyTwoBit ? kTexFormatRGBA32 : kTexFormatARGB32);
    }
    return false;
}

bool LoadImageIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t byteCount, bool compress,
                          bool markNonReadable)
{
    // A successful decode short-circuits the placeholder, so false means that both attempts
    // failed.
    if (!DecodeImageIntoTexture(texture, bytes, byteCount, compress) && !DrawQuestionMark(texture))
        return false;
    if (markNonReadable)
        texture.SetIsReadable(false);
    return true;
}

bool LoadImageIntoTextureAndApply(Texture2D& texture, const uint8_t* bytes, size_t byteCount, bool compress,
                                  bool markNonReadable)
{
    if (!LoadImageIntoTexture(texture, bytes, byteCount, compress, markNonReadable))
        return false;
    // The format is asked for after loading, since loading may have changed it.
    if (IsCompressedFormat(texture.GetFormat()))
        texture.UpdateImageData();
    else
        texture.UpdateImageDataAndMips();
    return true;
}
} // namespace Nuvra
