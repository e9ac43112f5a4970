/*
 * Handles an enemy shot's contact with the player in a fixed order: timed status, then damage,
 * then impact.
 */
#include "Game/Combat/Projectiles/StatusHitProjectile.h"

#include "Game/Player/PlayerCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void StatusHitProjectile::OnHitPlayerObject(NuvraEngine::Collider* other)
{
    // A shot of side 0 leaves the player alone.
    if (side == 0)
        return;
    if (PlayerCharacter* touched = other->GetComponent<PlayerCharacter>();
        NuvraEngine::Object::op_Implicit(touched))
        touched->StartTimedStatus(statusValue, statusValueByDifficulty.GetValue());
    HitPlayer();
    // The first argument decides whether the shot ends, so a piercing one flies on after its
    // effect and sound.
    Impact(!pierce, true, 2.0f);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::StatusHitProjectile, "Game", "StatusHitProjectile", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(statusValueByDifficulty, kFieldPublic)
    VORPEX_FIELD(statusValue, kFieldPublic)
VORPEX_END_CLASS()
