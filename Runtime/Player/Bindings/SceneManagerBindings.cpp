// Native bodies of NuvraEngine.SceneManagement.SceneManager over the
// runtime scene manager. Scene loads go through the scene manager's
// load operation, which for now completes at once on the main thread; the
// "must complete next frame" request is therefore always met.

#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Objects/RuntimeSceneManager.h"
#include "Runtime/Objects/SceneLoadInfo.h"
#include "Runtime/Objects/SceneLoadOperation.h"
#include "Runtime/Player/Bindings/AsyncOperationBindings.h"
#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Core/SceneManager.h"
#include "ScriptingAPI/Platform/AsyncOperation.h"

namespace Nuvra
{
namespace
{
// The build index that tells the calls below to go by the scene's name.
constexpr int32_t kByName = -1;

// A managed scene is filled in with just its handle; 0 is written when there is no active scene or
// no scene manager.
void SceneManager_INTERNAL_CALL_GetActiveScene(NuvraEngine::SceneManagement::Scene& scene)
{
    RuntimeSceneManager* scenes = GetRuntimeSceneManagerPtr();
    const RuntimeScene* active = scenes != nullptr ? scenes->GetActiveScene() : nullptr;
    scene.m_SceneHandle = active != nullptr ? active->GetHandle() : 0;
}

// Looks the scene up, starts the load and wraps the operation for scripts. Null comes back when
// there is no scene manager, when the look-up fails, or when no managed object could be made.
NuvraEngine::AsyncOperation* SceneManager_LoadSceneAsyncNameIndexInternal(System::String* sceneName,
                                                                          int32_t sceneBuildIndex, bool isAdditive,
                                                                          bool mustCompleteNextFrame)
{
    RuntimeSceneManager* scenes = GetRuntimeSceneManagerPtr();
    if (scenes == nullptr)
        return nullptr;
    // Kept in a local because it is needed twice: for the look-up and, after the load, for naming
    // the scene.
    const EngineString name = Vorpex::StringToUtf8(sceneName);
    SceneLoadInfo info;
    // An unknown scene is logged by the look-up.
    if (!ResolveSceneLoadInfo(name.c_str(), sceneBuildIndex, info))
        return nullptr;
    // Filled in by the load. It starts as null so that the test below holds if the load supplies
    // no scene.
    RuntimeScene* scene = nullptr;
    AsyncOperation* operation = scenes->LoadSceneAsync(
        info.m_Path.c_str(), info.m_LoadPath.c_str(), info.m_SharedAssetsPath.c_str(), GUID(), info.m_BuildIndex,
        isAdditive ? kSceneLoadAdditive : kSceneLoadSingle, true, &scene, mustCompleteNextFrame);
    // A scene asked for by name takes the name exactly as the script gave it; one asked for by
    // index keeps its own. IsListed comes before SetName so that the pointer is used only while
    // the manager still lists the scene.
    if (sceneBuildIndex == kByName && scene != nullptr && scenes->IsListed(scene))
        scene->SetName(name.c_str());
    // Passes on our one reference to the operation, so it must not be used or released after this
    // line.
    return static_cast<NuvraEngine::AsyncOperation*>(CreateManagedAsyncOperation(operation));
}

bool SceneManager_UnloadSceneNameIndexInternal(System::String* sceneName, int32_t sceneBuildIndex)
{
    RuntimeSceneManager* scenes = GetRuntimeSceneManagerPtr();
    if (scenes == nullptr)
        return false;
    // Only -1 selects the name, which may also be a path. Every other index, negative ones
    // included, goes to the build index look-up and the name is ignored.
    RuntimeScene* scene = sceneBuildIndex == kByName
                              ? scenes->GetSceneByPathOrName(Vorpex::StringToUtf8(sceneName).c_str())
                              : scenes->GetSceneByBuildIndex(sceneBuildIndex);
    // False covers both a scene that was not found and an unload that the scene manager turned
    // down.
    return scene != nullptr && scenes->UnloadScene(scene);
}
} // namespace

void RegisterSceneManagerBindings()
{
    RegisterInternalCall("NuvraEngine.SceneManagement.SceneManager::INTERNAL_CALL_GetActiveScene",
                         &SceneManager_INTERNAL_CALL_GetActiveScene);
    RegisterInternalCall("NuvraEngine.SceneManagement.SceneManager::LoadSceneAsyncNameIndexInternal",
                         &SceneManager_LoadSceneAsyncNameIndexInternal);
    RegisterInternalCall("NuvraEngine.SceneManagement.SceneManager::UnloadSceneNameIndexInternal",
                         &SceneManager_UnloadSceneNameIndexInternal);
}
} // namespace Nuvra
