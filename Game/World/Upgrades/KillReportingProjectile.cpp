/*
 * Turns a projectile's hit into a kill report for the skill that fired it. Launch stores that
 * skill along with the shot's data; HitEnemy then compares the enemy's state before and after the
 * base class's hit and reports when that hit made the difference.
 */
#include "Game/World/Upgrades/KillReportingProjectile.h"

#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void KillReportingProjectile::Launch(LeveledUpgrade* launcher, ProjectileBasicData launchData)
{
    killOwner = launcher;
    SetData(launchData);
}

bool KillReportingProjectile::HitEnemy(EnemyCharacter* enemy, int32_t damage, float x, float y, float z)
{
    // Only the hit that turns a live enemy dead is its kill: a shot landing
    // on an enemy already dead reports nothing.
    const bool wasAlive = NuvraEngine::Object::op_Implicit(enemy) && !enemy->get_IsDead();
    const bool taken = Projectile::HitEnemy(enemy, damage, x, y, z);
    // The enemy is tested again because the base hit may have destroyed it, and a shot without a
    // launching skill has nobody to tell.
    if (wasAlive && NuvraEngine::Object::op_Implicit(enemy) && enemy->get_IsDead() && killOwner != nullptr)
    {
        NuvraEngine::Transform* body = enemy->get_BodyTransform();
        killOwner->ReportKill(NuvraEngine::Object::op_Implicit(body) ? body->get_position()
                                                                     : enemy->get_transform()->get_position());
    }
    return taken;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::KillReportingProjectile, "Game", "KillReportingProjectile", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(killOwner, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Launch)
VORPEX_END_CLASS()
