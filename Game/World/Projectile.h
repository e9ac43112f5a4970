#pragma once
// The projectile as the game core reaches it: its cached transform, whether
// fields may draw it in, whether its flight ended, how it moves (kind 1 is
// moved by offsets, anything else flies along its forward axis), and the
// two operations others may drive: ending the flight and moving it by an
// offset. It lists itself in the entity registry while it lives. When it
// strikes an enemy it hands the hit to HitEnemy, which subclasses
// override, and it keeps the damage it dealt and the statistic its kills
// count toward. The projectile systems grow this class.

#include "Game/Combat/HitData.h"
#include "Game/Combat/ProjectileBasicData.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class EnemyCharacter;

class Projectile : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(Projectile, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kMovedByOffsets = 1;

    void Awake();
    void OnDestroy();
    NuvraEngine::Transform* get_CachedTransform();
    // The one it runs itself when its lifetime is over.
    virtual void EndFlight() { finished = true; }
    virtual void MoveByOffset(NuvraEngine::Vector3 offset);
    // One strike on an enemy, with the origin the hit pushes away from:
    // whether the enemy took it. Taken damage adds to damageDealt.
    virtual bool HitEnemy(EnemyCharacter* enemy, int32_t damage, float x, float y, float z);
    // The hit handed to the enemy; its damage counts when taken.
    bool DealHit(EnemyCharacter* enemy, const HitData& hit);

    NuvraEngine::Transform* cachedTransform;
    bool attractable;
    bool finished;
    int32_t motionKind;
    ProjectileBasicData data;
    // Kills by it add 1 to this statistic; empty: none.
    System::String* killStatistic;
    float damageDealt;
};
} // namespace Game
