// Native body of NuvraEngine.SceneManagement.Scene: a handle's scene name.

#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Objects/RuntimeSceneManager.h"
#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "Runtime/Scripting/ScriptingRuntime.h"

namespace Nuvra
{
namespace
{
// Null means that the handle names no scene, or that no scene manager exists; a scene whose name
// is empty gives an empty string instead.
System::String* Scene_GetNameInternal(int32_t sceneHandle)
{
    RuntimeSceneManager* scenes = GetRuntimeSceneManagerPtr();
    const RuntimeScene* scene = scenes != nullptr ? scenes->GetSceneByHandle(sceneHandle) : nullptr;
    if (scene == nullptr)
        return nullptr;
    // A reference is enough, since the managed string is made before this returns.
    const EngineString& name = scene->GetName();
    return Vorpex::NewString(name.data(), name.size());
}
} // namespace

void RegisterSceneBindings()
{
    RegisterInternalCall("NuvraEngine.SceneManagement.Scene::GetNameInternal", &Scene_GetNameInternal);
}
} // namespace Nuvra
