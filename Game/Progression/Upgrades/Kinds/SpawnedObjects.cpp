/*
 * Upgrades use these helpers to place prefabs and to drop the objects again without repeating the
 * liveness checks. SpawnAtBody finds the body's position and rotation and hands over to Spawn,
 * which makes the clone and checks its type. Missing input gives a neutral result, such as a null
 * object, 0 or -1, instead of an error.
 */
#include "Game/Progression/Upgrades/Kinds/SpawnedObjects.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/UpgradeCollection.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game::SpawnedObjects
{

NuvraEngine::GameObject* Spawn(NuvraEngine::GameObject* prefab, NuvraEngine::Vector3 position,
                               NuvraEngine::Quaternion rotation)
{
    if (!NuvraEngine::Object::op_Implicit(prefab))
        return nullptr;
    NuvraEngine::Object* clone = NuvraEngine::Object::Instantiate(prefab, position, rotation);
    // The class is tested at run time because Instantiate returns a plain Object, and the static
    // cast below does no check of its own.
    if (clone == nullptr || !clone->GetScriptingClass()->IsSubclassOf(NuvraEngine::GameObject::VorpexClass()))
        return nullptr;
    return static_cast<NuvraEngine::GameObject*>(clone);
}

NuvraEngine::GameObject* SpawnAtBody(NuvraEngine::GameObject* prefab, PlayerCharacter* player)
{
    NuvraEngine::Transform* body = NuvraEngine::Object::op_Implicit(player) ? player->get_BodyTransform() : nullptr;
    if (!NuvraEngine::Object::op_Implicit(body))
        return nullptr;
    return Spawn(prefab, body->get_position(), body->get_rotation());
}

bool Exists(NuvraEngine::GameObject* instance) { return NuvraEngine::Object::op_Implicit(instance); }

// Taking the pointer by reference lets the caller's field be cleared even when the object had
// already gone, so a second call does nothing.
void DestroyIfPresent(NuvraEngine::GameObject*& instance)
{
    if (NuvraEngine::Object::op_Implicit(instance))
        NuvraEngine::Object::Destroy(instance);
    instance = nullptr;
}

// Callers compare two readings for equality. A missing player also reads as 0.
int32_t StateCounter(PlayerCharacter* player)
{
    UpgradeCollection* tuning = NuvraEngine::Object::op_Implicit(player) ? player->GetCharacterTuning() : nullptr;
    return tuning != nullptr ? tuning->stateCounter : 0;
}

NuvraEngine::GameObject* ForKind(NuvraEngine::GameObject* kind0, NuvraEngine::GameObject* kind1,
                                 NuvraEngine::GameObject* kind2, NuvraEngine::GameObject* kind3, int32_t kind)
{
    switch (kind)
    {
    case 1:
        return kind1;
    case 2:
        return kind2;
    case 3:
        return kind3;
    // Kind 0 lands here together with values outside the table, so 4 or -1 also gives kind0.
    default:
        return kind0;
    }
}

int32_t CurrentStateTag()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    GameState* state = NuvraEngine::Object::op_Implicit(flow) ? flow->get_CurrentState() : nullptr;
    // A missing flow controller and a missing current state both give -1.
    return state != nullptr ? state->runTag : -1;
}
} // namespace Game::SpawnedObjects
