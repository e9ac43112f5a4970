/*
 * Turns the script-facing scene calls into a few internal calls. Every load, by name or by build
 * index, synchronous or not, goes through LoadSceneAsyncNameIndexInternal, and an unload goes
 * through its counterpart. A name and an index travel together in these calls: index -1 means the
 * name counts, and a null name goes with a caller's index. Scene itself carries only a handle, so
 * its name is asked of the engine on each read.
 */
#include "ScriptingAPI/Core/SceneManager.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"
#include "ScriptingAPI/Platform/AsyncOperation.h"

namespace NuvraEngine::SceneManagement
{
using Nuvra::Vorpex::InternalCall;

namespace
{
// Reduces the mode to the flag the internal call takes; a mode cast from 2 gives false.
bool IsAdditive(LoadSceneMode mode)
{
    return mode == LoadSceneMode::Additive;
}
} // namespace

bool Scene::Equals(System::Object* other) const
{
    // The pointer is null when other is not a boxed Scene, so the null test has to come before the
    // handle is read.
    const Scene* scene = UnboxedAs<Scene>(other);
    return scene != nullptr && scene->m_SceneHandle == m_SceneHandle;
}

System::String* Scene::GetNameInternal(int32_t sceneHandle)
{
    return InternalCall<"NuvraEngine.SceneManagement.Scene::GetNameInternal", System::String*(int32_t)>::Invoke(
        sceneHandle);
}

Scene SceneManager::GetActiveScene()
{
    // Starts with handle 0, which the internal call replaces through the reference.
    Scene scene{};
    INTERNAL_CALL_GetActiveScene(scene);
    return scene;
}

void SceneManager::LoadScene(System::String* sceneName, LoadSceneMode mode)
{
    // For "Forest" and Additive the arguments are ("Forest", -1, true, true). The last flag is
    // what sets this apart from LoadSceneAsync, and the returned operation is dropped.
    LoadSceneAsyncNameIndexInternal(sceneName, -1, IsAdditive(mode), true);
}

void SceneManager::LoadScene(int32_t sceneBuildIndex, LoadSceneMode mode)
{
    // No name is passed here, so the index alone picks the scene.
    LoadSceneAsyncNameIndexInternal(nullptr, sceneBuildIndex, IsAdditive(mode), true);
}

AsyncOperation* SceneManager::LoadSceneAsync(System::String* sceneName, LoadSceneMode mode)
{
    // Passes false as the last flag and hands back the operation, which callers must test for null
    // before using.
    return LoadSceneAsyncNameIndexInternal(sceneName, -1, IsAdditive(mode), false);
}

bool SceneManager::UnloadScene(System::String* sceneName)
{
    return UnloadSceneNameIndexInternal(sceneName, -1);
}

void SceneManager::INTERNAL_CALL_GetActiveScene(Scene& scene)
{
    InternalCall<"NuvraEngine.SceneManagement.SceneManager::INTERNAL_CALL_GetActiveScene", void(Scene&)>::Invoke(scene);
}

AsyncOperation* SceneManager::LoadSceneAsyncNameIndexInternal(System::String* sceneName, int32_t sceneBuildIndex,
                                                              bool isAdditive, bool mustCompleteNextFrame)
{
    return InternalCall<"NuvraEngine.SceneManagement.SceneManager::LoadSceneAsyncNameIndexInternal",
                        AsyncOperation*(System::String*, int32_t, bool, bool)>::Invoke(sceneName, sceneBuildIndex,
                                                                                      isAdditive,
                                                                                      mustCompleteNextFrame);
}

bool SceneManager::UnloadSceneNameIndexInternal(System::String* sceneName, int32_t sceneBuildIndex)
{
    return InternalCall<"NuvraEngine.SceneManagement.SceneManager::UnloadSceneNameIndexInternal",
                        bool(System::String*, int32_t)>::Invoke(sceneName, sceneBuildIndex);
}

VORPEX_BEGIN_VALUE_TYPE(Scene, "NuvraEngine.SceneManagement", "Scene", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_SceneHandle, kFieldPrivate)
    VORPEX_METHOD(get_name)
    VORPEX_METHOD(get_handle)
    VORPEX_METHOD(Equals)
    VORPEX_METHOD(GetHashCode)
    VORPEX_METHOD_EX("GetNameInternal", &Self::GetNameInternal, kMethodPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(SceneManager, "NuvraEngine.SceneManagement", "SceneManager", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD_EX("GetActiveScene", &Self::GetActiveScene, kMethodPublic)
    VORPEX_METHOD_EX("UnloadScene", &Self::UnloadScene, kMethodPublic)
    VORPEX_METHOD_EX("LoadSceneAsyncNameIndexInternal", &Self::LoadSceneAsyncNameIndexInternal, kMethodPrivate)
    VORPEX_METHOD_EX("UnloadSceneNameIndexInternal", &Self::UnloadSceneNameIndexInternal, kMethodPrivate)
VORPEX_END_CLASS()
} // namespace NuvraEngine::SceneManagement
