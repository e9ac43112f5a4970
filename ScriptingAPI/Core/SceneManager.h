#pragma once
// NuvraEngine.SceneManagement: switching and adding scenes from scripts.
// Scene is the engine's handle of one loaded scene; SceneManager loads by
// name or build index and unloads. The synchronous LoadScene forms drop the
// load's operation; the asynchronous ones hand it to the script, null when
// the scene is not in the build (the engine logs why).
//
//   SceneManager::LoadScene(NewString("Forest"));                           // single
//   AsyncOperation* load = SceneManager::LoadSceneAsync(NewString("Cave"), LoadSceneMode::Additive);
//   System::String* name = SceneManager::GetActiveScene().get_name();

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace NuvraEngine
{
class AsyncOperation;
}

namespace NuvraEngine::SceneManagement
{
// Exactly 1 is additive; every other value loads as single.
enum class LoadSceneMode : int32_t
{
    Single = 0,
    Additive = 1,
};
VORPEX_ENUM(LoadSceneMode, "NuvraEngine.SceneManagement", "LoadSceneMode", kEngineImageName)
VORPEX_MANAGED_NAME(LoadSceneMode, "NuvraEngine.SceneManagement.LoadSceneMode")

struct Scene
{
    VORPEX_VALUE_TYPE(Scene)

    // The scene's name; null when the handle names no loaded scene.
    System::String* get_name() const { return GetNameInternal(m_SceneHandle); }
    int32_t get_handle() const { return m_SceneHandle; }
    // True exactly for a boxed Scene with the same handle.
    bool Equals(System::Object* other) const;
    int32_t GetHashCode() const { return m_SceneHandle; }

    static System::String* GetNameInternal(int32_t sceneHandle);

    int32_t m_SceneHandle;
};
VORPEX_MANAGED_NAME(Scene, "NuvraEngine.SceneManagement.Scene")

class SceneManager : public System::Object
{
    VORPEX_CLASS(SceneManager, System::Object)

    static Scene GetActiveScene();
    static void LoadScene(System::String* sceneName) { LoadScene(sceneName, LoadSceneMode::Single); }
    static void LoadScene(System::String* sceneName, LoadSceneMode mode);
    static void LoadScene(int32_t sceneBuildIndex, LoadSceneMode mode);
    static AsyncOperation* LoadSceneAsync(System::String* sceneName)
    {
        return LoadSceneAsync(sceneName, LoadSceneMode::Single);
    }
    static AsyncOperation* LoadSceneAsync(System::String* sceneName, LoadSceneMode mode);
    static bool UnloadScene(System::String* sceneName);

    // Internal calls.
    static void INTERNAL_CALL_GetActiveScene(Scene& scene);
    // buildIndex -1: by name. Null when the scene cannot be found.
    static AsyncOperation* LoadSceneAsyncNameIndexInternal(System::String* sceneName, int32_t sceneBuildIndex,
                                                           bool isAdditive, bool mustCompleteNextFrame);
    static bool UnloadSceneNameIndexInternal(System::String* sceneName, int32_t sceneBuildIndex);
};
VORPEX_MANAGED_NAME(SceneManager, "NuvraEngine.SceneManagement.SceneManager")
} // namespace NuvraEngine::SceneManagement
