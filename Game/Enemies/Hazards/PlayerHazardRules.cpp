/*
 * Answers whether a collider is the player and passes damage on to the run's player, without
 * keeping any state. Hurt finds the player by itself and never sees the collider, so callers test
 * the contact first.
 */
#include "Game/Enemies/Hazards/PlayerHazardRules.h"

#include "Game/Combat/Skills/SkillDamage.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/World/Tuning/DifficultyTables.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game::PlayerHazardRules
{
using NuvraEngine::Object;

bool HasPlayerTag(NuvraEngine::Collider* other)
{
    return Object::op_Implicit(other) && other->CompareTag(Nuvra::Vorpex::NewString(Names::kPlayerTag));
}

bool IsPlayer(NuvraEngine::Collider* other)
{
    // Also covers a null collider, so the object comparison below can use it directly.
    if (!HasPlayerTag(other))
        return false;
    EntityRegistry* registry = EntityRegistry::get_Instance();
    return registry != nullptr && other->get_gameObject() == registry->GetPlayerObject();
}

PlayerCharacter* Player() { return RunPlayer(); }

int32_t DamageOrOne(const DifficultyInt& table)
{
    // The 1 passed along is the fallback for a table that has no entry.
    return table.intByDifficulty != nullptr ? DifficultyTables::GetInt(table.intByDifficulty, 1) : 1;
}

bool Hurt(int32_t damage, System::String* source, EnemyCharacter* attacker)
{
    PlayerCharacter* player = Player();
    if (!Object::op_Implicit(player))
        return false;
    // Hazards without an owner pass null, and the hit then carries no attacker object.
    NuvraEngine::GameObject* by = Object::op_Implicit(attacker) ? attacker->get_gameObject() : nullptr;
    return player->TakeHit(damage, source, by);
}
} // namespace Game::PlayerHazardRules
