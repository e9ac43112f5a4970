/*
 * Builds, resizes, converts and pads pixel images, and does the byte arithmetic for textures and
 * their mip chains. An image without usable pixels is marked by a null m_Image, and the blits,
 * resampling and edge padding test for that before touching memory. BlitImage is the entry point
 * for copying between images: high quality mode picks a working format and goes through
 * ResampleImage, while the other modes go straight to the BlitPixels kernels. OwnedImage reuses
 * those blits on a buffer it allocates and frees itself. The mip functions assume one contiguous
 * buffer, largest level first.
 */
#include "Runtime/Textures/Image.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Textures/BlitPixels.h"
#include "Runtime/Textures/HalfFloat.h"

#include <stb/stb_image_resize.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Nuvra
{
bool IsValidImageFormat(TextureFormat format)
{
    return (format >= 1 && format <= 8) || (format >= 13 && format <= 21) || format == 23 ||
           format == kTexFormatABGR32;
}

// The size, stride and format are stored even when they are rejected. Only m_Image stays null
// then, so callers must test HasPixels rather than the width or height.
ImageRef::ImageRef(int32_t width, int32_t height, int32_t rowBytes, TextureFormat format, void* pixels)
    : m_Format(format), m_Width(width), m_Height(height), m_RowBytes(rowBytes)
{
    if (width > 0 && height > 0 && IsValidImageFormat(format))
        m_Image = static_cast<uint8_t*>(pixels);
}

// Returns a view on the same memory, so it is valid only as long as the parent's pixels are. It
// keeps the parent's row stride, which makes GetRowPtr on the view step over the pixels outside
// the rectangle.
ImageRef ImageRef::GetSubImage(int32_t x, int32_t y, int32_t width, int32_t height) const
{
    if (m_Image == nullptr)
        return ImageRef(0, 0, m_RowBytes, m_Format, nullptr);
    // The origin is clamped before the size is applied. In an image 64 wide, x = 60 with width 8
    // gives 4 columns, and x = 70 gives x0 = 64 and no columns, which the constructor turns into a
    // view without pixels.
    const int32_t x0 = std::clamp(x, 0, m_Width);
    const int32_t y0 = std::clamp(y, 0, m_Height);
    const int32_t subWidth = std::max(0, std::min(x0 + width, m_Width) - x0);
    const int32_t subHeight = std::max(0, std::min(y0 + height, m_Height) - y0);
    return ImageRef(subWidth, subHeight, m_RowBytes, m_Format,
                    GetRowPtr(y0) + size_t(x0) * GetKernelBytesPerPixel(m_Format));
}

void ImageRef::FlipVertical()
{
    if (HasPixels())
        FlipPixelsVertical(*this);
}

void ImageRef::ClearImage(ColorRGBA32 color, int channelMask)
{
    if (HasPixels())
        ClearPixels(*this, color, channelMask);
}

void ImageRef::BlitImageAt(const ImageRef& source, int32_t x, int32_t y)
{
    if (HasPixels() && source.HasPixels())
        BlitPixelsAt(source, *this, x, y);
}

OwnedImage::OwnedImage(int32_t width, int32_t height, TextureFormat format)
{
    m_Width = width;
    m_Height = height;
    m_Format = format;
    // The qualified name is needed because the member GetRowBytes() hides the namespace function
    // of the same name.
    m_RowBytes = ::Nuvra::GetRowBytes(width, format);
    Allocate();
}

OwnedImage::~OwnedImage()
{
    Free();
}

// Allocates from the current size, format and stride. It overwrites m_Image without releasing it,
// so a caller that already holds a buffer must call Free first. An invalid description leaves the
// image without pixels, and the pixel bytes of a new buffer are not initialised.
void OwnedImage::Allocate()
{
    m_Image = nullptr;
    if (m_Width <= 0 || m_Height <= 0 || !IsValidImageFormat(m_Format) || m_RowBytes <= 0)
        return;
    const size_t size = size_t(m_RowBytes) * size_t(m_Height) + kImagePadding;
    m_Image = static_cast<uint8_t*>(NUVRA_MALLOC(kMemNewDelete, size));
    // The kernels may read past the last row; those bytes must be defined.
    std::memset(m_Image + size - kImagePadding, 0, kImagePadding);
}

// Resets the pointer, so a second call, or the destructor after a Free, does nothing.
void OwnedImage::Free()
{
    if (m_Image != nullptr)
        NUVRA_FREE(kMemNewDelete, m_Image);
    m_Image = nullptr;
}

// Gives the image a new description but does not convert the old pixels: after the call their
// contents should be treated as undefined. An invalid size or format drops the buffer.
void OwnedImage::SetImageSize(int32_t width, int32_t height, TextureFormat format, bool exactSize)
{
    // Must be computed before the members are overwritten. It measures the current description,
    // not the original allocation: after a large buffer is kept for a smaller image, growing back
    // to the first size allocates again. With no buffer, -1 stands for no capacity.
    const int64_t oldSize =
        m_Image != nullptr ? int64_t(m_Height) * m_RowBytes + GetBytesPerPixel(m_Format) : -1;
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_RowBytes = ::Nuvra::GetRowBytes(width, format);
    const int64_t newSize = int64_t(height) * m_RowBytes + GetBytesPerPixel(format);
    const bool valid = width > 0 && height > 0 && IsValidImageFormat(format);
    if (m_Image != nullptr && valid && (exactSize ? oldSize == newSize : oldSize >= newSize))
        return;
    Free();
    Allocate();
}

void OwnedImage::CopyFrom(const ImageRef& source, bool exactSize)
{
    // Copying an image onto itself must stop here, because SetImageSize could free the pixels
    // about to be read. The test compares object addresses only, so source must not be a separate
    // view into this image's buffer.
    if (&source == this)
        return;
    SetImageSize(source.GetWidth(), source.GetHeight(), source.GetFormat(), exactSize);
    BlitImage(source, *this, kImageBlitCopy);
}

// Converts into a second image and then takes over its buffer, since the blit needs the old pixels
// intact while it writes the new ones. When size and format already match, mode has no effect.
void OwnedImage::Reformat(int32_t width, int32_t height, TextureFormat format, int mode)
{
    if (width == m_Width && height == m_Height && format == m_Format)
        return;
    OwnedImage fresh(width, height, format);
    BlitImage(*this, fresh, mode);
    Free();
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_RowBytes = fresh.m_RowBytes;
    m_Image = fresh.m_Image;
    // Ownership has moved to this image. Without the reset, the destructor of fresh would free the
    // buffer now in use.
    fresh.m_Image = nullptr;
}

// ---- Size arithmetic ---------------------------------------------------------

uint32_t CalculateMipMapCount3D(int32_t width, int32_t height, int32_t depth)
{
    // The 0 in the list turns negative sizes into a count of 0 instead of a huge unsigned value.
    // The loop counts the bits of the largest side: 64 gives 7 levels and 5 gives 3 (5, 2, 1).
    uint32_t largest = static_cast<uint32_t>(std::max({width, height, depth, 0}));
    uint32_t count = 0;
    while (largest != 0)
    {
        ++count;
        largest >>= 1;
    }
    return count;
}

uint32_t CalculateImageSize(int32_t width, int32_t height, TextureFormat format)
{
    if (width <= 0 || height <= 0)
        return 0;
    const uint32_t w = static_cast<uint32_t>(width);
    const uint32_t h = static_cast<uint32_t>(height);
    // Partial blocks count as whole ones: 10 x 10 pixels take 3 x 3 blocks, which is 72 bytes at 8
    // bytes a block.
    const uint32_t blocks = ((w + 3) / 4) * ((h + 3) / 4);
    switch (format)
    {
    case 11:
    case 12:
    case 36:
        return blocks * 16;
    case 10:
    case 35:
        return blocks * 8;
    case 30:
    case 31:
        // Two bits per pixel with a minimum size of 16 x 8, so a 4 x 4 level still takes 8 * 32 /
        // 8 = 32 bytes. The next case is the four-bit form with a minimum of 8 x 8, also 32 bytes.
        return (std::max(h, 8u) * (w < 16 ? 32 : 2 * w) + 7) / 8;
    case 32:
    case 33:
        return (std::max(h, 8u) * (w < 8 ? 32 : 4 * w) + 7) / 8;
    case 34:
    case 41:
    case 42:
    case 45:
    case 46:
        // Four bits per pixel, and never less than one 4 x 4 block: a 1 x 1 level gives (4 * 16 +
        // 7) / 8 = 8 bytes. The case below doubles the bits, so its smallest level is 16 bytes.
        return (std::max(h, 4u) * (w < 4 ? 16 : 4 * w) + 7) / 8;
    case 43:
    case 44:
    case 47:
        return (std::max(h, 4u) * (w < 4 ? 32 : 8 * w) + 7) / 8;
    case 21:
        return w * h * 2;
    default:
        break;
    }
    if (format >= 48 && format <= 59)
    {
        // The twelve formats are two runs of six with the same block sides, so 50 and 56 both give
        // 6. A block takes 16 bytes whatever its side: 10 x 10 pixels at side 6 need 2 x 2 blocks,
        // or 64 bytes.
        static constexpr uint32_t kSides[6] = {4, 5, 6, 8, 10, 12};
        const uint32_t side = kSides[(format - 48) % 6];
        return ((w + side - 1) / side) * ((h + side - 1) / side) * 16;
    }
    return h * static_cast<uint32_t>(GetRowBytes(width, format));
}

// Sums the sizes of the levels before mipLevel, with each side held at 1 or more. For 8 x 8 in
// format 10 the levels take 32, 8, 8 and 8 bytes, so level 2 starts at byte 40.
uint32_t CalculateMipMapOffset(int32_t width, int32_t height, TextureFormat format, int32_t mipLevel)
{
    if (width == 0 || height == 0 || mipLevel <= 0)
        return 0;
    uint32_t offset = 0;
    for (int32_t level = 0; level < mipLevel; ++level)
        offset += CalculateImageSize(std::max(1, width >> level), std::max(1, height >> level), format);
    return offset;
}

uint32_t CalculateImageMipMapSize(int32_t width, int32_t height, TextureFormat format)
{
    // The offset of the level just past the last one is the size of the whole chain: 56 bytes for
    // 8 x 8 in format 10.
    return CalculateMipMapOffset(width, height, format,
                                 static_cast<int32_t>(CalculateMipMapCount3D(width, height, 1)));
}

// ---- Blits and resampling -----------------------------------------------------

namespace
{
// How stb_image_resize should read a pixel: the component type, the number of components and the
// index of alpha among them. The order of the colour components does not matter to the filter, so
// RGB and BGR layouts share an entry.
struct ResampleChannels
{
    stbir_datatype type;
    int channels;
    int alpha;
};

// Returns false and leaves out unset for formats that cannot be resampled directly, such as the
// packed 16-bit ones.
bool GetResampleChannels(TextureFormat format, ResampleChannels& out)
{
    switch (format)
    {
    case kTexFormatAlpha8:
        out = {STBIR_TYPE_UINT8, 1, 0};
        return true;
    case kTexFormatRGB24:
    case kTexFormatBGR24:
        out = {STBIR_TYPE_UINT8, 3, STBIR_ALPHA_CHANNEL_NONE};
        return true;
    case kTexFormatRGBA32:
    case kTexFormatBGRA32:
        out = {STBIR_TYPE_UINT8, 4, 3};
        return true;
    case kTexFormatARGB32:
        out = {STBIR_TYPE_UINT8, 4, 0};
        return true;
    case kTexFormatARGBFloat:
        out = {STBIR_TYPE_FLOAT, 4, 0};
        return true;
    case kTexFormatRGBAFloat:
        out = {STBIR_TYPE_FLOAT, 4, 3};
        return true;
    case kTexFormatRGBFloat:
        out = {STBIR_TYPE_FLOAT, 3, STBIR_ALPHA_CHANNEL_NONE};
        return true;
    default:
        return false;
    }
}

// Candidate working formats in order of preference; the first that equals the source or the
// destination wins. GetResampleChannels must accept each entry, or ResampleImage would silently do
// nothing. Between RGBA32 and RGB24 the choice is RGB24, whichever side it is on.
constexpr TextureFormat kHighQualityFormats[] = {
    kTexFormatRGB24,    kTexFormatBGR24,     kTexFormatRGBA32,    kTexFormatBGRA32, kTexFormatARGB32,
    kTexFormatRGBFloat, kTexFormatARGBFloat, kTexFormatRGBAFloat, kTexFormatAlpha8,
};

// Resampling needs the same format on both sides, so this picks one working format and converts
// before the resize, after it, or both.
void BlitHighQuality(const ImageRef& source, ImageRef& destination)
{
    const TextureFormat src = source.GetFormat();
    const TextureFormat dst = destination.GetFormat();
    TextureFormat working = 0;
    for (TextureFormat candidate : kHighQualityFormats)
        if (candidate == src || candidate == dst)
        {
            working = candidate;
            break;
        }
    if (working == 0)
    {
        // Neither side can be resampled directly, so an 8-bit format is chosen. The 4444 formats
        // are tested before RGB565 so that alpha survives the resize if one side has it. Any other
        // pair leaves the destination untouched.
        if (src == kTexFormatARGB4444 || dst == kTexFormatARGB4444)
            working = kTexFormatARGB32;
        else if (src == kTexFormatRGBA4444 || dst == kTexFormatRGBA4444)
            working = kTexFormatRGBA32;
        else if (src == kTexFormatRGB565 || dst == kTexFormatRGB565)
            working = kTexFormatRGB24;
        else
            return;
    }
    if (src == working && dst == working)
    {
        ResampleImage(source, destination, false);
    }
    else if (src == working)
    {
        // The source is already in the working format: resize first, then convert at the
        // destination size.
        OwnedImage temp(destination.GetWidth(), destination.GetHeight(), src);
        ResampleImage(source, temp, false);
        BlitPixels(temp, destination, 0);
    }
    else if (dst == working)
    {
        // The destination is in the working format: convert at the source size, then resize
        // straight into the destination without a second temporary.
        OwnedImage temp(source.GetWidth(), source.GetHeight(), dst);
        BlitPixels(source, temp, 0);
        ResampleImage(temp, destination, false);
    }
    else
    {
        OwnedImage converted(source.GetWidth(), source.GetHeight(), working);
        BlitPixels(source, converted, 0);
        OwnedImage resampled(destination.GetWidth(), destination.GetHeight(), working);
        ResampleImage(converted, resampled, false);
        BlitPixels(resampled, destination, 0);
    }
}
} // namespace

void ResampleImage(const ImageRef& source, ImageRef& destination, bool sRGB)
{
    ResampleChannels channels;
    if (!source.HasPixels() || !destination.HasPixels() || source.GetFormat() != destination.GetFormat() ||
        !GetResampleChannels(source.GetFormat(), channels))
        return;
    // The filter is chosen for each axis on its own: going from 64 x 64 to 32 x 128 uses Mitchell
    // across and the B-spline down. An axis that keeps its size also takes the B-spline.
    const stbir_filter horizontal =
        destination.GetWidth() < source.GetWidth() ? STBIR_FILTER_MITCHELL : STBIR_FILTER_CUBICBSPLINE;
    const stbir_filter vertical =
        destination.GetHeight() < source.GetHeight() ? STBIR_FILTER_MITCHELL : STBIR_FILTER_CUBICBSPLINE;
    // The 0 after the alpha index is the flags argument. Without the premultiplied flag, stb
    // weights colour by alpha while filtering, so transparent pixels do not bleed their colour
    // into visible ones. Passing both strides lets sub-image views be resized in place in their
    // parents.
    stbir_resize(source.GetImageData(), source.GetWidth(), source.GetHeight(), source.GetRowBytes(),
                 destination.GetImageData(), destination.GetWidth(), destination.GetHeight(),
                 destination.GetRowBytes(), channels.type, channels.channels, channels.alpha, 0,
                 STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP, horizontal, vertical,
                 sRGB ? STBIR_COLORSPACE_SRGB : STBIR_COLORSPACE_LINEAR, nullptr);
}

void BlitImage(const ImageRef& source, ImageRef& destination, int mode)
{
    if (!source.HasPixels() || !destination.HasPixels())
        return;
    if (mode == kImageBlitHighQuality)
        BlitHighQuality(source, destination);
    else
        BlitPixels(source, destination, mode);
}

// Repeats the last content column and row outwards to fill the rest of the image; the content
// starts at column 0 of row 0. With 3 x 3 content in a 4 x 4 image, column 3 copies column 2 and
// row 3 copies row 2. Content at least as large as the image changes nothing.
void PadImageEdges(ImageRef& image, int32_t contentWidth, int32_t contentHeight)
{
    if (!image.HasPixels() || contentWidth <= 0 || contentHeight <= 0)
        return;
    const int32_t bpp = GetKernelBytesPerPixel(image.GetFormat());
    contentWidth = std::min(contentWidth, image.GetWidth());
    contentHeight = std::min(contentHeight, image.GetHeight());
    for (int32_t y = 0; y < contentHeight; ++y)
    {
        uint8_t* row = image.GetRowPtr(y);
        const uint8_t* edge = row + size_t(contentWidth - 1) * bpp;
        for (int32_t x = contentWidth; x < image.GetWidth(); ++x)
            std::memcpy(row + size_t(x) * bpp, edge, bpp);
    }
    const uint8_t* lastRow = image.GetRowPtr(contentHeight - 1);
    for (int32_t y = contentHeight; y < image.GetHeight(); ++y)
    {
        uint8_t* row = image.GetRowPtr(y);
        std::memcpy(row, lastRow, size_t(contentWidth) * bpp);
        const uint8_t* corner = lastRow + size_t(contentWidth - 1) * bpp;
        for (int32_t x = contentWidth; x < image.GetWidth(); ++x)
            std::memcpy(row + size_t(x) * bpp, corner, bpp);
    }
}

// Copies compressed blocks into the start of a larger block grid without decoding them. The
// destination must have at least as many block columns and rows as the source, because whole
// source rows are copied without clamping.
void PadCompressedImage(TextureFormat format, const uint8_t* source, int32_t sourceWidth,
                        int32_t sourceHeight, uint8_t* destination, int32_t destWidth, int32_t destHeight,
                        bool zeroFill)
{
    int32_t blockBytes = 16;
    switch (format)
    {
    case 10:
    case 34:
    case 35:
    case 41:
    case 42:
    case 45:
    case 46:
        blockBytes = 8;
        break;
    default:
        break;
    }
    int32_t side = 4;
    if (format >= 48 && format <= 59)
    {
        static constexpr int32_t kSides[6] = {4, 5, 6, 8, 10, 12};
        side = kSides[(format - 48) % 6];
    }
    const int32_t sourceColumns = (sourceWidth + side - 1) / side;
    const int32_t sourceRows = (sourceHeight + side - 1) / side;
    const int32_t destColumns = (destWidth + side - 1) / side;
    const int32_t destRows = (destHeight + side - 1) / side;
    // A row here is a row of blocks. In format 10, a 5 x 5 source has 2 columns (16 bytes) and a
    // 16 x 16 destination has 4 (32 bytes), so 16 bytes are copied and 16 are padding in each of
    // the first two rows.
    const size_t sourceRowBytes = size_t(sourceColumns) * blockBytes;
    const size_t destRowBytes = size_t(destColumns) * blockBytes;
    for (int32_t row = 0; row < sourceRows; ++row)
    {
        uint8_t* out = destination + row * destRowBytes;
        std::memcpy(out, source + row * sourceRowBytes, sourceRowBytes);
        if (zeroFill && destRowBytes > sourceRowBytes)
            std::memset(out + sourceRowBytes, 0, destRowBytes - sourceRowBytes);
    }
    // Without zeroFill the padding blocks keep whatever the destination held before.
    if (zeroFill)
        for (int32_t row = sourceRows; row < destRows; ++row)
            std::memset(destination + row * destRowBytes, 0, destRowBytes);
}

// Fills in the levels after the first, each from the one before it. The buffer must already have
// room for the full chain, with rows of exactly width * bpp bytes and no gap between slices or
// levels.
void CreateMipMap(uint8_t* pixels, int32_t width, int32_t height, int32_t depth, TextureFormat format)
{
    const uint32_t levels = CalculateMipMapCount3D(width, height, depth);
    if (levels < 2 || pixels == nullptr)
        return;
    const int32_t bpp = GetKernelBytesPerPixel(format);
    if (bpp <= 0)
        return;
    uint8_t* level = pixels;
    int32_t w = width, h = height, d = std::max(depth, 1);
    for (uint32_t m = 1; m < levels; ++m)
    {
        const int32_t nw = std::max(1, w / 2), nh = std::max(1, h / 2), nd = std::max(1, d / 2);
        const size_t sliceBytes = size_t(w) * h * bpp;
        const size_t nextSliceBytes = size_t(nw) * nh * bpp;
        // A level starts after all the depth slices of the previous one: 4 x 4 x 4 at 4 bytes a
        // pixel has 64-byte slices, so the next level is at byte 256.
        uint8_t* next = level + sliceBytes * d;
        if (d <= 1)
        {
            BlitPixels(ImageRef(w, h, w * bpp, format, level), ImageRef(nw, nh, nw * bpp, format, next), 2);
        }
        else
        {
            // For volumes, two neighbouring slices are each scaled down, one into the output and
            // one into this temporary, and then averaged. The loops use one offset for both
            // buffers, so their rows must have the same length.
            OwnedImage second(nw, nh, format);
            for (int32_t k = 0; k < nd; ++k)
            {
                uint8_t* out = next + nextSliceBytes * k;
                // Output slice k comes from slices 2k and 2k + 1. With an odd depth the last slice
                // is not read: depth 5 gives 2 slices, made from 0 to 3.
                const int32_t a = std::min(2 * k, d - 1), b = std::min(2 * k + 1, d - 1);
                ImageRef first(nw, nh, nw * bpp, format, out);
                BlitPixels(ImageRef(w, h, w * bpp, format, level + sliceBytes * a), first, 2);
                BlitPixels(ImageRef(w, h, w * bpp, format, level + sliceBytes * b), second, 2);
                const size_t values = nextSliceBytes;
                if (IsHalfFormat(format))
                {
                    for (size_t i = 0; i + 1 < values; i += 2)
                    {
                        uint16_t x, y;
                        std::memcpy(&x, out + i, 2);
                        std::memcpy(&y, second.GetImageData() + i, 2);
                        // Halves must be averaged as floats, since their bit patterns are not
                        // linear: 1.0 (0x3C00) and 3.0 (0x4200) give 2.0 (0x4000), while averaging
                        // the bits would give 0x3F00, which is 1.75.
                        const uint16_t avg = FloatToHalf((HalfToFloat(x) + HalfToFloat(y)) * 0.5f);
                        std::memcpy(out + i, &avg, 2);
                    }
                }
                else if (IsFloatFormat(format))
                {
                    for (size_t i = 0; i + 3 < values; i += 4)
                    {
                        float x, y;
                        std::memcpy(&x, out + i, 4);
                        std::memcpy(&y, second.GetImageData() + i, 4);
                        const float avg = (x + y) * 0.5f;
                        std::memcpy(out + i, &avg, 4);
                    }
                }
                else
                {
                    // The sum is computed as int, so 255 + 255 does not wrap. Odd sums round down:
                    // 10 and 13 give 11.
                    for (size_t i = 0; i < values; ++i)
                        out[i] = static_cast<uint8_t>((out[i] + second.GetImageData()[i]) >> 1);
                }
            }
        }
        // The level just written becomes the next source. Once the depth reaches 1, the remaining
        // levels take the single-slice branch above.
        level = next;
        w = nw;
        h = nh;
        d = nd;
    }
}

// Rebuilds a three-component normal in place from x in byte 3 and y in byte 1. Bytes are addressed
// by position, whatever the channel order of the format, and images whose pixels are not 4 bytes
// are left alone.
void UnpackNormalMap(ImageRef& image)
{
    if (!image.HasPixels() || GetKernelBytesPerPixel(image.GetFormat()) != 4)
        return;
    for (int32_t y = 0; y < image.GetHeight(); ++y)
    {
        uint8_t* p = image.GetRowPtr(y);
        for (int32_t x = 0; x < image.GetWidth(); ++x, p += 4)
        {
            const float nx = p[3] / 255.0f * 2.0f - 1.0f;
            const float ny = p[1] / 255.0f * 2.0f - 1.0f;
            // Rounded or filtered x and y can be longer than a unit vector. With both bytes at 255
            // the difference is -1, and the clamp keeps the square root from giving NaN.
            const float z2 = std::max(0.0f, 1.0f - nx * nx - ny * ny);
            // z is stored as 0 to 255 for 0 to 1, without the offset that x and y use. Bytes of
            // 128 for x and y give about 254.996, which is stored as 254.
            const float z = std::floor(255.0f * std::sqrt(z2));
            // x must be copied out of byte 3 before that byte is set to 255 below.
            p[0] = p[3];
            p[2] = static_cast<uint8_t>(std::min(255.0f, z));
            p[3] = 255;
        }
    }
}
} // namespace Nuvra
