#pragma once
// What cameras ask of the displays and what the display side asks of the
// cameras. The player and the shell sit above the graphics library, so the
// sizes come through a source they install; until then display 0 is as
// large as the graphics device's back buffer viewport was last set and no
// other display exists.
//
//   SetCameraDisplaySource(&screenSource);     // player start-up
//   ResetCameraAspects();                      // the screen changed size
//   ResetCamerasTargetingSurfaces(color, depth);    // a display's surfaces go away

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <cstdint>

namespace Nuvra
{
class Material;
class CameraDisplaySource
{
public:
    virtual ~CameraDisplaySource() = default;
    // The back buffer size of a display; false when it does not exist.
    virtual bool GetDisplaySize(int32_t display, int32_t& width, int32_t& height) = 0;
    virtual bool IsDisplayActive(int32_t display) = 0;
};

// The player's settings a render reads; forward and no antialiasing until installed.
class CameraSettingsSource
{
public:
    virtual ~CameraSettingsSource() = default;
    // The player settings' rendering path (0-3).
    virtual int32_t GetPlayerRenderingPath() { return 1; }
    // The current quality level's antialiasing sample count (0, 2, 4, 8).
    virtual int32_t GetQualityAntiAliasing() { return 0; }
    // Each camera refreshes the device's shader time values from the game time.
    virtual void UpdateShaderTimeValues() {}
    // The batching switches of the build and player settings.
    virtual bool GetDynamicBatching() { return true; }
    virtual bool GetStaticBatching() { return true; }
    // The current quality level turns billboards towards the camera's position.
    virtual bool GetBillboardsFaceCameraPosition() { return false; }
    // Skinning: the player settings' GPU skinning switch and the current
    // quality level's bones per vertex (1, 2 or 4).
    virtual bool GetGPUSkinning() { return false; }
    virtual int32_t GetQualityBlendWeights() { return 4; }
    // The material of a deferred loop's shader: 0 deferred shading, 1
    // deferred reflections, 2 legacy deferred lighting. The built-in
    // shaders here; the player's settings may name their own or none
    // (null: the loop cannot run).
    virtual Material* GetDeferredMaterial(int32_t type);
};

CameraDisplaySource& GetCameraDisplaySource();
// Null: back to the built-in source; answers the one it replaces.
CameraDisplaySource* SetCameraDisplaySource(CameraDisplaySource* source);

CameraSettingsSource& GetCameraSettingsSource();
CameraSettingsSource* SetCameraSettingsSource(CameraSettingsSource* source);

// Every on-screen camera whose aspect follows its pixel rectangle derives it again.
void ResetCameraAspects();
// Surfaces are being destroyed (a display's, or a render texture's): every
// camera whose target buffers use one of them goes back to its target
// texture or display. Answers how many cameras were moved.
int32_t ResetCamerasTargetingSurfaces(RenderSurfaceHandle color, RenderSurfaceHandle depth);
} // namespace Nuvra
