#pragma once
// SplittingProjectile: the splitting skill's shot. Given a live target it
// homes on it; a hit that kills splits it (the skill fires the new shots
// from the dead enemy after its delay, on the upgrade manager, so they
// outlive this shot); a dead enemy is flown through. At its end it swells,
// stops and lingers a moment before it goes.
//
//   shot->Init(skill, data, targetBody);

#include "Game/World/Projectiles/Projectile.h"

namespace Game
{
class SplittingShotSkill;

class SplittingProjectile : public Projectile
{
    VORPEX_CLASS(SplittingProjectile, Projectile)
public:
    // The animator state played at the end.
    static constexpr const char* kEndState = "End";

    void ManagedConstructor() override;
    void Init(SplittingShotSkill* owner, ProjectileBasicData values, NuvraEngine::Transform* targetBody);
    void OnHitEnemy(NuvraEngine::Collider* other) override;
    void ApplyHit(EnemyCharacterBase* hitTarget, int32_t amount, NuvraEngine::Vector3 point) override;
    void Finish() override;

    SplittingShotSkill* skill;
    float despawnDelay;
    float endScale;

private:
    void Split(EnemyCharacter* killed);
    static Nuvra::Vorpex::ManagedEnumerator FireLater(SplittingShotSkill* owner, float delay,
                                                      NuvraEngine::Vector3 position, float yaw);
};
} // namespace Game
