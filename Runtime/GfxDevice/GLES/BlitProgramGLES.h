#pragma once
// BlitProgramGLES: copies a texture into the bound render target by drawing
// one triangle that covers the viewport with a built-in program, optionally
// turning linear colour into sRGB on the way. Each GL context keeps one.
//
//   BlitProgramGLES blit;
//   blit.Build(api, 1, false);                 // alpha kept, no sRGB
//   blit.DrawFull(api, device, state, textureID);

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <cstdint>
#include <string>

namespace Nuvra
{
class GfxDevice;
class GLInterfaceGLES;
struct DeviceStateGLES;
struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceStencilState;
struct DeviceRasterState;

// The program texts for an API level, alpha mode (0: alpha 1.0, 1: kept)
// and sRGB flag.
std::string GetBlitVertexTextGLES(int32_t apiLevel);
std::string GetBlitFragmentTextGLES(int32_t apiLevel, int32_t alphaMode, bool sRGB);

class BlitProgramGLES
{
public:
    // Builds on the first call only; answers whether a program exists. The
    // state objects come from the device's caches.
    bool Build(GLInterfaceGLES& api, GfxDevice& device, int32_t alphaMode, bool sRGB);
    void Release(GLInterfaceGLES& api);
    bool IsBuilt() const { return m_Program != 0; }
    uint32_t GetProgram() const { return m_Program; }

    // Draws the texture of the id through the device's state slots; a texture
    // id with no GL texture draws nothing and logs an error.
    void Draw(GLInterfaceGLES& api, GfxDevice& device, DeviceStateGLES& state, TextureID texture,
              const float uvOffsetAndScale[4]);
    void DrawFull(GLInterfaceGLES& api, GfxDevice& device, DeviceStateGLES& state, TextureID texture);
    void DrawRect(GLInterfaceGLES& api, GfxDevice& device, DeviceStateGLES& state, int32_t textureWidth,
                  int32_t textureHeight, TextureID texture, const RectInt& source,
                  const RectInt& destination);

private:
    uint32_t m_Program = 0;
    uint32_t m_VertexBuffer = 0;
    uint32_t m_IndexBuffer = 0;
    int32_t m_TextureLocation = -1;
    int32_t m_UVLocation = -1;
    const DeviceBlendState* m_Blend = nullptr;
    const DeviceDepthState* m_Depth = nullptr;
    const DeviceStencilState* m_Stencil = nullptr;
    const DeviceRasterState* m_Raster = nullptr;
};

// The texture-blit helper of the current context's device, built on first
// use (alpha kept, no sRGB), and its release at device destruction.
BlitProgramGLES& GetBlitHelperGLES(GLInterfaceGLES& api, GfxDevice& device);
void ReleaseBlitHelperGLES(GLInterfaceGLES& api);
} // namespace Nuvra
