#pragma once
// SkillShot: the twin emitters' shot. It takes its flight from the skill
// (scaled damage, the skill's hit flags, guard break, the skill's shot
// speed, its own lifetime) and moves its transform in unscaled time times
// the console's game speed, so the player's slow motion does not slow it.
// A powered shot does not hit what it touches: where it ends with its
// effect it bursts on every live enemy within its burst radius (added to
// each enemy's own radius). When it goes it reports its damage to the
// skill.
//
//   shot->Setup(skill, powered);

#include "Game/World/Projectiles/Projectile.h"

namespace Game
{
class TwinEmitterSkill;

class SkillShot : public Projectile
{
    VORPEX_CLASS(SkillShot, Projectile)
public:
    void Setup(TwinEmitterSkill* skill, bool powered);
    void SetVelocity(NuvraEngine::Vector3 heading) override;
    void OnHitEnemy(NuvraEngine::Collider* other) override;
    void Impact(bool finish, bool spawnEffect, float volume) override;
    void Finish() override;
    void Burst();

    bool powered;
    float burstRadius;
    // The skill the shot reports to when it goes; cleared once reported.
    TwinEmitterSkill* resultTarget;
};
} // namespace Game
