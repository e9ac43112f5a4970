#pragma once
// The player's side of the cameras: display 0 is the screen manager's
// screen, renders read the player's rendering path and the quality level's
// antialiasing, each camera refreshes the shader time values from the game
// time, a screen size change resets the cameras' aspects, and the player
// loop's render steps run the renderer scene and the camera render manager.
//
//   InstallCameraPlayerServices();     // engine start-up, before the first frame
//   ...
//   RemoveCameraPlayerServices();      // shutdown
//
// Main thread only.

#include "Runtime/Player/PlayerLoopNeighbours.h"

namespace Nuvra
{
// The player loop's rendering steps over the renderer scene and the cameras;
// everything else answers as the null neighbours do.
class CameraLoopNeighbours : public PlayerLoopNeighbours
{
public:
    void NotifyRendererVisibilityChanges() override;
    void RendererSceneEndOfFrame() override;
    void ClearCameraIntermediateRenderers() override;
    void UpdateProceduralMaterialsAndRenderers() override;
    void PrepareCameraFrame() override;
    void RenderDisplayCameras(int32_t display) override;
    void WaitForScreenshotWriter() override;
};

void InstallCameraPlayerServices();
void RemoveCameraPlayerServices();
} // namespace Nuvra
