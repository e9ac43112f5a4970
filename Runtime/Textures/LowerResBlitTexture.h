#pragma once
// LowerResBlitTexture: a texture without pixels of its own that stands for
// the off-screen surface a frame was rendered into at a lower resolution.
// The shell points its texture ID at that surface and sets its size before
// it blits the frame to the display. Not in the class registry: only the
// screen manager makes one (GetLowerResBlitTexture).

#include "Runtime/Textures/Texture.h"

namespace Nuvra
{
class LowerResBlitTexture final : public Texture
{
public:
    LowerResBlitTexture(MemLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

    // The device's entry goes; the ID stays the texture's.
    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override { m_AwakeMode = mode; }
    TextureDimension GetDimension() const override { return kTexDim2D; }
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    void ApplySettings() override {}
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}
    bool ExtractImage(ImageRef&, int, bool, int32_t) override { return false; }
    virtual int32_t GetStorageSize() const { return 0; }

    // The source's size and texel size; the vertical texel size is negated
    // when the device's images are upside down.
    void SetSourceSize(int32_t width, int32_t height, bool flipTexelY);
    AwakeFromLoadMode GetAwakeMode() const { return m_AwakeMode; }

protected:
    ~LowerResBlitTexture() override = default;

private:
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    AwakeFromLoadMode m_AwakeMode = kAwakeDefault;
};
} // namespace Nuvra
