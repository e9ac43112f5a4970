#pragma once
// The engine's side of the kit's output textures: an updater points the
// kit at a system's rectangle inside an atlas texture's own pixel memory,
// a texture owns its updater, and the allocator answers the kit's other
// texture requests (this engine never asks for dynamic cube maps).
//
//   GIKit::GpuTexture* texture = CreateNuvraGPUTexture(id, pitch, w, h, address, outputIndex);
//   texture->Release();

#include "Platform/GIKit/KitTextures.h"

#include <cstdint>

namespace Nuvra
{
class NuvraGPUTextureUpdater final : public GIKit::GpuTextureUpdater
{
public:
    NuvraGPUTextureUpdater(int32_t textureId, int32_t rowPitch, int32_t width, int32_t height, uint8_t* pixels,
                           int32_t colorSpace, int32_t outputIndex)
        : m_TextureId(textureId), m_RowPitch(rowPitch), m_Width(width), m_Height(height), m_Pixels(pixels),
          m_ColorSpace(colorSpace), m_OutputIndex(outputIndex)
    {
    }

    void Release() override;
    uint8_t* GetPixelAddress() override { return m_Pixels; }
    int32_t GetRowPitch() const override { return m_RowPitch; }
    void FinishUpdate() override {}
    bool IsForTexture(int32_t textureId) const override { return textureId == m_TextureId; }

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    int32_t GetColorSpace() const { return m_ColorSpace; }
    int32_t GetFormat() const { return 5; }
    int32_t GetOutputIndex() const { return m_OutputIndex; }

private:
    ~NuvraGPUTextureUpdater() override = default;

    int32_t m_TextureId;
    int32_t m_RowPitch;
    int32_t m_Width;
    int32_t m_Height;
    uint8_t* m_Pixels;
    int32_t m_ColorSpace;
    int32_t m_OutputIndex;
};

class NuvraGPUTexture final : public GIKit::GpuTexture
{
public:
    explicit NuvraGPUTexture(NuvraGPUTextureUpdater* updater) : m_Updater(updater) {}
    void Release() override;
    GIKit::GpuTextureUpdater* GetUpdater() override { return m_Updater; }

private:
    ~NuvraGPUTexture() override = default;
    NuvraGPUTextureUpdater* m_Updater;
};

class NuvraGPUTextureAllocator final : public GIKit::GpuTextureAllocator
{
public:
    // Makes the GI cube map, logs when that fails, and answers the kit with
    // no texture either way.
    GIKit::GpuTexture* AllocateCubemap(int32_t resolution) override;
};

// Through the kit's allocator; null without memory.
NuvraGPUTexture* CreateNuvraGPUTexture(int32_t textureId, int32_t rowPitch, int32_t width, int32_t height,
                                       uint8_t* pixels, int32_t outputIndex);
} // namespace Nuvra
