/*
 * Tracks the living members of a spawn group and ends the group when the last one goes. Spawned
 * objects enter the list, and each report of a loss removes one, sweeps out dead entries and then
 * tests for the end. That test runs only on such a report, so a change to pendingCount does not
 * clear the group by itself.
 */
#include "Game/World/Spawning/EnemySpawner.h"

#include "Game/Core/Support/ListEdits.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void EnemySpawner::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    spawnedObjects = Nuvra::Vorpex::New<ObjectList>();
}

void EnemySpawner::AddSpawned(NuvraEngine::GameObject* spawned) { spawnedObjects->Add(spawned); }

void EnemySpawner::OnEnemyGone(NuvraEngine::GameObject* gone)
{
    ListRemove(spawnedObjects, gone);
    // Objects destroyed without telling the group count as gone too.
    for (int32_t at = spawnedObjects->GetCount() - 1; at >= 0; --at)
    {
        if (!NuvraEngine::Object::op_Implicit((*spawnedObjects)[at]))
            ListRemoveAt(spawnedObjects, at);
    }
    // An empty list is not enough, since entries still waiting to spawn keep the group open.
    if (spawnedObjects->GetCount() == 0 && pendingCount <= 0 && !m_Cleared)
    {
        // Once: a second death reported in the same frame finds it cleared.
        m_Cleared = true;
        OnCleared();
    }
}

void EnemySpawner::OnCleared()
{
    // The message goes out before Destroy, while the object is still in place under its parents.
    get_gameObject()->SendMessageUpwards(Nuvra::Vorpex::NewString(kGroupClearedMessage),
                                         NuvraEngine::SendMessageOptions::DontRequireReceiver);
    NuvraEngine::Object::Destroy(get_gameObject());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EnemySpawner, "Game", "EnemySpawner", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(pendingCount, kFieldPublic)
    VORPEX_FIELD(spawnedObjects, kFieldPublic)
    VORPEX_METHOD(AddSpawned)
    VORPEX_METHOD(OnEnemyGone)
    VORPEX_METHOD(OnCleared)
VORPEX_END_CLASS()
