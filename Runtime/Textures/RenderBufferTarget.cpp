#include "Runtime/Textures/RenderBufferTarget.h"

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Textures/RenderTexture.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
// A buffer of a render texture names no screen surface. Its surface is not
// read: the texture may be gone, and its surfaces with it.
bool IsScreenBuffer(const RenderBufferRef& buffer)
{
    return buffer.m_RenderTextureInstanceID == 0 && buffer.m_Surface != nullptr && buffer.m_Surface->m_BackBuffer != 0;
}

// The buffer's surface while it still belongs to its live render texture
// (or to the screen), else null.
RenderSurfaceHandle LiveSurface(const RenderBufferRef& buffer)
{
    if (buffer.m_Surface == nullptr)
        return nullptr;
    if (buffer.m_RenderTextureInstanceID == 0)
        return IsScreenBuffer(buffer) ? buffer.m_Surface : nullptr;
    const RenderTexture* texture = PPtr<RenderTexture>::FromInstanceID(buffer.m_RenderTextureInstanceID).Dereference();
    if (texture == nullptr)
        return nullptr;
    const RenderSurfaceHandle surface = buffer.m_Surface;
    const bool owned = surface == texture->GetColorSurface() || surface == texture->GetResolveSurface() ||
                       surface == texture->GetDepthSurface();
    return owned ? surface : nullptr;
}
} // namespace

const char* ValidateRenderBuffers(const RenderBufferRef* colors, int32_t colorCount, const RenderBufferRef* depth)
{
    if (colorCount <= 0 || colors == nullptr)
        return "Graphics.SetRenderTarget called with empty (or null) color RenderBuffer array.";
    if (depth == nullptr || depth->m_Surface == nullptr)
        return "Graphics.SetRenderTarget called with bad depth RenderBuffer.";
    const int32_t count = std::min(colorCount, kMaxColorRenderTargets);
    for (int32_t i = 0; i < count; ++i)
    {
        if (colors[i].m_Surface == nullptr)
            return "Graphics.SetRenderTarget called with bad color RenderBuffer.";
        const bool screen = IsScreenBuffer(colors[i]);
        if (screen != IsScreenBuffer(colors[0]))
            return "Graphics.SetRenderTarget called with the color RenderBuffer array having both from-RT and "
                   "from-Screen RenderBuffers.";
        if (screen != IsScreenBuffer(*depth))
            return screen ? "Graphics.SetRenderTarget called with color RenderBuffer from screen "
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
    // Only surfaces that still exist are touched.
    for (int32_t i = 0; i < count; ++i)
        TakePendingActions(LiveSurface(colors[i]), setup.m_ColorLoadActions[i], setup.m_ColorStoreActions[i]);
    TakePendingActions(LiveSurface(depth), setup.m_DepthLoadAction, setup.m_DepthStoreAction);
    if (!GetGraphicsCaps().hasRenderTextures || count == 0)
    {
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        return;
    }
    RenderTexture* first = PPtr<RenderTexture>::FromInstanceID(colors[0].m_RenderTextureInstanceID).Dereference();
    // A surface of a texture that is gone must not be bound.
    if (first == nullptr || colors[0].m_RenderTextureInstanceID == 0 || LiveSurface(colors[0]) == nullptr ||
        first->GetColorSurface() != colors[0].m_Surface)
    {
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        setup.m_Color[i] = LiveSurface(colors[i]);
    setup.m_ColorCount = count;
    setup.m_Depth = LiveSurface(depth);
    setup.m_MipLevel = mipLevel;
    setup.m_CubemapFace = face;
    RenderTexture::SetActive(setup, 0);
}
} // namespace Nuvra
