#pragma once
// Render buffers as the active render target: the colour and depth buffers
// a script hands over are checked, then the render texture behind them is
// activated with the surfaces' pending load and store actions.
//
//   RenderBufferRef color{texture->GetInstanceID(), texture->GetColorSurface()};
//   RenderBufferRef depth{texture->GetInstanceID(), texture->GetDepthSurface()};
//   if (const char* problem = ValidateRenderBuffers(&color, 1, &depth))
//       ...raise it...
//   ActivateRenderBuffers(&color, 1, depth, 0, -1);

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <cstdint>

namespace Nuvra
{
// A render buffer: the render texture it belongs to (0: the screen) and
// the device surface.
struct RenderBufferRef
{
    int32_t m_RenderTextureInstanceID = 0;
    RenderSurfaceHandle m_Surface = nullptr;
};

// The problem with the buffers as an argument error text, null when none.
const char* ValidateRenderBuffers(const RenderBufferRef* colors, int32_t colorCount, const RenderBufferRef* depth);
// Makes the buffers' render texture the active target (the back buffer
// when it is gone or the colour buffer is the screen's).
void ActivateRenderBuffers(const RenderBufferRef* colors, int32_t colorCount, const RenderBufferRef& depth,
                           int32_t mipLevel, int32_t face);
} // namespace Nuvra
