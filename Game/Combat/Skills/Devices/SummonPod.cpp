/*
 * Fires a pod as a normal projectile and turns a kill into a hatch call on the owning skill.
 * Launch must come first, since it stores the skill that DamageEnemy reports to.
 */
#include "Game/Combat/Skills/Devices/SummonPod.h"

#include "Game/Combat/Skills/Launched/SummonPodSkill.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void SummonPod::Launch(SummonPodSkill* owner, ProjectileBasicData podData)
{
    skill = owner;
    SetData(podData);
}

void SummonPod::DamageEnemy(EnemyCharacter* enemy, int32_t amount)
{
    // Read before the hit, so striking an enemy that was already dead hatches nothing.
    const bool wasAlive = NuvraEngine::Object::op_Implicit(enemy) && !enemy->get_IsDead();
    Projectile::DamageEnemy(enemy, amount);
    // The enemy is tested again because the hit may have destroyed it.
    if (wasAlive && skill != nullptr && NuvraEngine::Object::op_Implicit(enemy) && enemy->get_IsDead())
        skill->HatchAt(enemy->get_BodyTransform()->get_position());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SummonPod, "Game", "SummonPod", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(skill, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
