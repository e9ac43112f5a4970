// The level database's random enemy picks. Each pick is one draw of the
// engine's generator, so a seed repeats the picks and the count of draws
// is part of the behaviour.

#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Queries/EnemyScan.h"

#include "Game/Combat/Targets/ComboTarget.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Random.h"

namespace Game
{
namespace
{
// The most picks the search for an enemy without an effect makes.
constexpr int32_t kEffectFreePicks = 50;
// The most picks the search for a ready target makes.
constexpr int32_t kReadyTargetPicks = 11;

EntityRegistry::List<EnemyCharacter*>* RegistryEnemies()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    return registry != nullptr ? registry->GetEnemies() : nullptr;
}
} // namespace

EnemyCharacter* LevelDatabase::GetRandomEnemy()
{
    auto* enemies = RegistryEnemies();
    if (enemies == nullptr)
        return nullptr;
    // An empty list raises the list's index error: callers ask only while
    // an enemy lives.
    return (*enemies)[NuvraEngine::Random::Range(0, enemies->GetCount())];
}

EnemyCharacter* LevelDatabase::GetRandomEnemyWithoutEffect(int32_t effectId)
{
    auto* enemies = RegistryEnemies();
    if (enemies == nullptr || enemies->GetCount() == 0)
        return nullptr;
    EnemyCharacter* pick = nullptr;
    for (int32_t attempt = 0; attempt < kEffectFreePicks; ++attempt)
    {
        pick = GetRandomEnemy();
        if (pick != nullptr && !EnemyScan::HasTimedEffect(pick, effectId))
            return pick;
    }
    return pick;
}

NuvraEngine::GameObject* LevelDatabase::GetRandomReadyTarget()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    auto* targets = registry != nullptr ? registry->get_TargetObjects() : nullptr;
    if (targets == nullptr || targets->GetCount() == 0)
        return nullptr;
    for (int32_t attempt = 0; attempt < kReadyTargetPicks; ++attempt)
    {
        NuvraEngine::GameObject* target = (*targets)[NuvraEngine::Random::Range(0, targets->GetCount())];
        ComboTarget* combo = NuvraEngine::Object::op_Implicit(target) ? target->GetComponent<ComboTarget>() : nullptr;
        if (NuvraEngine::Object::op_Implicit(combo) && combo->get_IsReady())
            return target;
    }
    return nullptr;
}
} // namespace Game
