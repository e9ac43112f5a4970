#pragma once
// The internal-call bindings of the graphics classes: the natives of
// NuvraEngine.Texture, Texture2D, Texture3D, RenderTexture, Shader, Material,
// ComputeBuffer, Mesh, MeshFilter, the renderers, Sprite, Graphics, GL and
// Gizmos, and the releasing calls of CullingGroup.
//
//   InstallGraphicsBindings();      // before the scripting runtime starts; also
//                                   // routes culling-group reports to scripts
//
// Main thread only.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace NuvraEngine
{
class ComputeBuffer;
}

namespace Nuvra
{
// Adds the graphics registrars to the bridge's list (once per process).
void InstallGraphicsBindings();
void RegisterTextureBindings();
void RegisterShaderBindings();
void RegisterMaterialBindings();
void RegisterRenderTargetBindings();
void RegisterGraphicsDrawBindings();
void RegisterGLBindings();
void RegisterCullingGroupBindings();
// Culling groups report their changes to the managed groups from then on.
void InstallCullingGroupEvents();
void RegisterComputeBufferBindings();
// The device buffer a script's compute buffer holds; 0 for null, a released
// buffer or one without device storage.
ComputeBufferID ComputeBufferIDOf(NuvraEngine::ComputeBuffer* buffer);
void RegisterMeshBindings();
void RegisterMeshFilterBindings();
void RegisterRendererBindings();
void RegisterSkinnedMeshRendererBindings();
void RegisterSpriteRendererBindings();
void RegisterTrailRendererBindings();
void RegisterSpriteBindings();
} // namespace Nuvra
