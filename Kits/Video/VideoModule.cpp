/*
 * Keeps a list of clips and draws the visible ones as full-target rectangles. Initialising the
 * module sets the player loop's overlay hook and cleanup clears it; in between, each hook call
 * reads the target size and walks the list. The list holds raw pointers that it does not own, so a
 * clip must be removed before it is freed.
 */
#include "Kits/Video/VideoModule.h"

#include "Kits/Video/ClipPlayback.h"
#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/IMGUI/GUINeighbours.h"
#include "Runtime/IMGUI/GUIRenderResources.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Textures/Texture2D.h"

#include <algorithm>
#include <vector>

namespace Nuvra::Video
{
namespace
{
constexpr float kProjectionNear = -1.0f;
constexpr float kProjectionFar = 100.0f;

// Native players only; main thread only, like the hook that reads it.
std::vector<ClipPlayback*> s_ScreenClips;

void DrawOverlayForDisplay(int32_t)
{
    // The display index is ignored: the size comes from whichever target the GUI drawing has at
    // the time of the call.
    const Vector2f size = GetGUIDrawing().GetRenderTargetSize();
    DrawScreenClips(size.x, size.y);
}

void StartVideoModule()
{
    GetPlayerLoopHooks().overlayPerDisplay = &DrawOverlayForDisplay;
}

void StopVideoModule()
{
    GetPlayerLoopHooks().overlayPerDisplay = nullptr;
}

void VideoModuleHook() {}
} // namespace

void RegisterVideoModule(ModuleCallbackRegistry& registry)
{
    registry.m_Initialize.Register(&StartVideoModule);
    registry.m_ModuleHook.Register(&VideoModuleHook);
    registry.m_Cleanup.Register(&StopVideoModule);
}

void AddScreenClip(ClipPlayback* clip)
{
    // A clip added twice keeps its first place and is drawn once per pass.
    if (std::find(s_ScreenClips.begin(), s_ScreenClips.end(), clip) == s_ScreenClips.end())
        s_ScreenClips.push_back(clip);
}

void RemoveScreenClip(ClipPlayback* clip)
{
    s_ScreenClips.erase(std::remove(s_ScreenClips.begin(), s_ScreenClips.end(), clip), s_ScreenClips.end());
}

void DrawScreenClips(float width, float height)
{
    // An empty target would give the projection a zero extent to divide by.
    if (width <= 0.0f || height <= 0.0f)
        return;
    for (ClipPlayback* clip : s_ScreenClips)
    {
        if (!clip->IsVisible())
            continue;
        // A visible clip may still have no texture; it is passed over and stays listed.
        if (Texture2D* texture = clip->GetTexture())
            DrawOverScreen(*texture, clip->GetVerticalFlip(), width, height);
    }
}

void DrawOverScreen(Texture& texture, bool verticalFlip, float width, float height)
{
    if (!HasGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    // Projection, viewport and clip rectangle are shared with whatever draws next, so all three
    // are put back at the end.
    const Matrix4x4f savedProjection = device.GetProjectionMatrix();
    const RectInt savedViewport = device.GetViewport();
    const Rectf savedClip = GetGUIClipRect();
    // Pixels of the target, y down, as the GUI pass draws.
    Matrix4x4f projection;
    projection.SetOrtho(0.0f, width, height, 0.0f, kProjectionNear, kProjectionFar);
    device.SetViewport(RectInt{0, 0, int32_t(width), int32_t(height)});
    device.SetProjectionMatrix(projection);
    const Rectf screen(0.0f, 0.0f, width, height);
    SetGUIClipRect(screen);
    // The rectangle draw puts texture row 0 at its bottom edge; given from
    // the bottom up, it puts row 0 at the top, where a top-down frame's
    // first row belongs.
    const Rectf placed = verticalFlip ? Rectf(0.0f, height, width, -height) : screen;
    // On a 1920 x 1080 target a top-down frame is placed at (0, 1080) with size 1920 x -1080, any
    // other at (0, 0) with size 1920 x 1080.
    DrawGUITexture(placed, &texture, ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f), 0, 0, 0, 0);
    SetGUIClipRect(savedClip);
    device.SetProjectionMatrix(savedProjection);
    device.SetViewport(savedViewport);
}
} // namespace Nuvra::Video
