#include "Runtime/Textures/RenderBufferTarget.h"

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Textures/RenderTexture.h"

#include <algorithm>

namespace Nuvra
{
const char* ValidateRenderBuffers(const RenderBufferRef* colors, int32_t colorCount, const RenderBufferRef* depth)
{
    if (colorCount <= 0 || colors == nullptr)
        return "Graphics.SetRenderTarget called with empty (or null) color RenderBuffer array.";
    if (depth == nullptr || depth->m_Surface == nullptr)
        return "Graphics.SetRenderTarget called with bad depth RenderBuffer.";
    const int32_t count = std::min(colorCount, kMaxColorRenderTargets);
    for (int32_t i = 0; i < count; ++i)
    {
        const RenderSurfaceHandle surface = colors[i].m_Surface;
        if (surface == nullptr)
            return "Graphics.SetRenderTarget called with bad color RenderBuffer.";
        if (colors[0].m_Surface != nullptr && surface->m_BackBuffer != colors[0].m_Surface->m_BackBuffer)
            return "Graphics.SetRenderTarget called with the color RenderBuffer array having both from-RT and "
                   "from-Screen RenderBuffers.";
        if (surface->m_BackBuffer != depth->m_Surface->m_BackBuffer)
            return surface->m_BackBuffer != 0 ? "Graphics.SetRenderTarget called with color RenderBuffer from screen "
                                                 "and depth RenderBuffer from RenderTexture"
                                               : "Graphics.SetRenderTarget called with depth RenderBuffer from screen "
                                                 "and color RenderBuffer from RenderTexture";
    }
    return nullptr;
}

void ActivateRenderBuffers(const RenderBufferRef* colors, int32_t colorCount, const RenderBufferRef& depth,
                           int32_t mipLevel, int32_t face)
{
    const int32_t count = std::clamp(colorCount, 0, kMaxColorRenderTargets);
    RenderTargetSetup setup;
    // Each activation takes the surfaces' pending actions, so the next one
    // starts from none.
    for (int32_t i = 0; i < count; ++i)
        TakePendingActions(colors[i].m_Surface, setup.m_ColorLoadActions[i], setup.m_ColorStoreActions[i]);
    TakePendingActions(depth.m_Surface, setup.m_DepthLoadAction, setup.m_DepthStoreAction);
    if (!GetGraphicsCaps().hasRenderTextures || count == 0)
    {
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        return;
    }
    RenderTexture* first = PPtr<RenderTexture>::FromInstanceID(colors[0].m_RenderTextureInstanceID).Dereference();
    // A surface of a texture that is gone must not be bound.
    if (first == nullptr || colors[0].m_Surface == nullptr || colors[0].m_Surface->m_BackBuffer != 0 ||
        first->GetColorSurface() != colors[0].m_Surface)
    {
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        setup.m_Color[i] = colors[i].m_Surface;
    setup.m_ColorCount = count;
    setup.m_Depth = depth.m_Surface;
    setup.m_MipLevel = mipLevel;
    setup.m_CubemapFace = face;
    RenderTexture::SetActive(setup, 0);
}
} // namespace Nuvra
