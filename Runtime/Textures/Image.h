#pragma once
// Images as textures keep them: ImageRef views pixels owned elsewhere,
// OwnedImage owns its pixels (followed by 16 zero bytes the scaling kernels
// may read). Row 0 is the bottom row.
//
//   OwnedImage image(64, 64, kTexFormatRGBA32);
//   ImageRef corner = image.GetSubImage(0, 0, 8, 8);
//   BlitImage(source, image, kImageBlitBilinearScale);
//
// An image whose size is not positive or whose format is not an image format
// (compressed formats are not) has no pixels, and every operation on it does
// nothing.

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Textures/TextureFormat.h"

#include <cstdint>

namespace Nuvra
{
// Bytes after the last row of every owned image.
constexpr int32_t kImagePadding = 16;

bool IsValidImageFormat(TextureFormat format);

class ImageRef
{
public:
    ImageRef() = default;
    ImageRef(int32_t width, int32_t height, int32_t rowBytes, TextureFormat format, void* pixels);

    TextureFormat GetFormat() const { return m_Format; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    int32_t GetRowBytes() const { return m_RowBytes; }
    uint8_t* GetImageData() const { return m_Image; }
    uint8_t* GetRowPtr(int32_t y) const { return m_Image + static_cast<intptr_t>(y) * m_RowBytes; }
    bool HasPixels() const { return m_Image != nullptr; }

    ImageRef GetSubImage(int32_t x, int32_t y, int32_t width, int32_t height) const;
    void FlipVertical();
    // channelMask bit 0 clears the colour channels, bit 1 the alpha channel.
    void ClearImage(ColorRGBA32 color, int channelMask);
    void BlitImageAt(const ImageRef& source, int32_t x, int32_t y);

protected:
    TextureFormat m_Format = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_RowBytes = 0;
    uint8_t* m_Image = nullptr;
};

class OwnedImage : public ImageRef
{
public:
    OwnedImage() = default;
    OwnedImage(int32_t width, int32_t height, TextureFormat format);
    ~OwnedImage();
    OwnedImage(const OwnedImage&) = delete;
    OwnedImage& operator=(const OwnedImage&) = delete;

    // Keeps the buffer when it is large enough (or, with exactSize, exactly as large).
    void SetImageSize(int32_t width, int32_t height, TextureFormat format, bool exactSize);
    void CopyFrom(const ImageRef& source, bool exactSize);
    void Reformat(int32_t width, int32_t height, TextureFormat format, int mode);

private:
    void Allocate();
    void Free();
};

enum ImageBlitMode
{
    kImageBlitCopy = 0,
    kImageBlitNearestScale = 1,
    kImageBlitBilinearScale = 2,
    kImageBlitHighQuality = 3,
};

// ---- Size arithmetic ---------------------------------------------------------
uint32_t CalculateMipMapCount3D(int32_t width, int32_t height, int32_t depth);
uint32_t CalculateImageSize(int32_t width, int32_t height, TextureFormat format);
uint32_t CalculateMipMapOffset(int32_t width, int32_t height, TextureFormat format, int32_t mipLevel);
uint32_t CalculateImageMipMapSize(int32_t width, int32_t height, TextureFormat format);

// ---- Image operations --------------------------------------------------------
void BlitImage(const ImageRef& source, ImageRef& destination, int mode);
inline void BlitImage(const ImageRef& source, ImageRef&& destination, int mode)
{
    BlitImage(source, destination, mode);
}
// Both images in the same format: clamped edges, Mitchell when shrinking and
// the cubic B-spline otherwise, optionally in sRGB.
void ResampleImage(const ImageRef& source, ImageRef& destination, bool sRGB);
void PadImageEdges(ImageRef& image, int32_t contentWidth, int32_t contentHeight);
void PadCompressedImage(TextureFormat format, const uint8_t* source, int32_t sourceWidth,
                        int32_t sourceHeight, uint8_t* destination, int32_t destWidth, int32_t destHeight,
                        bool zeroFill);
void CreateMipMap(uint8_t* pixels, int32_t width, int32_t height, int32_t depth, TextureFormat format);
void UnpackNormalMap(ImageRef& image);

// ---- Pixel access ------------------------------------------------------------
ColorRGBA32 UnpackColor32(const uint8_t* pixel, TextureFormat format);
ColorRGBA UnpackColorF(const uint8_t* pixel, TextureFormat format);
void PackColor32(uint8_t* pixel, ColorRGBA32 color, TextureFormat format);
void PackColorF(uint8_t* pixel, const ColorRGBA& color, TextureFormat format);
void SetImagePixel(ImageRef& image, int32_t x, int32_t y, bool clamp, const ColorRGBA& color);
void SetImagePixels(uint8_t* pixels, int32_t imageWidth, int32_t imageHeight, TextureFormat format, int32_t x,
                    int32_t y, int32_t blockWidth, int32_t blockHeight, int32_t colorCount,
                    const ColorRGBA* colors);
bool GetImagePixels(const uint8_t* pixels, int32_t imageWidth, int32_t imageHeight, TextureFormat format,
                    int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, ColorRGBA* colors);
bool GetImagePixels32(const uint8_t* pixels, int32_t imageWidth, int32_t imageHeight, TextureFormat format,
                      int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, ColorRGBA32* colors);
} // namespace Nuvra
