#pragma once
// DeathBlastUpgrade: the upgrade that leaves a short-lived damage zone
// where an enemy it killed died. The enemies' death handling calls it for
// kills by the relics' and the player's own hits; the zone copies its hit
// and timing from here.

#include "Game/Progression/Upgrades/UpgradeEffect.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class DeathBlastZone;
class EnemyCharacter;

class DeathBlastUpgrade : public PassiveUpgradeEffect
{
    VORPEX_CLASS(DeathBlastUpgrade, PassiveUpgradeEffect)
public:
    // The zone placed at the enemy's body; none without a prefab or a
    // zone on it.
    DeathBlastZone* OnEnemyKilled(EnemyCharacter* enemy);

    // The zone's hit flags (big shake, knock-back, heavy) and its payload.
    uint8_t HitFlagA;
    uint8_t HitFlagB;
    uint8_t HitFlagC;
    System::Object* HitPayload;
    NuvraEngine::GameObject* ZonePrefab;
    int32_t Damage;
    // Seconds between two hits of the zone on one enemy.
    float TickInterval;
    // Seconds the zone hurts before it stops.
    float Lifetime;
    float ZoneRadius;
};
} // namespace Game
