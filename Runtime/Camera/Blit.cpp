/*
 * Copies or filters a texture into a render texture or the back buffer by making the destination
 * active, handing the source to a material as _MainTex and drawing one full-screen quad per pass.
 * The plain copy runs through the same path with a cached material, or grabs pixels of the current
 * frame when there is no source. The target is picked from the shared blit state, which the
 * image-filter chain must have filled in before a blit inside it can use the chain's depth
 * surface. Orientation is settled on the CPU, by swapping the quad's vertical texture coordinates.
 */
#include "Runtime/Camera/Blit.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/ProjectionUtilities.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Textures/RenderTexture.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
// Built-in resources are hidden and kept.
constexpr uint32_t kBlitMaterialHideFlags = 61;
// Lies between the -1 and 100 given to the full-screen projection, so the quad is not clipped.
constexpr float kQuadDepth = 0.1f;
constexpr uint32_t kBlitResolveFlag = 2;
// Immediate mode carries four texture-coordinate sets.
constexpr int32_t kMaxBlitTaps = 4;

// Main thread only.
BlitState s_BlitState;
// An instance id, with 0 for none. Unlike a pointer it does not dangle if the material is
// destroyed elsewhere.
int32_t s_BlitCopyMaterial = 0;

int32_t MainTexId()
{
    // Looked up on the first call and kept for later blits.
    static const int32_t id = GetShaderPropertyId("_MainTex");
    return id;
}

bool ActiveTextureIsMultisampled()
{
    // Answers for the texture active at this moment, so callers ask before they switch the target.
    const RenderTexture* active = RenderTexture::GetActive();
    return active != nullptr && active->GetSurfaceSamples() > 1;
}

bool SourceIsFlipped(const Texture* source)
{
    // The sign of the texel height carries the orientation: negative means the rows run the other
    // way. No source counts as not flipped.
    return source != nullptr && source->GetTexelSizeY() < 0.0f;
}

void DrawQuad(GfxDevice& device, float u, float v, bool flipped)
{
    // a is the vertical coordinate of the quad's y = 0 edge and b that of its y = 1 edge. With v =
    // 1 a normal source gives a = 0, b = 1 and a flipped one a = 1, b = 0, which turns the picture
    // over.
    const float a = flipped ? v : 0.0f;
    const float b = flipped ? 0.0f : v;
    device.ImmediateBegin(kPrimitiveQuads, nullptr);
    device.ImmediateColor(1.0f, 1.0f, 1.0f, 1.0f);
    device.ImmediateTexCoordAll(0.0f, a, 0.0f);
    device.ImmediateVertex(0.0f, 0.0f, kQuadDepth);
    device.ImmediateTexCoordAll(0.0f, b, 0.0f);
    device.ImmediateVertex(0.0f, 1.0f, kQuadDepth);
    device.ImmediateTexCoordAll(u, b, 0.0f);
    device.ImmediateVertex(1.0f, 1.0f, kQuadDepth);
    device.ImmediateTexCoordAll(u, a, 0.0f);
    device.ImmediateVertex(1.0f, 0.0f, kQuadDepth);
    device.ImmediateEnd();
}
} // namespace

BlitState& GetBlitState()
{
    return s_BlitState;
}

bool GetBlitTargetSurfaces(RenderTexture* destination, RenderSurfaceHandle& color, RenderSurfaceHandle& depth)
{
    GfxDevice& device = GetGfxDevice();
    if (destination == nullptr)
    {
        color = device.GetBackBufferColorSurface();
        depth = device.GetBackBufferDepthSurface();
        return true;
    }
    if (!destination->Create())
        return false;
    color = destination->GetColorSurface();
    depth = destination->GetDepthSurface();
    // The chain's depth is borrowed so that a filter's last blit can still test against the
    // scene's depth. The size test keeps a 512x256 destination from being paired with a 1024x512
    // depth surface.
    const BlitState& state = s_BlitState;
    RenderTexture* source = state.m_ChainSource;
    if (destination == state.m_ChainDestination && state.m_InsideFilter && source != nullptr &&
        source->GetWidth() == destination->GetWidth() && source->GetHeight() == destination->GetHeight())
        depth = source->GetDepthSurface();
    return true;
}

bool SetBlitTarget(RenderTexture* destination, int32_t cubeFace, uint32_t flags)
{
    RenderSurfaceHandle color = nullptr, depth = nullptr;
    if (!GetBlitTargetSurfaces(destination, color, depth))
        return false;
    // The depth comparison shows whether a depth surface was borrowed. If not, the texture can be
    // made active as a whole; if so, colour and depth belong to two textures and must be named one
    // by one in a setup.
    if (destination == nullptr || depth == destination->GetDepthSurface())
        return RenderTexture::SetActive(destination, 0, cubeFace, flags);
    RenderTargetSetup setup;
    setup.m_Color[0] = color;
    setup.m_ColorCount = 1;
    setup.m_Depth = depth;
    setup.m_CubemapFace = cubeFace;
    // This setup is assembled by hand, so the load and store actions pending on each surface have
    // to be put into it before it becomes active.
    TakePendingActions(color, setup.m_ColorLoadActions[0], setup.m_ColorStoreActions[0]);
    TakePendingActions(depth, setup.m_DepthLoadAction, setup.m_DepthStoreAction);
    return RenderTexture::SetActive(setup, flags);
}

void Blit(Texture* source, RenderTexture* destination, Material* material, int32_t pass, bool setTarget,
          int32_t cubeFace, const Vector2f& scale, const Vector2f& offset)
{
    if (material == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    // Read before SetBlitTarget, which replaces the active texture.
    const bool multisampled = ActiveTextureIsMultisampled();
    // Passing setTarget as false does not rule out a switch: a multisampled active texture or
    // bound random-write targets force one anyway.
    if (multisampled || setTarget || device.HasRandomWriteTargets())
        SetBlitTarget(destination, cubeFace, multisampled ? kBlitResolveFlag : 0);

    const int32_t mainTex = MainTexId();
    bool setMainTex = false;
    // A material without _MainTex is still drawn; it simply does not receive the source.
    if (source != nullptr && material->HasProperty(mainTex))
    {
        material->SetTexture(mainTex, source);
        material->SetTextureScaleAndOffset(mainTex, scale, offset);
        setMainTex = true;
    }
    const bool flipped = SourceIsFlipped(source);

    const int32_t passCount = material->GetPassCount();
    // With three passes, -1 draws 0, 1 and 2, and 1 draws just that pass, while 3 or -2 logs the
    // error and draws nothing. The texture is taken off the material in each of these cases.
    if (pass != -1 && (pass < 0 || pass >= passCount))
    {
        ErrorString(FormatString("Invalid pass number (%d) for Graphics.Blit. Material=%s, npasses=%d", pass,
                                 material->GetName(), passCount)
                        .c_str());
    }
    else
    {
        // Opened before the projection is replaced and closed after the last quad, so the caller's
        // matrices return.
        DeviceMatricesScope keep(device);
        SetupFullscreenOrthoProjection(false, device, -1.0f, 100.0f);
        const int32_t first = pass == -1 ? 0 : pass;
        const int32_t last = pass == -1 ? passCount : pass + 1;
        for (int32_t index = first; index < last; ++index)
        {
            // Must come right before its quad, since the draw uses whichever pass was set last.
            material->SetPass(index, GlobalShaderState::Get(), 0);
            DrawQuad(device, 1.0f, 1.0f, flipped);
        }
    }
    // Keeps the material from holding on to the source after the blit. The texture the property
    // had before the call is not put back.
    if (setMainTex)
        material->SetTexture(mainTex, nullptr);
}

void Blit(Texture* source, RenderTexture* destination)
{
    // Past this test the source is null and the destination is not, which is why destination is
    // used below without a check.
    if (source != nullptr || destination == nullptr)
    {
        Material* material = GetBlitCopyMaterial();
        if (material != nullptr)
            Blit(source, destination, material, -1, true, -1, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
        return;
    }
    // No source: the current frame, as the current camera sees it, into the destination.
    Camera* camera = GetCameraRenderManager().GetCurrentCamera();
    // Without a current camera the grabbed area is as large as the destination and starts at the
    // origin.
    const Rectf rect = camera != nullptr ? camera->GetRenderRectangle()
                                         : Rectf(0.0f, 0.0f, static_cast<float>(destination->GetWidth()),
                                                 static_cast<float>(destination->GetHeight()));
    const RectInt pixels = RoundRectToPixels(rect);
    destination->GrabPixels(pixels.x, pixels.y, pixels.width, pixels.height);
}

void BlitMultiTap(Texture* source, RenderTexture* destination, Material* material, const Vector2f* offsets,
                  int32_t offsetCount)
{
    if (material == nullptr || offsets == nullptr || offsetCount <= 0)
        return;
    GfxDevice& device = GetGfxDevice();
    SetBlitTarget(destination, -1, ActiveTextureIsMultisampled() ? kBlitResolveFlag : 0);

    const int32_t mainTex = MainTexId();
    bool setMainTex = false;
    float invWidth = 0.0f, invHeight = 0.0f;
    if (source != nullptr)
    {
        if (material->HasProperty(mainTex))
        {
            material->SetTexture(mainTex, source);
            setMainTex = true;
        }
        // The size of one texel in texture coordinates; the lower bound of 1 avoids a division by
        // zero. Without a source both factors stay 0 and the taps fall together on the plain
        // corner coordinates.
        invWidth = 1.0f / static_cast<float>(std::max(source->GetGLWidth(), 1));
        invHeight = 1.0f / static_cast<float>(std::max(source->GetGLHeight(), 1));
    }
    const bool flipped = SourceIsFlipped(source);
    const float a = flipped ? 1.0f : 0.0f;
    const float b = flipped ? 0.0f : 1.0f;
    // corners and bases list the four corners in the same order, so one index serves for position
    // and texture coordinate.
    const float corners[4][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    const float bases[4][2] = {{0.0f, a}, {0.0f, b}, {1.0f, b}, {1.0f, a}};
    // Offsets beyond the fourth are ignored: six offsets draw with the first four.
    const int32_t taps = std::min(offsetCount, kMaxBlitTaps);
    const int32_t blurOffsets = GetShaderPropertyId("_BlurOffsets");
    {
        DeviceMatricesScope keep(device);
        SetupFullscreenOrthoProjection(false, device, -1.0f, 100.0f);
        for (int32_t pass = 0; pass < material->GetPassCount(); ++pass)
        {
            // The shader gets only the first offset, in texels, with the flip in the fourth
            // component.
            material->SetColor(blurOffsets, ColorRGBA(offsets[0].x, offsets[0].y, 0.0f, flipped ? 1.0f : 0.0f));
            material->SetPass(pass, GlobalShaderState::Get(), 0);
            device.ImmediateBegin(kPrimitiveQuads, nullptr);
            for (int corner = 0; corner < 4; ++corner)
            {
                for (int32_t tap = 0; tap < taps; ++tap)
                {
                    // In a flipped source v runs the other way, so the vertical offset changes
                    // sign to stay on the same side of the picture.
                    const float dy = flipped ? -offsets[tap].y : offsets[tap].y;
                    // For a source 256 texels wide, an offset of 2 moves the tap by 2/256 =
                    // 0.0078.
                    device.ImmediateTexCoord(tap, offsets[tap].x * invWidth + bases[corner][0],
                                             dy * invHeight + bases[corner][1], 0.0f);
                }
                // Immediate mode attaches the coordinates set so far to the vertex, so it has to
                // follow its taps.
                device.ImmediateVertex(corners[corner][0], corners[corner][1], kQuadDepth);
            }
            device.ImmediateEnd();
        }
    }
    if (setMainTex)
        material->SetTexture(mainTex, nullptr);
}

Material* GetBlitCopyMaterial()
{
    Material* material = GetCachedShaderMaterial(s_BlitCopyMaterial, "Hidden/BlitCopy", kBlitMaterialHideFlags);
    // Reported on each call that finds no material; the plain Blit then draws nothing.
    if (material == nullptr)
        ErrorString("Unable to use Blit. Shader is not yet initialized!");
    return material;
}

void ReleaseBlitCopyMaterial()
{
    // The id may outlive its material, so it is resolved first and only a live object is
    // destroyed. Zeroing the id lets a later blit start afresh.
    if (Object* cached = s_BlitCopyMaterial != 0 ? ResolveInstanceId(s_BlitCopyMaterial) : nullptr)
        DestroySingleObject(cached);
    s_BlitCopyMaterial = 0;
}
} // namespace Nuvra
