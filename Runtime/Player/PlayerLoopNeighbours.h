#pragma once
// The loop's, start-up's and shutdown's calls into subsystems that are not
// built yet, as one seam with a null implementation: each operation does
// nothing (or answers the one-display, nothing-pending case) until its
// subsystem installs itself. Tests install fakes.
//
//   PlayerLoopNeighbours* previous = SetPlayerLoopNeighbours(&fake);

#include <cstdint>

namespace Nuvra
{
class PlayerLoopNeighbours
{
public:
    virtual ~PlayerLoopNeighbours() = default;

    // The renderer scene: renderers whose visibility changed, and its end-of-frame pass.
    virtual void NotifyRendererVisibilityChanges() {}
    virtual void RendererSceneEndOfFrame() {}
    // A frame that is not rendered drops what was queued for each camera.
    virtual void ClearCameraIntermediateRenderers() {}
    // Procedural materials, then the particle and renderer bookkeeping pass.
    virtual void UpdateProceduralMaterialsAndRenderers() {}
    virtual void UpdateSkinning() {}
    // The camera render manager's frame set-up and one display's cameras.
    virtual void PrepareCameraFrame() {}
    virtual void RenderDisplayCameras(int32_t) {}
    // Displays the shell reports; one, display 0 active, until displays exist.
    virtual int32_t GetDisplayCount() { return 1; }
    virtual bool IsDisplayActive(int32_t display) { return display == 0; }
    // One pending social-service callback.
    virtual void DeliverPendingSocialCallback() {}
    // Start-up's last step: the shader system starts with all shaders.
    virtual void StartShaderSystem() {}
    // Shutdown: the screenshot writer is awaited.
    virtual void WaitForScreenshotWriter() {}
};

PlayerLoopNeighbours& GetPlayerLoopNeighbours();
// Null: back to the null implementation; answers the one it replaces.
PlayerLoopNeighbours* SetPlayerLoopNeighbours(PlayerLoopNeighbours* neighbours);
} // namespace Nuvra
