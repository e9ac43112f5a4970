#pragma once
// DeathBlastUpgrade: the upgrade that leaves a short-lived damage zone
// where an enemy it killed died: as the upgrade manager's on-kill upgrade
// it places the zone at the body of each enemy the player's attacks kill;
// the zone copies its hit and timing from here.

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
    void OnEnemyKilled(EnemyCharacter* enemy) override { PlaceZone(enemy); }
    // The zone placed at the enemy's body; none (logged) without a prefab
    // or a zone on it.
    DeathBlastZone* PlaceZone(EnemyCharacter* enemy);

    // The zone's hit flags (big shake, knock-back, heavy) and its payload.
    uint8_t HitFlagA;
    uint8_t HitFlagB;
    uint8_t HitFlagC;
    System::Object* HitPayload;
    // The zone left at the body; it carries the zone component.
    NuvraEngine::GameObject* ZonePrefab;
    int32_t Damage;
    // Seconds between two hits of the zone on one enemy.
    float TickInterval;
    // Seconds the zone hurts before it stops.
    float Lifetime;
    float ZoneRadius;
};
} // namespace Game
