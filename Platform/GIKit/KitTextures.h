#pragma once
// The host's side of the kit's output: a system asks its host for one
// texture per output, and writes solved texels straight into the pixel
// memory that texture's updater exposes (no copy between solve and upload).

#include <cstdint>

namespace Nuvra::GIKit
{
class GpuTextureUpdater
{
public:
    // Release, not delete: the host may allocate updaters its own way.
    virtual void Release() = 0;
    // First byte of the texture's rectangle, or null when the host has none.
    virtual uint8_t* GetPixelAddress() = 0;
    virtual int32_t GetRowPitch() const = 0;
    // Called once the kit has written a new solve into the memory.
    virtual void FinishUpdate() = 0;
    virtual bool IsForTexture(int32_t textureId) const = 0;

protected:
    virtual ~GpuTextureUpdater() = default;
};

class GpuTexture
{
public:
    virtual void Release() = 0;
    virtual GpuTextureUpdater* GetUpdater() = 0;

protected:
    virtual ~GpuTexture() = default;
};

class GpuTextureAllocator
{
public:
    virtual ~GpuTextureAllocator() = default;
    // A cube map of resolution² texels per face, or null.
    virtual GpuTexture* AllocateCubemap(int32_t resolution) = 0;
};

// Output indices of a system; the kit writes irradiance only.
constexpr int kOutputIrradiance = 0;
constexpr int kOutputCount = 5;
// Irradiance texels are RGBM-encoded into RGBA bytes with this range.
constexpr float kRGBMRange = 5.0f;
} // namespace Nuvra::GIKit
