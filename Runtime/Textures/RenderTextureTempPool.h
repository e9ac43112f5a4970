#pragma once
// RenderTextureTempPool: lends render textures to image effects, cameras
// and scripts for a few frames. A request is matched against the free
// textures by its key (size, formats, dimension, sRGB, samples, depth-surface
// flag), oldest returned first; otherwise a new texture is made. Returned
// textures wait on the free list until the player loop's per-frame trim
// (TrimTemporaryRenderTextures) finds them idle too long.
//
//   RenderTexture* texture = RenderTextureTempPool::GetTempBuffer(256, 256, 2, 0, 0, 0, 1);
//   ...render into it...
//   RenderTextureTempPool::ReleaseTempBuffer(texture);
//
// The pool record lives in Runtime/Core/Services/TemporaryRenderTexturePool.h.
// Main thread only.

#include <cstdint>

namespace Nuvra
{
class RenderTexture;

class RenderTextureTempPool
{
public:
    // Flags of GetTempBuffer.
    enum : uint32_t
    {
        kCube = 0x1,
        kFromScript = 0x2,
        kDepthSurfaceFlag = 0x4,
    };
    // A width or height below 1 takes the current camera's pixel size (-n:
    // divided by n). Null for an invalid request.
    static RenderTexture* GetTempBuffer(int32_t width, int32_t height, int32_t depthFormat, int32_t colorFormat,
                                        uint32_t flags, int32_t readWrite, int32_t antiAliasing);
    // Null is ignored; a texture the pool did not lend is refused with an error.
    static void ReleaseTempBuffer(RenderTexture* texture);
    // Forgets a pooled texture that is being destroyed.
    static void ForgetTexture(RenderTexture* texture);
};

// Installs the release of real render textures as the pool record's
// destroyer (graphics start-up), and removes it (before the device goes).
void InstallTemporaryRenderTextureDestroyer();
void RemoveTemporaryRenderTextureDestroyer();
} // namespace Nuvra
