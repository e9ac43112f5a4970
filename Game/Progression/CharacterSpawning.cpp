// The player characters made from the achievement manager's prefabs: each
// instance at the origin, named as its prefab, kept under the persistent
// prefab root so it outlives scene loads.

#include "Game/Progression/AchievementManager.h"

#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Run/PersistentPrefabRoot.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

void AchievementManager::SpawnPlayers(PlayerMap* players)
{
    PersistentPrefabRoot* root = PersistentPrefabRoot::get_Instance();
    for (int32_t index = 0; characterPrefabs != nullptr && index < characterPrefabs->GetLength(); ++index)
    {
        GameObject* prefab = (*characterPrefabs)[index];
        NuvraEngine::Object::RequireInstantiateSource(Obj<GameObject>(prefab) ? prefab : nullptr);
        Obj<GameObject> body = NuvraEngine::CheckedCastTo<GameObject>(NuvraEngine::Object::Instantiate(
            prefab, NuvraEngine::Vector3(0.0f, 0.0f, 0.0f), NuvraEngine::Quaternion::get_identity()));
        body->set_name(Obj<GameObject>(prefab)->get_name());
        if (root != nullptr)
            body->get_transform()->set_parent(Obj<PersistentPrefabRoot>(root)->get_transform());
        players->Add(index, body->GetComponent<PlayerCharacter>());
    }
    GetProgressionServices().SpawnPlayers(this, players);
}
} // namespace Game
