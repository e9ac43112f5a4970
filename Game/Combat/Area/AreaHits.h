#pragma once
// What the bomb and the mine share when they go off: every enemy the
// registry finds within the radius takes the template hit with the damage
// the weapon answers for the enemy's body, and each one the hit kills
// counts once (returned, and added to the kill statistic); and the
// player's time factor their timers follow.

#include "Game/Combat/HitData.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"

#include <cstdint>

namespace Game
{
// 1 without a player.
float PlayerTimeFactor();

// damageFor(enemy body transform) -> float.
template <class DamageFor>
int32_t HitEnemiesAround(NuvraEngine::Vector3 centre, float radius, const HitData& templateHit, DamageFor damageFor,
                         const char* killStatistic)
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (registry == nullptr)
        return 0;
    auto* enemies = registry->GetEnemiesInRadius(nullptr, centre.x, centre.y, centre.z, radius);
    int32_t kills = 0;
    for (int32_t index = 0; enemies != nullptr && index < enemies->GetCount(); ++index)
    {
        EnemyCharacter* enemy = (*enemies)[index];
        if (!NuvraEngine::Obj<EnemyCharacter>(enemy))
            continue;
        HitData hit = templateHit;
        hit.damage = damageFor(enemy->get_BodyTransform());
        if (enemy->TakeHit(hit) && enemy->health != nullptr && enemy->health->current <= 0.0f)
        {
            ++kills;
            ProgressTracker::AddToStat(Nuvra::Vorpex::NewString(killStatistic), 1);
        }
    }
    return kills;
}
} // namespace Game
