/*
 * Builds and copies a texture's pixel buffer and gives out views of single mip levels. Images lie
 * m_ImageSize bytes apart in one block, and a mip's offset is added within its image. A view
 * points into that block, so it holds only while the buffer is neither resized nor freed.
 */
#include "Runtime/Textures/SharedTextureData.h"

#include "Runtime/Core/Memory/MemoryMacros.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
SharedTextureData::SharedTextureData(MemLabel bufferLabel, int32_t width, int32_t height,
                                     TextureFormat format, int32_t imageSize, int32_t imageCount,
                                     int32_t mipCount, bool allocate, bool initialize)
    : m_Data(bufferLabel), m_Width(width), m_Height(height), m_Format(format), m_ImageSize(imageSize),
      m_ImageCount(imageCount), m_MipCount(mipCount)
{
    if (!allocate)
        return;
    // Negative values count as 0. Widening before the multiplication matters: 6 images of
    // 400,000,000 bytes make 2,400,000,000, more than an int32_t holds.
    const size_t bytes = size_t(std::max(imageSize, 0)) * size_t(std::max(imageCount, 0)) +
                         size_t(std::max(TextureFormatPadding(format), 0));
    m_Data.resize(bytes);
    if (initialize)
        std::memset(m_Data.data(), 0xCD, bytes);
}

SharedTextureData* SharedTextureData::Create(MemLabel bufferLabel, int32_t width, int32_t height,
                                             TextureFormat format, int32_t imageSize, int32_t imageCount,
                                             int32_t mipCount, bool allocate, bool initialize)
{
    return NUVRA_NEW(SharedTextureData, kMemTexture)(bufferLabel, width, height, format, imageSize,
                                                     imageCount, mipCount, allocate, initialize);
}

SharedTextureData* SharedTextureData::Copy(const SharedTextureData& source)
{
    // Created without a buffer, as the assign below sizes and fills it in one go.
    SharedTextureData* copy =
        Create(source.m_Data.get_label(), source.m_Width, source.m_Height, source.m_Format,
               source.m_ImageSize, source.m_ImageCount, source.m_MipCount, false, false);
    copy->m_Data.assign(source.m_Data.begin(), source.m_Data.end());
    return copy;
}

bool SharedTextureData::GetImageReference(ImageRef& out, int32_t image, int32_t mip) const
{
    if (m_Data.empty() || IsCompressedFormat(m_Format) || image < 0 || image >= m_ImageCount || mip < 0 ||
        mip >= std::max(m_MipCount, 1))
        return false;
    // Each level halves the sides but stops at 1: 64x16 at mip 5 is 2x1.
    const int32_t width = std::max(1, m_Width >> mip);
    const int32_t height = std::max(1, m_Height >> mip);
    const size_t offset =
        size_t(image) * size_t(m_ImageSize) + CalculateMipMapOffset(m_Width, m_Height, m_Format, mip);
    // A view never reaches past the buffer, whatever the caller asked for.
    if (offset + size_t(CalculateImageSize(width, height, m_Format)) > m_Data.size())
        return false;
    // The view is writable although the method is const, so whoever writes through it must hold
    // the only reference.
    out = ImageRef(width, height, GetRowBytes(width, m_Format), m_Format,
                   const_cast<uint8_t*>(m_Data.data()) + offset);
    return true;
}
} // namespace Nuvra
