#pragma once
// RuntimeSceneManager: the scenes the player has open. It keeps the scene
// records in creation order, which one is active (its level managers are
// the ones in the manager table), the stack of scenes being integrated by
// their load operations, and the game objects that survive single-mode
// loads (DontDestroyOnLoad). It starts scene loads, unloads and merges
// scenes, and gives transforms their scene root lists (TransformSceneRoots).
//
//   RuntimeSceneManager& scenes = GetRuntimeSceneManager();
//   RuntimeScene* scene = scenes.CreateAndActivateScene();
//   GameObject* player = CreateGameObject("Player", "Transform", nullptr); // a root of scene
//   scenes.DontDestroyOnLoad(player);              // survives the next single-mode load
//   RuntimeScene* next = scenes.LoadScene("Assets/Forest.scene", "level1", "sharedassets1.assets",
//                                         GUID(), 1, kSceneLoadSingle);
//   scenes.UnloadScene(other);                     // not the last loaded one
//
// One instance, made at runtime start-up and destroyed at clean-up; while
// it exists it is the transforms' scene-roots seam and marks the level
// managers for the unused-asset collection. Main thread only.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/GUID.h"
#include "Runtime/Objects/RuntimeScene.h"
#include "Runtime/Objects/TransformSceneRoots.h"
#include "Runtime/Serialize/IDCollectorFunctor.h"

#include <cstdint>

namespace Nuvra
{
class AsyncOperation;
class GenericSlowGarbageCollector;
class Object;

class RuntimeSceneManager : public TransformSceneRoots
{
public:
    // Registers MarkSceneManagers with the unused-asset collection and
    // installs itself as the transforms' scene-roots seam.
    RuntimeSceneManager();
    // Undoes both and frees the records still listed.
    ~RuntimeSceneManager() override;
    RuntimeSceneManager(const RuntimeSceneManager&) = delete;
    RuntimeSceneManager& operator=(const RuntimeSceneManager&) = delete;

    // --- Loading ----------------------------------------------------------
    // Makes the scene's record (state 0), lists it, hands it out through
    // outScene and starts its load operation (state 1) on the background
    // loader (BackgroundLoader.h); answers the operation, holding one
    // reference for the caller. mustCompleteNextFrame makes the next
    // integration step finish the load and everything queued with it.
    AsyncOperation* LoadSceneAsync(const char* path, const char* loadPath, const char* sharedAssetsPath,
                                   const GUID& guid, int32_t buildIndex, int32_t mode, bool allowActivation,
                                   RuntimeScene** outScene, bool mustCompleteNextFrame = false);
    // The same, waiting for the loader to finish; answers the scene.
    RuntimeScene* LoadScene(const char* path, const char* loadPath, const char* sharedAssetsPath, const GUID& guid,
                            int32_t buildIndex, int32_t mode);
    // The pending loads are those the loader has not picked yet; emptying
    // them cancels each (the loads already being read complete).
    void CancelPendingLoads();
    // An empty loaded scene with fresh level managers, listed last.
    RuntimeScene* CreateScene();
    // CreateScene, then made active (the player's start-up).
    RuntimeScene* CreateAndActivateScene();

    // --- The active scene -------------------------------------------------
    // Makes a listed, loaded scene active: installs its level managers and
    // tells GlobalCallbacks array 40 (previous, new). False, with nothing
    // changed, for any other scene and for the active one.
    bool SetActiveScene(RuntimeScene* scene);
    // The active scene; without one the scene being integrated; else null.
    RuntimeScene* GetActiveScene() const;

    // --- Look-ups ---------------------------------------------------------
    virtual RuntimeScene* GetSceneByHandle(int32_t handle) const;
    RuntimeScene* GetSceneByBuildIndex(int32_t buildIndex) const;
    // A plain name matches the last path component of a scene's name; a
    // text with a '/' matches the whole name. ASCII case is ignored; the
    // first match in list order wins.
    RuntimeScene* GetSceneByPathOrName(const char* query) const;
    size_t GetSceneCount() const { return m_Scenes.size(); }
    RuntimeScene* GetSceneAt(size_t index) const { return m_Scenes[index]; }
    bool IsListed(const RuntimeScene* scene) const;

    // --- Unloading and merging --------------------------------------------
    // UnloadSceneContents, then RemoveScene when it succeeded.
    bool UnloadScene(RuntimeScene* scene);
    // Destroys the scene's root game objects and level managers (state 0).
    // Refused (false) for an unlisted scene, a loading one and the last
    // loaded one (with a warning); an unloaded one needs nothing (true).
    bool UnloadSceneContents(RuntimeScene* scene);
    // Takes the record out of the list and frees it; false when unlisted.
    bool RemoveScene(RuntimeScene* scene);
    // Frees every record except those still loading; the loaded scenes'
    // level managers are destroyed and their roots unlisted (the root game
    // objects are left to the caller). No scene is active afterwards.
    void UnloadAllScenes();
    // Moves the source's roots to the end of the destination's list, then
    // unloads the source; answers the unload's result. Merging a scene into
    // itself (or an unlisted one) is refused: false, nothing changed.
    virtual bool MergeScenes(RuntimeScene* source, RuntimeScene* destination);

    // --- Objects that survive single-mode loads ---------------------------
    // For a root game object, or a component of one: listed (again, when
    // listed already) and taken out of its scene's roots. Anything else is
    // refused with a warning.
    bool DontDestroyOnLoad(Object* object);
    // The listed objects that still exist and everything they strongly
    // reference; IDs of destroyed objects leave the list.
    void CollectDontDestroyOnLoadObjects(InstanceIDSet& objects);
    const dynamic_array<int32_t>& GetDontDestroyOnLoadList() const { return m_DontDestroyOnLoad; }

    // --- Integration of loads ---------------------------------------------
    void PushIntegratingScene(RuntimeScene* scene);
    // The popped scene is loaded, and made active when none is.
    void PopIntegratingScene();

    // GlobalCallbacks array 7: marks every scene's level managers.
    static void MarkSceneManagers(GenericSlowGarbageCollector& collector);

    // --- TransformSceneRoots ----------------------------------------------
    int32_t GetActiveSceneHandle() override;
    int32_t GetAwakeSceneHandle() override;
    TransformRootList* GetRootList(int32_t sceneHandle) override;

private:
    RuntimeScene* AddScene(RuntimeScene* scene);
    void FreeScene(RuntimeScene* scene);
    int CountLoadedScenes() const;
    RuntimeScene* FindOtherLoadedScene(const RuntimeScene* scene) const;
    void DestroyRootGameObjects(RuntimeScene& scene);

    dynamic_array<RuntimeScene*> m_Scenes;
    RuntimeScene* m_ActiveScene = nullptr;
    dynamic_array<RuntimeScene*> m_IntegratingScenes;
    // May hold duplicates and IDs of destroyed objects.
    dynamic_array<int32_t> m_DontDestroyOnLoad;
};

// The process's manager; it exists between runtime start-up and clean-up.
RuntimeSceneManager& GetRuntimeSceneManager();
// Null before start-up and after clean-up.
RuntimeSceneManager* GetRuntimeSceneManagerPtr();
// What start-up and clean-up do; tests use them to begin with a fresh manager.
void CreateRuntimeSceneManager();
void DestroyRuntimeSceneManager();
} // namespace Nuvra
