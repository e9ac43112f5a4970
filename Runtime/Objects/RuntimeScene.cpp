/*
 * Keeps one scene's root transforms and its four level managers, the latter as instance IDs rather
 * than pointers. LoadLevelManagers fills the slots from loaded objects or with new ones,
 * InstallLevelManagers then publishes them in the manager table, and DestroyLevelManagers ends
 * their life. Because the slots hold IDs, each use looks the object up again, and a manager
 * destroyed elsewhere leaves no dangling pointer here.
 */
#include "Runtime/Objects/RuntimeScene.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Files/PathUtilities.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/Transform.h"

namespace Nuvra
{
namespace
{
// Slot 0 is table entry 23 and slot 3 is entry 26. Callers treat a result of -1 as an entry
// without a class and leave that slot at 0.
int32_t LevelManagerClassID(int slot)
{
    return GetManagerClassID(kFirstLevelManagerIndex + slot);
}
} // namespace

// m_Name is computed from m_Path, so m_Path must stay declared before it in the class. The path
// "Assets/Forest.scene" gives the name "Forest"; a null path gives empty strings for both.
RuntimeScene::RuntimeScene(const char* path, const char* sharedAssetsPath, const GUID& guid, int32_t buildIndex)
    : m_Handle(AllocateRuntimeInstanceID()), m_Path(path != nullptr ? path : ""),
      m_Name(StripPathExtension(PathLastComponent(m_Path))),
      m_SharedAssetsPath(sharedAssetsPath != nullptr ? sharedAssetsPath : ""), m_GUID(guid), m_BuildIndex(buildIndex)
{
}

void RuntimeScene::AddRootTransform(Transform& transform)
{
    // A transform already in a list keeps its scene handle too, so moving one between scenes takes
    // more than this call.
    if (transform.IsInSceneRootList())
        return;
    m_Roots.PushBack(transform.GetSceneRootNode());
    transform.SetSceneHandle(m_Handle);
}

void RuntimeScene::RemoveRootTransform(Transform& transform)
{
    transform.RemoveFromSceneRootList();
}

void RuntimeScene::GetRootTransforms(dynamic_array<Transform*>& roots)
{
    // Appends to roots without clearing it first, so the caller's earlier entries stay.
    for (TransformRootList::Node* node = m_Roots.First(); node != m_Roots.End(); node = node->m_Next)
        roots.push_back(node->m_Owner);
}

void RuntimeScene::LoadLevelManagers(const dynamic_array<Object*>& loadedManagers)
{
    // Old IDs are overwritten, not destroyed; a scene that already owns managers needs
    // DestroyLevelManagers first.
    for (int32_t& slot : m_LevelManagers)
        slot = 0;

    // The objects chosen so far; the loaded ones need not be in the
    // instance-ID map yet, so the pointers, not look-ups, tell a slot is taken.
    Object* chosen[kLevelManagerCount] = {};
    for (int slot = 0; slot < kLevelManagerCount; ++slot)
    {
        const int32_t classID = LevelManagerClassID(slot);
        if (classID == -1)
            continue;
        for (Object* object : loadedManagers)
        {
            // The class must match exactly; an object of a derived class does not fill the slot.
            if (object == nullptr || object->GetClassID() != classID)
                continue;
            if (chosen[slot] != nullptr)
            {
                ErrorStringObject(FormatString("Multiple managers are loaded of type: %s", GetClassName(classID)).c_str(),
                                  object->GetInstanceID());
                continue;
            }
            chosen[slot] = object;
            m_LevelManagers[slot] = object->GetInstanceID();
        }
    }

    for (int slot = 0; slot < kLevelManagerCount; ++slot)
    {
        const int32_t classID = LevelManagerClassID(slot);
        if (classID == -1 || chosen[slot] != nullptr)
            continue;
        // A class without a factory in this program gives no manager.
        Object* manager = ProduceObject(classID, 0, kMemBaseObject, kCreateObjectDefault);
        if (manager == nullptr)
            continue;
        // The new object gets its default values before it is awakened, so AwakeAfterLoad does not
        // run on unset fields.
        manager->ResetToDefaults();
        manager->AwakeAfterLoad(kAwakeDefault);
        manager->SetName(GetClassName(classID));
        m_LevelManagers[slot] = manager->GetInstanceID();
    }
}

void RuntimeScene::InstallLevelManagers()
{
    for (int slot = 0; slot < kLevelManagerCount; ++slot)
    {
        if (Object* manager = ResolveInstanceId(m_LevelManagers[slot]))
            SetManagerInTable(kFirstLevelManagerIndex + slot, manager);
    }
}

Object* RuntimeScene::GetLevelManager(int32_t managerIndex) const
{
    const int32_t slot = managerIndex - kFirstLevelManagerIndex;
    // Index 25 gives slot 2; 22 gives -1 and 27 gives 4, and both of those return null.
    if (slot < 0 || slot >= kLevelManagerCount)
        return nullptr;
    return ResolveInstanceId(m_LevelManagers[slot]);
}

void RuntimeScene::DestroyLevelManagers()
{
    for (int32_t& slot : m_LevelManagers)
    {
        // Only live managers need destroying; a stored one never loaded is
        // not read just to be destroyed.
        if (Object* manager = FindInObjectIDMap(slot))
            DestroyObjectChecked(manager, false);
        slot = 0;
    }
}
} // namespace Nuvra
