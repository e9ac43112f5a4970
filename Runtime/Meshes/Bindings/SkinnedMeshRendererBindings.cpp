// Native body of NuvraEngine.SkinnedMeshRenderer: the skinned mesh set from
// scripts. A null or destroyed receiver raises NullReferenceException; a
// null or destroyed mesh clears the renderer's mesh.

#include "Runtime/GfxDevice/Bindings/GraphicsBindings.h"
#include "Runtime/Meshes/Bindings/BoundObjects.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Renderer.h"

namespace Nuvra
{
namespace
{
void SkinnedMeshRenderer_set_sharedMesh(NuvraEngine::SkinnedMeshRenderer* self, NuvraEngine::Mesh* value)
{
    NativeReceiver<SkinnedMeshRenderer>(self).SetSharedMesh(InstanceIDOf(value));
}
} // namespace

void RegisterSkinnedMeshRendererBindings()
{
    RegisterInternalCall("NuvraEngine.SkinnedMeshRenderer::set_sharedMesh", &SkinnedMeshRenderer_set_sharedMesh);
}
} // namespace Nuvra
