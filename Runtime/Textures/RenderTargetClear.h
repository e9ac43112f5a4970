#pragma once
// Clearing the active render target, with a drawn quad where the device's
// clear cannot be confined to the viewport; the textured unit quad; binding
// surfaces without the checks of RenderTexture::SetActive; and the decode
// values shaders use for textures stored in encoded HDR forms.
//
//   ClearRenderTarget(kGfxClearColor | kGfxClearDepth, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
//   Vector4f decode = GetTextureHDRDecodeValues(2, linear);

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <cstdint>

namespace Nuvra
{
class GfxDevice;

void ClearRenderTarget(uint32_t clearFlags, const ColorRGBA& color, float depth, int32_t stencil);
// Draws the clear with pass (clearFlags & 7) of the built-in clear shader;
// nothing when that shader is missing or has not its eight passes.
void ClearWithQuad(uint32_t clearFlags, const ColorRGBA& color);
void DrawUnitQuad(GfxDevice& device, bool flipV, float uMax, float vMax);
void SetRenderTargetsDirect(GfxDevice& device, int32_t colorCount, const RenderSurfaceHandle* colorSurfaces,
                            RenderSurfaceHandle depthSurface, int32_t mipLevel, int32_t face, uint32_t flags);

Vector4f GetTextureHDRDecodeValues(int32_t encoding, bool linearColorSpace);
Vector4f DecodeHDRIntensity(int32_t encoding, bool linearColorSpace, float value);
} // namespace Nuvra
