#pragma once
// The internal-call bindings of the graphics classes: the natives of
// NuvraEngine.Texture, Texture2D, Texture3D, RenderTexture, Shader, Material,
// Mesh and Graphics.
//
//   InstallGraphicsBindings();      // before the scripting runtime starts
//
// Main thread only.

namespace Nuvra
{
// Adds the graphics registrars to the bridge's list (once per process).
void InstallGraphicsBindings();
void RegisterTextureBindings();
void RegisterShaderBindings();
void RegisterMaterialBindings();
void RegisterRenderTargetBindings();
void RegisterMeshBindings();
} // namespace Nuvra
