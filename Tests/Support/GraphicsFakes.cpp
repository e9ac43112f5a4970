/*
 * Puts a colour space source or a recording device into its global slot for a scope and empties
 * the slot at the end. Fake textures travel as Texture pointers, which the fake queries cast back.
 */
#include "Tests/Support/GraphicsFakes.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"

namespace Nuvra
{
ScopedColorSpace::ScopedColorSpace(ColorSpace space, bool hasSRGB) : m_Space(space), m_HasSRGB(hasSRGB)
{
    SetColorSpaceSource(this);
    // Called for its refresh, so it must follow the change of source; the result is dropped.
    GetActiveColorSpace();
}

ScopedColorSpace::~ScopedColorSpace()
{
    SetColorSpaceSource(nullptr);
    GetActiveColorSpace();
}

const Texture* AsTexture(const FakeTexture& texture)
{
    // No real Texture stands behind this pointer, so only FakeTextureQueries may read through it.
    return reinterpret_cast<const Texture*>(&texture);
}

Vector4f FakeTextureQueries::GetTextureHDRDecodeValues(int32_t encoding, int32_t colorSpace) const
{
    if (encoding == 0 && colorSpace == 0)
        return Vector4f(1.0f, 0.01f, 0.0f, 0.0f);
    return Vector4f(static_cast<float>(encoding), static_cast<float>(colorSpace), 7.0f, 9.0f);
}

ScopedRecordingDevice::ScopedRecordingDevice() : m_Device(CreateRecordingGfxDevice())
{
    SetGfxDevice(m_Device);
}

ScopedRecordingDevice::~ScopedRecordingDevice()
{
    SetGfxDevice(nullptr);
    NUVRA_DELETE(m_Device, kMemGfxDevice);
}
} // namespace Nuvra
