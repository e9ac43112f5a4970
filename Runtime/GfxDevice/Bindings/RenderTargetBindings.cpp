// Native bodies of NuvraEngine.Graphics that choose the render target, and
// the installation of every graphics binding.

#include "Runtime/GfxDevice/Bindings/GraphicsBindings.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Textures/RenderBufferTarget.h"
#include "Runtime/Textures/RenderTexture.h"
#include "ScriptingAPI/Graphics/Graphics.h"

namespace Nuvra
{
namespace
{
RenderBufferRef ToRef(const NuvraEngine::RenderBuffer& buffer)
{
    // Copies the ID and the handle without looking either up; judging them is left to
    // ValidateRenderBuffers.
    return RenderBufferRef{buffer.m_RenderTextureInstanceID, static_cast<RenderSurfaceHandle>(buffer.m_BufferPtr)};
}

// Sets one colour and one depth buffer. Validation comes first, so a refused pair never reaches
// ActivateRenderBuffers.
void Graphics_Internal_SetRTSimple(NuvraEngine::RenderBuffer& colorBuffer, NuvraEngine::RenderBuffer& depthBuffer,
                                   int32_t mipLevel, int32_t face)
{
    const RenderBufferRef color = ToRef(colorBuffer);
    const RenderBufferRef depth = ToRef(depthBuffer);
    // A null result means the pair is accepted; otherwise it is the message. It goes through "%s"
    // so that a percent sign in it is not read as a format.
    if (const char* problem = ValidateRenderBuffers(&color, 1, &depth))
        RaiseArgumentException("%s", problem);
    ActivateRenderBuffers(&color, 1, depth, mipLevel, face);
}

void Graphics_Internal_SetNullRT() { RenderTexture::SetActive(nullptr); }

bool s_Installed = false;
} // namespace

void RegisterRenderTargetBindings()
{
    RegisterInternalCall("NuvraEngine.Graphics::Internal_SetRTSimple", &Graphics_Internal_SetRTSimple);
    RegisterInternalCall("NuvraEngine.Graphics::Internal_SetNullRT", &Graphics_Internal_SetNullRT);
}

void InstallGraphicsBindings()
{
    // A second call would add every registrar again and install the culling group events twice.
    if (s_Installed)
        return;
    // The registrars are passed by address, not called here. A new group of bindings needs its own
    // line in this list.
    AddInternalCallRegistrar(&RegisterTextureBindings);
    AddInternalCallRegistrar(&RegisterShaderBindings);
    AddInternalCallRegistrar(&RegisterMaterialBindings);
    AddInternalCallRegistrar(&RegisterRenderTargetBindings);
    AddInternalCallRegistrar(&RegisterGraphicsDrawBindings);
    AddInternalCallRegistrar(&RegisterGLBindings);
    AddInternalCallRegistrar(&RegisterCullingGroupBindings);
    // Unlike its neighbours this is a direct call, so it takes effect during installation itself.
    InstallCullingGroupEvents();
    AddInternalCallRegistrar(&RegisterComputeBufferBindings);
    AddInternalCallRegistrar(&RegisterMeshBindings);
    AddInternalCallRegistrar(&RegisterMeshFilterBindings);
    AddInternalCallRegistrar(&RegisterRendererBindings);
    AddInternalCallRegistrar(&RegisterSkinnedMeshRendererBindings);
    AddInternalCallRegistrar(&RegisterSpriteRendererBindings);
    AddInternalCallRegistrar(&RegisterTrailRendererBindings);
    AddInternalCallRegistrar(&RegisterSpriteBindings);
    // Set after the last step, so the flag stands for a complete installation.
    s_Installed = true;
}
} // namespace Nuvra
