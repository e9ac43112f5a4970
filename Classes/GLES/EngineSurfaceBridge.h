#pragma once
// The engine's side of the shell's surfaces: engine surface records made or
// re-initialised over the shell's GL names, the main display's surfaces
// handed to the device as the frame's back buffer, the present blit of an
// off-screen rendering onto the screen through the device's blit helper and
// the screen manager's LowerResBlitTexture, and cameras sent back to the
// back buffer when the surfaces they aim at go away. Works on the current
// device, which must be the OpenGL ES one.

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"

#include <cstdint>

namespace Nuvra
{
// What the surfaces need of cameras; the camera module installs its own.
class ShellCameraSeam
{
public:
    virtual ~ShellCameraSeam() = default;
    // Every live camera whose target colour is color or whose target depth
    // is depth renders to the back buffer again.
    virtual void ResetCamerasTargeting(RenderSurfaceBase* color, RenderSurfaceBase* depth) = 0;
    // Every camera with an automatic aspect ratio recomputes it.
    virtual void ResetAutomaticAspects() = 0;
};
ShellCameraSeam& GetShellCameraSeam();
// Installs a seam (null: back to the one that does nothing); answers the one replaced.
ShellCameraSeam* SetShellCameraSeam(ShellCameraSeam* seam);

RenderSurfaceBase* WrapSurfaceGLES(RenderSurfaceBase* existing, bool isColor, uint32_t textureName,
                                   uint32_t renderbufferName, uint32_t glFormat, const SurfaceDesc& desc);
RenderSurfaceBase* CreatePlaceholderSurface(RenderSurfaceBase* existing, bool isColor, const SurfaceDesc& desc);
void FreeShellSurface(RenderSurfaceBase* surface);
void RegisterBackBufferFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer);
bool ShellHasGLExtension(const char* name);
// Draws source over {systemColor, systemDepth} through the blit texture.
void BlitToSystemSurface(RenderSurfaceBase* source, RenderSurfaceBase* systemColor, RenderSurfaceBase* systemDepth);
// Before each frame, with the main display's engine surfaces.
void EngineSetMainRenderSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// Only a Metal device has a frame to commit: nothing here.
void EngineCommitMetalFrame();
// Waits for the GPU, then sends cameras aimed at the pair back to the back buffer.
void DetachSurfaceFromCameras(RenderSurfaceBase* color, RenderSurfaceBase* depth);
void EngineFinishRendering();
// The device behind the bridge (null when the current one is not OpenGL ES).
GfxDeviceGLES* GetShellGfxDeviceGLES();
} // namespace Nuvra
