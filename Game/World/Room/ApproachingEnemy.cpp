/*
 * Overrides an enemy's choice of behaviour until it has reached the player. Each selection lets
 * the base class choose first, then either marks the enemy as arrived or replaces that choice with
 * the last behaviour in the list. The arrived flag is the only state kept here, and SetArrived and
 * ClearArrived can change it from outside.
 */
#include "Game/World/Room/ApproachingEnemy.h"

#include "Game/Core/Registry/EntityRegistry.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Object;
using NuvraEngine::Vector3;

void ApproachingEnemy::SelectBehaviour()
{
    // The base choice must come first, because the approach overwrites currentBehaviour. It stands
    // once the enemy has arrived, including in the call that detects the arrival, and when the
    // list is empty.
    EnemyCharacter::SelectBehaviour();
    if (!arrived)
    {
        EntityRegistry* registry = EntityRegistry::get_Instance();
        NuvraEngine::GameObject* player = Object::op_Implicit(registry) ? registry->GetPlayerObject() : nullptr;
        // Without a registry or a player this is false, so the enemy keeps approaching. Squared
        // lengths avoid a root: 2.4 units give 5.76 and count as near, while exactly 2.5 give 6.25
        // and do not.
        const bool near = Object::op_Implicit(player) &&
                          (get_transform()->get_position() - player->get_transform()->get_position()).get_sqrMagnitude() <
                              kArrivalSqrDistance;
        if (near)
            arrived = true;
        else if (behaviours != nullptr && behaviours->GetCount() > 0)
            currentBehaviour = (*behaviours)[behaviours->GetCount() - 1];
    }
    DrawDebugLine();
}

// The same line whether the enemy is dead, has arrived or is still on its
// way: a short upward mark above it in the scene view.
void ApproachingEnemy::DrawDebugLine()
{
    const Vector3 at = get_transform()->get_position();
    NuvraEngine::Debug::DrawLine(at, at + Vector3::get_up(), NuvraEngine::Color(1.0f, 0.5f, 0.0f));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ApproachingEnemy, "Game", "ApproachingEnemy", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(arrived, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(SetArrived)
    VORPEX_METHOD(ClearArrived)
VORPEX_END_CLASS()
