/*
 * Recognises enemy projectiles and raises the guard's event when one enters its trigger.
 */
#include "Game/Player/Dash/DecoyGuard.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Orchestration/Flow/FlowEvents.h"
#include "Game/Player/Character/DashNames.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Physics.h"

namespace Game
{
// Also used by LootDropper::OnTriggerEnter, so a change here alters both what counts as a blow on
// the guard and what a blocking decoy removes.
bool IsEnemyProjectile(NuvraEngine::Collider* collider)
{
    // The collider is tested first because the later tests call into it; tag and layer must both
    // match.
    return NuvraEngine::Object::op_Implicit(collider) &&
           collider->CompareTag(Nuvra::Vorpex::NewString(ActionNamesText::kProjectileTag)) &&
           collider->get_gameObject()->get_layer() == GameUtil::get_Layer14();
}

// Only announces the blow and leaves the projectile alone. Listeners such as the one
// LootDropper::ConfigureGuard adds decide what follows.
void DecoyGuard::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (IsEnemyProjectile(other))
        Raise(onStruck);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::DecoyGuardEvent, "Game", "DecoyGuardEvent", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::DecoyGuard, "Game", "DecoyGuard", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(onStruck, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnTriggerEnter)
VORPEX_END_CLASS()
