/*
 * Owns the records of the open scenes and moves them through the states unloaded, loading and
 * loaded. A load lists its record first and then passes it to the background loader; when
 * integration ends, PopIntegratingScene marks the scene loaded and may make it active. Unloading
 * goes the other way: another scene takes over as active, the contents are destroyed, and only
 * then is the record freed. m_Scenes decides which record pointers are valid, so methods check a
 * caller's pointer against it before reading through it. The manager also answers the transforms'
 * questions about scene handles and root lists.
 */
#include "Runtime/Objects/RuntimeSceneManager.h"

#include "Runtime/Core/Callbacks/DeferredStatic.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Core/Utilities/Word.h"
#include "Runtime/Files/PathUtilities.h"
#include "Runtime/Objects/BackgroundLoader.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Player/AsyncOperation.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/UnusedAssetCollection.h"

#include <cassert>

namespace Nuvra
{
namespace
{
DeferredStatic<RuntimeSceneManager> s_RuntimeSceneManager("Scenes", "RuntimeSceneManager", kMemSceneManager,
                                                          kDeferredStaticCreateAtRuntimeInit, 0);

// Compares addresses without reading the objects, so it can be asked about a pointer whose record
// has already been freed.
template <class T>
bool Contains(const dynamic_array<T*>& array, const T* value)
{
    for (const T* entry : array)
    {
        if (entry == value)
            return true;
    }
    return false;
}

// Removes every entry equal to value; the others keep their order.
template <class T>
void RemoveAll(dynamic_array<T*>& array, const T* value)
{
    // Entries to keep are moved down over the removed ones, then the leftover tail is popped.
    // Removing A from A, B, A, C first gives B, C, A, C with kept at 2, and two pops leave B, C.
    size_t kept = 0;
    for (size_t i = 0; i < array.size(); ++i)
    {
        if (array[i] != value)
            array[kept++] = array[i];
    }
    while (array.size() > kept)
        array.pop_back();
}
} // namespace

// The marking callback is a static function, so it is registered just once even if the array
// already holds it from before.
RuntimeSceneManager::RuntimeSceneManager()
    : m_Scenes(kMemSceneManager), m_IntegratingScenes(kMemSceneManager), m_DontDestroyOnLoad(kMemSceneManager)
{
    CallbackArray<void(GenericSlowGarbageCollector&)>& marking = GetGlobalCallbacks().m_CollectingUnusedAssets;
    if (!marking.Contains(&MarkSceneManagers))
        marking.Register(&MarkSceneManagers);
    SetTransformSceneRoots(this);
}

RuntimeSceneManager::~RuntimeSceneManager()
{
    GetGlobalCallbacks().m_CollectingUnusedAssets.Unregister(&MarkSceneManagers);
    // Withdraws the transforms' scene-roots provider only if it is still this manager; one
    // installed later by someone else is left in place.
    if (&GetTransformSceneRoots() == this)
        SetTransformSceneRoots(nullptr);
    // The records go too: nothing can reach them once the manager is gone,
    // and each unlinks the roots it still lists.
    for (RuntimeScene* scene : m_Scenes)
        FreeScene(scene);
}

// --- Loading ---------------------------------------------------------------

AsyncOperation* RuntimeSceneManager::LoadSceneAsync(const char* path, const char* loadPath,
                                                    const char* sharedAssetsPath, const GUID& guid,
                                                    int32_t buildIndex, int32_t mode, bool allowActivation,
                                                    RuntimeScene** outScene, bool mustCompleteNextFrame)
{
    assert(IsMainThread());
    // The record is listed and handed out before the loader starts, so the caller can already find
    // the scene by handle while it loads.
    RuntimeScene* scene = AddScene(NUVRA_NEW(RuntimeScene, kMemSceneManager)(path, sharedAssetsPath, guid, buildIndex));
    if (outScene != nullptr)
        *outScene = scene;
    if (scene == nullptr)
        return nullptr;

    // Set before the loader sees the scene. In this state the scene can be neither activated nor
    // unloaded, and UnloadAllScenes keeps its record.
    scene->SetState(kSceneLoading);
    return GetBackgroundLoader().LoadSceneAsync(*scene, loadPath, mode, allowActivation, mustCompleteNextFrame);
}

void RuntimeSceneManager::CancelPendingLoads()
{
    GetBackgroundLoader().CancelQueuedSceneLoads();
}

RuntimeScene* RuntimeSceneManager::LoadScene(const char* path, const char* loadPath, const char* sharedAssetsPath,
                                             const GUID& guid, int32_t buildIndex, int32_t mode)
{
    // Stays null if LoadSceneAsync makes no record, and that null is then the result.
    RuntimeScene* scene = nullptr;
    AsyncOperation* operation =
        LoadSceneAsync(path, loadPath, sharedAssetsPath, guid, buildIndex, mode, true, &scene);
    // The one load path: a synchronous load is the asynchronous one waited for.
    GetBackgroundLoader().WaitForAll();
    assert(operation == nullptr || operation->IsDone());
    // Gives back the one reference that LoadSceneAsync took for its caller; the operation must not
    // be used after this.
    AsyncOperation::Release(operation);
    return scene;
}

RuntimeScene* RuntimeSceneManager::CreateScene()
{
    assert(IsMainThread());
    // A created scene has no path, an empty name and build index -1.
    RuntimeScene* scene = AddScene(NUVRA_NEW(RuntimeScene, kMemSceneManager)("", "", GUID(), -1));
    if (scene == nullptr)
        return nullptr;
    // With no loaded managers to choose from, each slot whose class can be produced gets a new
    // default manager.
    scene->LoadLevelManagers(dynamic_array<Object*>(kMemTempAlloc));
    // Comes after the managers are in place, since a loaded scene may be activated and activation
    // installs them.
    scene->SetState(kSceneLoaded);
    return scene;
}

RuntimeScene* RuntimeSceneManager::CreateAndActivateScene()
{
    RuntimeScene* scene = CreateScene();
    SetActiveScene(scene);
    return scene;
}

RuntimeScene* RuntimeSceneManager::AddScene(RuntimeScene* scene)
{
    if (scene != nullptr)
        m_Scenes.push_back(scene);
    return scene;
}

// The memory label must be the one the record was allocated with, here and in the two places that
// create records.
void RuntimeSceneManager::FreeScene(RuntimeScene* scene)
{
    NUVRA_DELETE(scene, kMemSceneManager);
}

// --- The active scene --------------------------------------------------------

bool RuntimeSceneManager::SetActiveScene(RuntimeScene* scene)
{
    // IsListed comes before IsLoaded on purpose: a stale pointer is turned down by address and
    // never read.
    if (scene == nullptr || scene == m_ActiveScene || !IsListed(scene) || !scene->IsLoaded())
        return false;
    RuntimeScene* previous = m_ActiveScene;
    // Changed before the managers are installed and the callbacks run, so a callback that asks for
    // the active scene gets the new one.
    m_ActiveScene = scene;
    scene->InstallLevelManagers();
    GetGlobalCallbacks().m_ActiveSceneChanged.Invoke(previous, scene);
    return true;
}

RuntimeScene* RuntimeSceneManager::GetActiveScene() const
{
    // The fallback matters during a first load, when no scene is active yet but objects are
    // already being integrated into one.
    if (m_ActiveScene != nullptr)
        return m_ActiveScene;
    return m_IntegratingScenes.empty() ? nullptr : m_IntegratingScenes.back();
}

// --- Look-ups ----------------------------------------------------------------

RuntimeScene* RuntimeSceneManager::GetSceneByHandle(int32_t handle) const
{
    for (RuntimeScene* scene : m_Scenes)
    {
        if (scene->GetHandle() == handle)
            return scene;
    }
    return nullptr;
}

// The first match in list order wins. Scenes made by CreateScene all have build index -1, so a
// query for -1 finds the earliest of them.
RuntimeScene* RuntimeSceneManager::GetSceneByBuildIndex(int32_t buildIndex) const
{
    for (RuntimeScene* scene : m_Scenes)
    {
        if (scene->GetBuildIndex() == buildIndex)
            return scene;
    }
    return nullptr;
}

RuntimeScene* RuntimeSceneManager::GetSceneByPathOrName(const char* query) const
{
    if (query == nullptr)
        return nullptr;
    // PathLastComponent returns a pointer into query, so equal pointers mean there is no directory
    // part. For a scene named "Levels/Forest", the query "forest" is compared with "Forest", while
    // "levels/forest" is compared with the whole name.
    const bool plainName = PathLastComponent(query) == query;
    for (RuntimeScene* scene : m_Scenes)
    {
        const EngineString compared = plainName ? PathLastComponent(scene->GetName()) : scene->GetName();
        if (CompareIgnoreCase(compared.c_str(), query) == 0)
            return scene;
    }
    return nullptr;
}

bool RuntimeSceneManager::IsListed(const RuntimeScene* scene) const
{
    return scene != nullptr && Contains(m_Scenes, scene);
}

// --- Unloading and merging ---------------------------------------------------

bool RuntimeSceneManager::UnloadScene(RuntimeScene* scene)
{
    // If the contents may not be unloaded, the record stays listed and the scene remains usable.
    if (!UnloadSceneContents(scene))
        return false;
    return RemoveScene(scene);
}

int RuntimeSceneManager::CountLoadedScenes() const
{
    int count = 0;
    for (const RuntimeScene* scene : m_Scenes)
        count += scene->IsLoaded() ? 1 : 0;
    return count;
}

// Takes the earliest listed candidate, which makes the choice of the next active scene
// predictable.
RuntimeScene* RuntimeSceneManager::FindOtherLoadedScene(const RuntimeScene* scene) const
{
    for (RuntimeScene* other : m_Scenes)
    {
        if (other != scene && other->IsLoaded())
            return other;
    }
    return nullptr;
}

void RuntimeSceneManager::DestroyRootGameObjects(RuntimeScene& scene)
{
    TransformRootList& roots = scene.GetRootList();
    // Takes the head anew on each pass instead of walking the list, because destroying one root
    // can remove other nodes as well.
    while (!roots.IsEmpty())
    {
        TransformRootList::Node* first = roots.First();
        Transform& root = *first->m_Owner;
        DestroyObjectChecked(root.GetGameObjectPtr(), false);
        // A destroyed root has left the list through its transform's
        // clean-up. One still at the head was refused (it is being
        // activated, say) and so is alive: it leaves the list here, or the
        // loop would never end. Only the node's address is compared: a
        // destroyed root's memory is not touched.
        if (roots.First() == first)
            RuntimeScene::RemoveRootTransform(root);
    }
}

bool RuntimeSceneManager::UnloadSceneContents(RuntimeScene* scene)
{
    assert(IsMainThread());
    if (!IsListed(scene))
        return false;
    // Counts as success so that UnloadScene can go on to remove a record whose contents went
    // earlier.
    if (scene->GetState() == kSceneUnloaded)
        return true;
    if (scene->GetState() == kSceneLoading)
        return false;
    // The scene is known to be loaded at this point, so a count of 1 means it is the only one.
    if (CountLoadedScenes() == 1)
    {
        WarningString(FormatString("Unloading the last scene %s(build index: %d), is not supported. Please use "
                                   "SceneManager.LoadScene()/EditorSceneManager.OpenScene() to switch to another "
                                   "scene.",
                                   scene->GetPath().c_str(), scene->GetBuildIndex())
                          .c_str());
        return false;
    }
    // Switching first puts the other scene's managers in the manager table before this scene's are
    // destroyed. At least two scenes are loaded here, so a successor exists.
    if (scene == m_ActiveScene)
        SetActiveScene(FindOtherLoadedScene(scene));

    DestroyRootGameObjects(*scene);
    // Callbacks run when the root objects are gone but the level managers still exist and the
    // handle still finds the scene.
    GetGlobalCallbacks().m_SceneUnloading.Invoke(scene->GetHandle());
    scene->DestroyLevelManagers();
    scene->SetState(kSceneUnloaded);
    return true;
}

bool RuntimeSceneManager::RemoveScene(RuntimeScene* scene)
{
    if (!IsListed(scene))
        return false;
    RemoveAll(m_Scenes, scene);
    // No pointer to the freed record may stay behind.
    RemoveAll(m_IntegratingScenes, scene);
    // No successor is chosen here, unlike in UnloadSceneContents; the next scene to finish
    // integration becomes active.
    if (m_ActiveScene == scene)
        m_ActiveScene = nullptr;
    FreeScene(scene);
    return true;
}

void RuntimeSceneManager::UnloadAllScenes()
{
    assert(IsMainThread());
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    // A callback may reach the manager and unload or remove a scene, so the
    // loaded scenes are remembered by handle and looked up again each time:
    // no record pointer is held across a callback.
    dynamic_array<int32_t> loaded(kMemTempAlloc);
    for (const RuntimeScene* scene : m_Scenes)
    {
        if (scene->IsLoaded())
            loaded.push_back(scene->GetHandle());
    }
    // All notifications go out before any record is freed below, so callbacks can still look up
    // the other scenes.
    for (int32_t handle : loaded)
    {
        const RuntimeScene* scene = GetSceneByHandle(handle);
        if (scene != nullptr && scene->IsLoaded())
            callbacks.m_SceneUnloading.Invoke(handle);
    }

    dynamic_array<RuntimeScene*> kept(kMemSceneManager);
    for (RuntimeScene* scene : m_Scenes)
    {
        // The background loader still works on this record, so it must outlive the clean-up.
        if (scene->GetState() == kSceneLoading)
        {
            kept.push_back(scene);
            continue;
        }
        if (scene->IsLoaded())
        {
            scene->DestroyLevelManagers();
            // Unlinks the roots without destroying their game objects, which may therefore outlive
            // the record.
            scene->GetRootList().Clear();
        }
        FreeScene(scene);
    }
    // The list still holds pointers to freed records until this assignment, so nothing in the loop
    // above may look scenes up.
    m_Scenes = kept;
    m_ActiveScene = nullptr;
}

bool RuntimeSceneManager::MergeScenes(RuntimeScene* source, RuntimeScene* destination)
{
    // Merging a scene into itself would move its roots onto their own list
    // and then unload it, destroying what the caller meant to keep.
    if (source == destination || !IsListed(source) || !IsListed(destination))
        return false;
    TransformRootList& from = source->GetRootList();
    TransformRootList& to = destination->GetRootList();
    // PushBack moves the node out of the source list, which is what ends the loop. Order is kept:
    // roots A, B merged into a scene with root X give X, A, B. AddRootTransform would not work
    // here, as it skips a transform that is already in a list.
    while (!from.IsEmpty())
    {
        Transform& root = *from.First()->m_Owner;
        to.PushBack(root.GetSceneRootNode());
        // Moving the node does not touch the handle stored in the transform, so it is updated by
        // hand to match the new list.
        root.SetSceneHandle(destination->GetHandle());
    }
    return UnloadScene(source);
}

// --- Objects that survive single-mode loads ----------------------------------

bool RuntimeSceneManager::DontDestroyOnLoad(Object* object)
{
    GameObject* gameObject = nullptr;
    if (object != nullptr)
    {
        const int32_t classID = object->GetClassID();
        // A component stands for the game object it is attached to; any other kind of object
        // leaves gameObject null and is refused below.
        if (IsDerivedFrom(classID, ClassIDs::GameObject))
            gameObject = static_cast<GameObject*>(object);
        else if (IsDerivedFrom(classID, ClassIDs::Component))
            gameObject = static_cast<Component*>(object)->GetGameObjectPtr();
    }
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    // A game object without a transform has no parent and so counts as a root.
    if (gameObject == nullptr || (transform != nullptr && transform->GetParent() != nullptr))
    {
        WarningString("DontDestroyOnLoad only work for root GameObjects or components on root GameObjects.");
        return false;
    }
    // Stored as an ID, so destroying the object later needs no call back to this list; the stale
    // entry is dropped at the next collection.
    m_DontDestroyOnLoad.push_back(gameObject->GetInstanceID());
    // Once out of the root list, the object is no longer reached when its scene's roots are
    // destroyed.
    if (transform != nullptr)
        RuntimeScene::RemoveRootTransform(*transform);
    return true;
}

void RuntimeSceneManager::CollectDontDestroyOnLoadObjects(InstanceIDSet& objects)
{
    objects.clear();
    // The index advances only past live entries. With IDs 5, 9, 7 and 9 destroyed, 7 is copied to
    // position 1, the list shrinks to 5, 7, and position 1 is looked at again. List order is
    // therefore not preserved.
    for (size_t i = 0; i < m_DontDestroyOnLoad.size();)
    {
        if (Object* object = FindInObjectIDMap(m_DontDestroyOnLoad[i]))
        {
            CollectReferencedIDs(*object, objects);
            ++i;
            continue;
        }
        // The last entry takes the stale one's place and is examined next.
        m_DontDestroyOnLoad[i] = m_DontDestroyOnLoad.back();
        m_DontDestroyOnLoad.pop_back();
    }
}

// --- Integration of loads ------------------------------------------------------

void RuntimeSceneManager::PushIntegratingScene(RuntimeScene* scene)
{
    m_IntegratingScenes.push_back(scene);
}

void RuntimeSceneManager::PopIntegratingScene()
{
    if (m_IntegratingScenes.empty())
        return;
    // The scene pushed last is finished first, so pushes and pops must be properly nested.
    RuntimeScene* scene = m_IntegratingScenes.back();
    m_IntegratingScenes.pop_back();
    if (scene == nullptr || !IsListed(scene))
        return;
    // Must come before SetActiveScene, which refuses a scene that is not loaded.
    scene->SetState(kSceneLoaded);
    if (m_ActiveScene == nullptr)
        SetActiveScene(scene);
}

// Being static, it finds the manager through the pointer getter and does nothing when there is
// none. It marks the managers of inactive scenes too; without that, managers known only by the IDs
// in a scene's slots could be collected as unused.
void RuntimeSceneManager::MarkSceneManagers(GenericSlowGarbageCollector& collector)
{
    RuntimeSceneManager* manager = GetRuntimeSceneManagerPtr();
    if (manager == nullptr)
        return;
    for (RuntimeScene* scene : manager->m_Scenes)
    {
        for (int slot = 0; slot < RuntimeScene::kLevelManagerCount; ++slot)
            collector.MarkInstanceID(scene->GetLevelManagerInstanceID(slot));
    }
}

// --- TransformSceneRoots --------------------------------------------------------

int32_t RuntimeSceneManager::GetActiveSceneHandle()
{
    RuntimeScene* scene = GetActiveScene();
    return scene != nullptr ? scene->GetHandle() : 0;
}

int32_t RuntimeSceneManager::GetAwakeSceneHandle()
{
    // The order is the reverse of GetActiveScene: a scene under integration wins over the active
    // one, so objects awakened by an additive load join the scene they were loaded with.
    if (!m_IntegratingScenes.empty() && m_IntegratingScenes.back() != nullptr)
        return m_IntegratingScenes.back()->GetHandle();
    return GetActiveSceneHandle();
}

TransformRootList* RuntimeSceneManager::GetRootList(int32_t sceneHandle)
{
    // Handle 0 means no scene, matching what GetActiveSceneHandle returns when there is none.
    if (sceneHandle == 0)
        return nullptr;
    RuntimeScene* scene = GetSceneByHandle(sceneHandle);
    return scene != nullptr ? &scene->GetRootList() : nullptr;
}

// --- The process's instance -------------------------------------------------------

RuntimeSceneManager& GetRuntimeSceneManager()
{
    // For callers that know the manager exists. Code that can run before start-up or after
    // clean-up should use GetRuntimeSceneManagerPtr and test for null.
    RuntimeSceneManager* manager = s_RuntimeSceneManager.Get();
    assert(manager != nullptr);
    return *manager;
}

RuntimeSceneManager* GetRuntimeSceneManagerPtr()
{
    return s_RuntimeSceneManager.GetIfExists();
}

void CreateRuntimeSceneManager()
{
    s_RuntimeSceneManager.GetSlot().Create();
}

void DestroyRuntimeSceneManager()
{
    // Runs the destructor, which frees the records still listed, so scene pointers held elsewhere
    // become invalid.
    s_RuntimeSceneManager.GetSlot().Destroy();
}
} // namespace Nuvra
