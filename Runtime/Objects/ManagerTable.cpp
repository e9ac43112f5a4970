/*
 * Keeps parallel arrays, so that one index gives a manager's class name, its class ID and the live
 * object. The class IDs are looked up by name in one start-up call, while the object pointers are
 * set and cleared independently of them. Reads with a bad index give a neutral result; only the
 * setter reports an error. The table holds plain pointers and deletes nothing, so a manager has to
 * be taken out when it is destroyed.
 */
#include "Runtime/Objects/ManagerTable.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameManager.h"

#include <cassert>

namespace Nuvra
{
namespace
{
// The order must follow ManagerTableIndex entry for entry: kTagManagerIndex is 2, so "TagManager"
// stays third. A name left out would shift the later ones without a compile error and leave the
// last slot null.
constexpr const char* kManagerClassNames[kManagerCount] = {
    "PlayerSettings",
    "InputManager",
    "TagManager",
    "AudioManager",
    "ScriptMapper",
    "ScriptAssemblyManager",
    "GraphicsSettings",
    "TimeManager",
    "DelayedCallManager",
    "PhysicsManager",
    "BuildSettings",
    "QualitySettings",
    "ResourceManager",
    "NetworkManager",
    "MasterServerInterface",
    "NavMeshAreas",
    "Physics2DSettings",
    "NuvraAdsSettings",
    "ClusterInputManager",
    "RuntimeInitializeOnLoadManager",
    "CloudWebServicesManager",
    "NuvraAnalyticsManager",
    "NuvraConnectSettings",
    "SceneSettings",
    "RenderSettings",
    "LightmapSettings",
    "NavMeshSettings",
};

// Constant-initialised; main thread only.
struct GlobalManagerTable
{
    Object* m_Managers[kManagerCount] = {};
    // Each slot needs its own -1: C++ fills any left out with 0, which would not read as "no
    // class".
    int32_t m_ClassIDs[kManagerCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                         -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};
GlobalManagerTable s_ManagerTable;

bool IsTableIndex(int32_t index)
{
    return index >= 0 && index < kManagerCount;
}
} // namespace

const char* GetManagerClassName(int32_t index)
{
    return IsTableIndex(index) ? kManagerClassNames[index] : "";
}

void InitializeManagerTableClassIDs()
{
    assert(IsMainThread());
    for (int32_t index = 0; index < kManagerCount; ++index)
        s_ManagerTable.m_ClassIDs[index] = -1;
    for (int32_t index = 0; index < kManagerCount; ++index)
        s_ManagerTable.m_ClassIDs[index] = ClassIDFromName(kManagerClassNames[index]);
}

int32_t GetManagerClassID(int32_t index)
{
    return IsTableIndex(index) ? s_ManagerTable.m_ClassIDs[index] : -1;
}

GameManager* GetManagerFromTable(int32_t index)
{
    // Only GameManager-derived objects are ever stored, through SetManagerInTable.
    return static_cast<GameManager*>(GetManagerFromTableRaw(index));
}

Object* GetManagerFromTableRaw(int32_t index)
{
    assert(IsMainThread());
    return IsTableIndex(index) ? s_ManagerTable.m_Managers[index] : nullptr;
}

bool HasManagerInTable(int32_t index)
{
    return GetManagerFromTableRaw(index) != nullptr;
}

void SetManagerInTable(int32_t index, Object* manager)
{
    assert(IsMainThread());
    if (!IsTableIndex(index))
    {
        ErrorString(FormatString("Manager table index %d is out of range", index).c_str());
        return;
    }
    // Null passes this test and empties the slot. Anything else must derive from GameManager,
    // because GetManagerFromTable casts down without a check.
    if (manager != nullptr && !IsDerivedFrom(manager->GetClassIDFromFlags(), ClassIDs::GameManager))
    {
        ErrorString(FormatString("Only game managers enter the manager table (index %d)", index).c_str());
        return;
    }
    s_ManagerTable.m_Managers[index] = manager;
}

void ClearManagerTable()
{
    assert(IsMainThread());
    for (Object*& manager : s_ManagerTable.m_Managers)
        manager = nullptr;
}

void RemoveManagerFromTable(const Object* manager)
{
    // Only addresses are compared and the object is not read, so a partly destroyed manager can be
    // passed. The loop goes on after a match to catch a second index.
    for (Object*& entry : s_ManagerTable.m_Managers)
    {
        if (entry == manager)
            entry = nullptr;
    }
}
} // namespace Nuvra
