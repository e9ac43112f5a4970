#pragma once
// The player's side of the cameras: display 0 is the screen manager's
// screen, renders read the player's rendering path and the quality level's
// antialiasing, each camera refreshes the shader time values from the game
// time, a screen size change resets the cameras' aspects, a quality level's
// LOD bias and maximum level reach the level-of-detail manager, and the
// player loop's render steps run the renderer scene and the camera render
// manager.
//
//   InstallCameraPlayerServices();     // engine start-up, before the first frame
//   ...
//   RemoveCameraPlayerServices();      // shutdown
//
// Main thread only.

#include "Runtime/Player/PlayerLoopNeighbours.h"

namespace Nuvra
{
// The shell's displays (its display manager lives above this library):
// how many there are, which ones render, and the rendering size of those
// beyond display 0, whose size is the screen manager's. Until one is
// installed there is one display, display 0, and it is active.
class PlayerDisplayList
{
public:
    virtual ~PlayerDisplayList() = default;
    virtual int32_t GetDisplayCount() = 0;
    virtual bool IsDisplayActive(int32_t display) = 0;
    // False for a display that does not exist or has no surface yet.
    virtual bool GetDisplaySize(int32_t display, int32_t& width, int32_t& height) = 0;
};

// Null: back to the single display; answers the one it replaces.
PlayerDisplayList* SetPlayerDisplayList(PlayerDisplayList* displays);

// The shell's social platform: delivers one pending social-service answer
// a frame. Nothing happens until the shell installs one.
class PendingSocialCallback
{
public:
    virtual ~PendingSocialCallback() = default;
    virtual void DeliverOne() = 0;
};
// Null: back to delivering nothing; answers the one it replaces.
PendingSocialCallback* SetPendingSocialCallback(PendingSocialCallback* callback);

// The player loop's rendering steps over the renderer scene and the cameras,
// its display questions over the installed display list, and the shader
// warm-up at the end of start-up; everything else answers as the null
// neighbours do.
class CameraLoopNeighbours : public PlayerLoopNeighbours
{
public:
    int32_t GetDisplayCount() override;
    bool IsDisplayActive(int32_t display) override;
    void NotifyRendererVisibilityChanges() override;
    void RendererSceneEndOfFrame() override;
    void ClearCameraIntermediateRenderers() override;
    void UpdateProceduralMaterialsAndRenderers() override;
    void PrepareCameraFrame() override;
    void RenderDisplayCameras(int32_t display) override;
    void WaitForScreenshotWriter() override;
    // The graphics settings' preloaded variant collections are warmed up.
    void StartShaderSystem() override;
    // The visible skinned renderers are skinned before cameras render.
    void UpdateSkinning() override;
    // Through the installed pending social callback.
    void DeliverPendingSocialCallback() override;
};

void InstallCameraPlayerServices();
void RemoveCameraPlayerServices();
} // namespace Nuvra
