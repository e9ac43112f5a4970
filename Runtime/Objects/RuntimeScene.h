#pragma once
// RuntimeScene: the record of one open scene. It names the scene (path,
// name, shared-assets file, build index), follows its load state, holds its
// level managers (the scene's objects for manager-table entries 23 to 26)
// and lists its root transforms in the order they became roots.
//
//   RuntimeScene* scene = GetRuntimeSceneManager().CreateScene();
//   scene->AddRootTransform(*transform);          // when it is in no root list
//   scene->GetLevelManager(kRenderSettingsIndex); // the scene's RenderSettings
//
// Records are made and freed by RuntimeSceneManager only. Code that must
// keep a scene across frames keeps its handle, never the pointer: a freed
// record's handle simply finds nothing (GetSceneByHandle). Main thread only.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Core/Utilities/GUID.h"
#include "Runtime/Objects/TransformRootList.h"

#include <cstdint>

namespace Nuvra
{
class Object;
class Transform;

enum RuntimeSceneState : int32_t
{
    kSceneUnloaded = 0,
    kSceneLoading = 1,
    kSceneLoaded = 2,
};

class RuntimeScene
{
public:
    static constexpr int kLevelManagerCount = 4;

    // Takes a fresh handle from the runtime instance-ID counter. The name is
    // the path's last component without its extension.
    RuntimeScene(const char* path, const char* sharedAssetsPath, const GUID& guid, int32_t buildIndex);
    RuntimeScene(const RuntimeScene&) = delete;
    RuntimeScene& operator=(const RuntimeScene&) = delete;

    int32_t GetHandle() const { return m_Handle; }
    const EngineString& GetPath() const { return m_Path; }
    const EngineString& GetName() const { return m_Name; }
    // A load by name keeps the name as its caller gave it.
    void SetName(const char* name) { m_Name = name != nullptr ? name : ""; }
    const EngineString& GetSharedAssetsPath() const { return m_SharedAssetsPath; }
    const GUID& GetGUID() const { return m_GUID; }
    int32_t GetBuildIndex() const { return m_BuildIndex; }
    RuntimeSceneState GetState() const { return m_State; }
    void SetState(RuntimeSceneState state) { m_State = state; }
    bool IsLoaded() const { return m_State == kSceneLoaded; }

    // --- Root transforms --------------------------------------------------
    // Appends the transform and records this scene in it, unless it is in
    // a root list already (this one or another).
    void AddRootTransform(Transform& transform);
    // Unlinks the transform's root node; its scene handle stays as it was.
    static void RemoveRootTransform(Transform& transform);
    TransformRootList& GetRootList() { return m_Roots; }
    bool HasRootTransforms() const { return !m_Roots.IsEmpty(); }
    // The root transforms in list order.
    void GetRootTransforms(dynamic_array<Transform*>& roots);

    // --- Level managers ---------------------------------------------------
    // Fills the four slots from the scene's loaded managers (the objects of
    // the loaded-object queue's manager bucket, in queue order): the first
    // object of each slot's class wins, a second one is reported; each slot
    // still empty gets a fresh manager of its class.
    void LoadLevelManagers(const dynamic_array<Object*>& loadedManagers);
    // Points manager-table entries 23-26 at the slots' objects that still
    // exist; an empty slot leaves its entry as it is.
    void InstallLevelManagers();
    // The manager of table entry managerIndex (23-26), loaded when stored;
    // null for an empty slot and for other indices.
    Object* GetLevelManager(int32_t managerIndex) const;
    // The instance ID in the slot (0 when empty); slot 0-3.
    int32_t GetLevelManagerInstanceID(int slot) const { return m_LevelManagers[slot]; }
    // Destroys the slots' objects and clears the slots.
    void DestroyLevelManagers();

private:
    int32_t m_Handle;
    EngineString m_Path;
    EngineString m_Name;
    EngineString m_SharedAssetsPath;
    GUID m_GUID;
    int32_t m_BuildIndex;
    RuntimeSceneState m_State = kSceneUnloaded;
    int32_t m_LevelManagers[kLevelManagerCount] = {};
    // Unlinks every node when the record goes, so no transform is left
    // pointing into a freed list.
    TransformRootList m_Roots;
};
} // namespace Nuvra
