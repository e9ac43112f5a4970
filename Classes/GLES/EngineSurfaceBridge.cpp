// Carries the shell's surface work to the real OpenGL ES device, which GetShellGfxDeviceGLES looks
// up afresh on each call. When that lookup gives null, the wrapping calls return the record they
// were handed, and ShellHasGLExtension asks the current context instead. Render targets and
// finishing go through GetGfxDevice, guarded by HasGfxDevice. The screen manager reaches the same
// device through one static services object, once it has been installed.
#define EGL_NO_X11 1
#include "Classes/GLES/EngineSurfaceBridge.h"

#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Player/ScreenSeams.h"
#include "Runtime/Textures/LowerResBlitTexture.h"

#include <GLES3/gl3.h>

#include <cstring>

namespace Nuvra
{
namespace
{
class ScreenDeviceServicesGLES final : public ScreenDeviceServices
{
public:
    void AdoptBackBuffer(RenderSurfaceHandle color, RenderSurfaceHandle depth) override
    {
        if (GfxDeviceGLES* device = GetShellGfxDeviceGLES())
            device->SetMainRenderSurface(color, depth);
    }
    void SetActiveRenderTarget(RenderSurfaceHandle color, RenderSurfaceHandle depth) override
    {
        // A null colour leaves the present target bound; a null depth is passed on as it is.
        if (!HasGfxDevice() || color == nullptr)
            return;
        RenderTargetSetup setup;
        setup.m_Color[0] = color;
        setup.m_Depth = depth;
        setup.m_ColorCount = 1;
        GetGfxDevice().SetRenderTargets(setup);
    }
};
ScreenDeviceServicesGLES s_DeviceServices;
} // namespace

void InstallScreenDeviceServicesGLES()
{
    SetScreenDeviceServices(&s_DeviceServices);
}

// Null has two causes, no device at all or a device of another type, and callers treat both alike.
GfxDeviceGLES* GetShellGfxDeviceGLES()
{
    // The real device, also when a device client is current in front of it.
    return dynamic_cast<GfxDeviceGLES*>(GetRealGfxDevicePointer());
}

RenderSurfaceBase* WrapSurfaceGLES(RenderSurfaceBase* existing, bool isColor, uint32_t textureName,
                                   uint32_t renderbufferName, uint32_t glFormat, const SurfaceDesc& desc)
{
    GfxDeviceGLES* device = GetShellGfxDeviceGLES();
    if (device == nullptr)
        return existing;
    return device->WrapShellSurface(existing, isColor, textureName, renderbufferName, glFormat, desc);
}

RenderSurfaceBase* CreatePlaceholderSurface(RenderSurfaceBase* existing, bool isColor, const SurfaceDesc& desc)
{
    GfxDeviceGLES* device = GetShellGfxDeviceGLES();
    if (device == nullptr)
        return existing;
    return device->CreatePlaceholderSurface(existing, isColor, desc);
}

void FreeShellSurface(RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    if (GfxDeviceGLES* device = GetShellGfxDeviceGLES())
        device->FreeShellSurface(surface);
}

void RegisterBackBufferFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer)
{
    if (GfxDeviceGLES* device = GetShellGfxDeviceGLES())
        device->RegisterBackBufferFramebuffer(color, depth, framebuffer);
}

bool ShellHasGLExtension(const char* name)
{
    if (GfxDeviceGLES* device = GetShellGfxDeviceGLES())
        return device->GetApi().QueryExtension(name);
    // Before the device exists: ask the current context directly.
    GLint count = 0;
    // The count starts at zero, so a query that writes nothing ends in false without entering the
    // loop.
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint index = 0; index < count; ++index)
    {
        const auto* extension = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(index)));
        // Whole names are compared: asking for "GL_EXT_discard" does not match
        // "GL_EXT_discard_framebuffer".
        if (extension != nullptr && std::strcmp(extension, name) == 0)
            return true;
    }
    return false;
}

void BlitToSystemSurface(RenderSurfaceBase* source, RenderSurfaceBase* systemColor, RenderSurfaceBase* systemDepth)
{
    GfxDeviceGLES* device = GetShellGfxDeviceGLES();
    if (device == nullptr || source == nullptr || systemColor == nullptr)
        return;
    LowerResBlitTexture& blit = GetLowerResBlitTexture(GetScreenManager());
    // No pixels are copied here: the blit texture's ID is pointed at the source's GL texture name.
    // The source therefore has to be backed by a texture, and its size must be set again each
    // time, before the draw, because the next source may differ.
    device->SetTextureGLName(blit.GetTextureID(), device->GetTextureGLName(source->m_TextureID));
    blit.SetSourceSize(source->m_Width, source->m_Height, false);
    device->BlitTextureToSurface(blit.GetTextureID(), systemColor, systemDepth);
}

void EngineSetMainRenderSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (GfxDeviceGLES* device = GetShellGfxDeviceGLES())
        device->SetMainRenderSurface(color, depth);
    // Starting a frame on the displays does nothing under OpenGL ES.
}

void EngineCommitMetalFrame() {}

void DetachSurfaceFromCameras(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // Finishing comes first, so the GPU is done with the pair by the time the cameras let go of it
    // and the caller can release it.
    EngineFinishRendering();
    GetScreenCameraServices().ResetCamerasTargeting(color, depth);
}

void EngineFinishRendering()
{
    if (HasGfxDevice())
        GetGfxDevice().FinishRendering();
}
} // namespace Nuvra
