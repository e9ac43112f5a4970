#pragma once
// SummonPod: the summon pod skill's projectile. It flies and hits as a
// plain shot; when its hit leaves the struck enemy dead it asks the skill
// to raise an ally at that enemy's body.
//
//   pod->Launch(skill, data);

#include "Game/World/Projectiles/Projectile.h"

namespace Game
{
class SummonPodSkill;

class SummonPod : public Projectile
{
    VORPEX_CLASS(SummonPod, Projectile)
public:
    void Launch(SummonPodSkill* skill, ProjectileBasicData podData);
    void DamageEnemy(EnemyCharacter* enemy, int32_t amount) override;

    SummonPodSkill* skill;
};
} // namespace Game
