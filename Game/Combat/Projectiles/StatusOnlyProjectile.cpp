/*
 * Handles an enemy shot's contact with the player by starting the attached status and then the
 * impact, with no HitPlayer call between them.
 */
#include "Game/Combat/Projectiles/StatusOnlyProjectile.h"

#include "Game/Player/PlayerCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void StatusOnlyProjectile::OnHitPlayerObject(NuvraEngine::Collider* other)
{
    // Side 0 shots pass the player without status or impact.
    if (side == 0)
        return;
    if (PlayerCharacter* touched = other->GetComponent<PlayerCharacter>();
        NuvraEngine::Object::op_Implicit(touched))
        touched->StartAttachedStatus(statusValueByDifficulty.GetValue());
    // A piercing shot is not finished by its impact.
    Impact(!pierce, true, 2.0f);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::StatusOnlyProjectile, "Game", "StatusOnlyProjectile", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(statusValueByDifficulty, kFieldPublic)
VORPEX_END_CLASS()
