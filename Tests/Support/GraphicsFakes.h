#pragma once
// Fakes of the services the graphics library reads through its slots, and a
// scoped recording device, for the graphics tests.
//
//   ScopedRecordingDevice device;             // current device until the scope ends
//   FakeRenderingAPISource api(3);            // installed until the scope ends
//   ScopedColorSpace linear(kLinearColorSpace);

#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/GfxDevice/GraphicsServices.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Shaders/ShaderTextureQueries.h"

namespace Nuvra
{
class FakeRenderingAPISource final : public RenderingAPISource
{
public:
    explicit FakeRenderingAPISource(int32_t api) : m_API(api) { m_Previous = SetRenderingAPISource(this); }
    ~FakeRenderingAPISource() override { SetRenderingAPISource(m_Previous); }
    int32_t GetSelectedRenderingAPI() const override { return m_API; }

    int32_t m_API;

private:
    RenderingAPISource* m_Previous;
};

class CountingRenderTextureStartup final : public RenderTextureStartup
{
public:
    CountingRenderTextureStartup() { m_Previous = SetRenderTextureStartup(this); }
    ~CountingRenderTextureStartup() override { SetRenderTextureStartup(m_Previous); }
    void CreateRenderTextureGlobals() override { ++m_GlobalsCreated; }
    void SetBackBufferActive() override { ++m_BackBufferActivations; }

    int m_GlobalsCreated = 0;
    int m_BackBufferActivations = 0;

private:
    RenderTextureStartup* m_Previous;
};

// Player settings asking for a colour space on a device with sRGB support;
// the active colour space is refreshed on entry and on exit.
class ScopedColorSpace final : public ColorSpaceSource
{
public:
    explicit ScopedColorSpace(ColorSpace space, bool hasSRGB = true);
    ~ScopedColorSpace() override;
    bool HasPlayerSettings() const override { return true; }
    int32_t GetPlayerActiveColorSpace() const override { return m_Space; }
    bool HasSRGBSupport() const override { return m_HasSRGB; }

private:
    ColorSpace m_Space;
    bool m_HasSRGB;
};

// A texture as the fake queries see it. Pass it where a const Texture* is
// asked for with AsTexture().
struct FakeTexture
{
    TextureID m_TextureID = 0;
    TextureID m_SamplingTextureID = 0;
    TextureDimension m_Dimension = kTexDim2D;
    int32_t m_DataWidth = 0;
    int32_t m_DataHeight = 0;
    int32_t m_DeviceWidth = 0;
    int32_t m_DeviceHeight = 0;
    int32_t m_HDREncoding = 0;
    int32_t m_ColorSpace = 0;
};
const Texture* AsTexture(const FakeTexture& texture);

// Answers from FakeTexture records; the HDR decode values are (encoding,
// colour space, 7, 9) except for (0, 0), which gives (1, 0.01, 0, 0); the
// default texture of dimension d has id 1000 + d.
class FakeTextureQueries final : public TextureQueries
{
public:
    FakeTextureQueries() { m_Previous = SetTextureQueries(this); }
    ~FakeTextureQueries() override { SetTextureQueries(m_Previous); }

    TextureID GetTextureID(const Texture& texture) const override { return Get(texture).m_TextureID; }
    TextureID GetSamplingTextureID(const Texture& texture) const override { return Get(texture).m_SamplingTextureID; }
    TextureDimension GetDimension(const Texture& texture) const override { return Get(texture).m_Dimension; }
    int32_t GetDataWidth(const Texture& texture) const override { return Get(texture).m_DataWidth; }
    int32_t GetDataHeight(const Texture& texture) const override { return Get(texture).m_DataHeight; }
    int32_t GetDeviceWidth(const Texture& texture) const override { return Get(texture).m_DeviceWidth; }
    int32_t GetDeviceHeight(const Texture& texture) const override { return Get(texture).m_DeviceHeight; }
    float GetTexelSizeX(const Texture& texture) const override { return 1.0f / Get(texture).m_DeviceWidth; }
    float GetTexelSizeY(const Texture& texture) const override { return 1.0f / Get(texture).m_DeviceHeight; }
    int32_t GetHDREncoding(const Texture& texture) const override { return Get(texture).m_HDREncoding; }
    int32_t GetColorSpace(const Texture& texture) const override { return Get(texture).m_ColorSpace; }
    Vector4f GetTextureHDRDecodeValues(int32_t encoding, int32_t colorSpace) const override;
    TextureID GetDefaultTextureID(TextureDimension dimension) const override { return 1000u + dimension; }

private:
    static const FakeTexture& Get(const Texture& texture) { return reinterpret_cast<const FakeTexture&>(texture); }
    TextureQueries* m_Previous;
};

// A recording device made current for the scope, then destroyed.
class ScopedRecordingDevice
{
public:
    ScopedRecordingDevice();
    ~ScopedRecordingDevice();
    ScopedRecordingDevice(const ScopedRecordingDevice&) = delete;
    ScopedRecordingDevice& operator=(const ScopedRecordingDevice&) = delete;

    RecordingGfxDevice& operator*() { return *m_Device; }
    RecordingGfxDevice* operator->() { return m_Device; }

private:
    RecordingGfxDevice* m_Device;
};
} // namespace Nuvra
