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
// Waits for the GPU, then sends cameras aimed at the pair back to the back
// buffer (through the screen's camera services).
void DetachSurfaceFromCameras(RenderSurfaceBase* color, RenderSurfaceBase* depth);
void EngineFinishRendering();
// The device behind the bridge (null when the current one is not OpenGL ES).
GfxDeviceGLES* GetShellGfxDeviceGLES();
// The screen manager's device services over the OpenGL ES device: a
// rebuilt main surface becomes the back buffer and the render target.
void InstallScreenDeviceServicesGLES();
} // namespace Nuvra
