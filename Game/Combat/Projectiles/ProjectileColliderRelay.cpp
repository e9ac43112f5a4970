/*
 * Forwards the trigger and collision contacts of its own object to Projectile::HandleHit, so both
 * kinds end in the same hit handling.
 */
#include "Game/Combat/Projectiles/ProjectileColliderRelay.h"

#include "Game/World/Projectiles/Projectile.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void ProjectileColliderRelay::OnTriggerEnter(NuvraEngine::Collider* other)
{
    // Without a live projectile the contact is dropped.
    if (NuvraEngine::Object::op_Implicit(projectile))
        projectile->HandleHit(other);
}

void ProjectileColliderRelay::OnCollisionEnter(NuvraEngine::Collision* collision)
{
    // HandleHit takes a collider, so the collision's own is taken out first.
    if (NuvraEngine::Object::op_Implicit(projectile) && collision != nullptr)
        projectile->HandleHit(collision->get_collider());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ProjectileColliderRelay, "Game", "ProjectileColliderRelay", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(projectile, kFieldPublic)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnCollisionEnter)
VORPEX_END_CLASS()
