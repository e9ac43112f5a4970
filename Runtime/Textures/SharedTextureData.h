#pragma once
// SharedTextureData: a texture's CPU pixels (every image with all its mip
// levels, image after image), shared by counted reference with uploads on
// the render thread. Whoever writes makes it unique first (copy-on-write);
// the device hands references back through ReleaseSharedTextureData.
//
//   SharedTextureData* data = SharedTextureData::Create(kMemTexture, 64, 64, kTexFormatRGBA32,
//                                                       imageSize, 1, 7, true, true);
//   ImageRef level1;
//   data->GetImageReference(level1, 0, 1);
//   data->Release(kMemTexture);

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/Textures/Image.h"

namespace Nuvra
{
class SharedTextureData : public ThreadSharedObject
{
public:
    // Allocated with label "Texture". With allocate the buffer holds
    // imageSize * imageCount bytes plus the format's padding; with initialise
    // as well every byte is 0xCD.
    static SharedTextureData* Create(MemLabel bufferLabel, int32_t width, int32_t height,
                                     TextureFormat format, int32_t imageSize, int32_t imageCount,
                                     int32_t mipCount, bool allocate, bool initialize);
    // A private copy: the buffer under its own label and every size field.
    static SharedTextureData* Copy(const SharedTextureData& source);

    SharedTextureData(MemLabel bufferLabel, int32_t width, int32_t height, TextureFormat format,
                      int32_t imageSize, int32_t imageCount, int32_t mipCount, bool allocate,
                      bool initialize);

    // False for an empty buffer or a compressed format.
    bool GetImageReference(ImageRef& out, int32_t image, int32_t mip) const;

    uint8_t* GetData() { return m_Data.data(); }
    const uint8_t* GetData() const { return m_Data.data(); }
    size_t GetDataSize() const { return m_Data.size(); }
    bool HasPixels() const { return !m_Data.empty(); }

    dynamic_array<uint8_t> m_Data;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    TextureFormat m_Format = 0;
    int32_t m_ImageSize = 0;
    int32_t m_ImageCount = 0;
    int32_t m_MipCount = 0;

protected:
    ~SharedTextureData() override = default;
};
} // namespace Nuvra
