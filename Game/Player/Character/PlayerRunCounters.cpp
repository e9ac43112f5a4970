// The player's run counters: what a run starts with, the run snapshot and
// the stored health that carry them over, the health statistics, tokens,
// and the two multipliers of the damage the player deals.

#include "Game/Player/PlayerCharacter.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/Character/PlayerStatistics.h"
#include "Game/World/Projectiles/Projectile.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/ChargeUpgrades.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <cstdio>
#include <limits>
#include <string>

namespace Game
{
namespace
{
// The stored health of a player who may not act in the room it left.
constexpr int32_t kNoStoredHealth = std::numeric_limits<int32_t>::min();
// The launch mode that takes the run's start values from its configuration.
constexpr int32_t kConfiguredLaunch = 2;

System::String* Text(const char* text)
{
    return Nuvra::Vorpex::NewString(text);
}

// The out-of-charges bonus for an action with that many charges left and
// whether a power action is pending; 0 without the upgrade.
float OutOfChargesBonus(PlayerCharacter* player, int32_t charges, bool powerPending)
{
    UpgradeManager* upgrades = UpgradeManager::get_Instance();
    PowerStatUpgrade* power =
        upgrades != nullptr && upgrades->kind4Upgrades != nullptr ? upgrades->kind4Upgrades->powerStat : nullptr;
    return power != nullptr ? power->GetBonus(charges, player->ActionsCostInRoom(), powerPending) : 0.0f;
}

int32_t GameMode()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return flow != nullptr ? flow->get_GameMode() : 0;
}

// Empty for a source no per-source statistic counts.
std::string CountedSource(System::String* source)
{
    if (source == nullptr)
        return {};
    std::string name = Nuvra::Vorpex::StringToUtf8(source).c_str();
    return name == PlayerStatistics::kUncountedSource ? std::string() : name;
}

int32_t OrDefault(int32_t configured, int32_t fallback)
{
    return configured != 0 ? configured : fallback;
}
} // namespace

bool PlayerCharacter::TakeHitFrom(int32_t damage, EnemyCharacter* attacker)
{
    if (!NuvraEngine::Object::op_Implicit(attacker))
        return TakeHit(damage, nullptr, nullptr);
    // The settings' text names the enemy in the per-source statistics.
    return TakeHit(damage, attacker->settings->note, attacker->get_gameObject());
}

bool PlayerCharacter::ReceiveProjectileHit(int32_t damage, Projectile* source)
{
    if (!NuvraEngine::Object::op_Implicit(source))
        return TakeHit(damage, nullptr, nullptr);
    return TakeHit(damage, source->get_gameObject()->get_name(), source->get_Owner());
}

void PlayerCharacter::ResetSequenceUpgrades()
{
    // The bonuses the last sequence's upgrades granted; the upgrades' own
    // states come back with the upgrade collections.
    maxHealthBonus = 0;
    startResource2Bonus = 0;
    powerDashUnlocked = false;
}

void PlayerCharacter::ResetRunCounters()
{
    carriedTokens = 0;
    usedTokens = 0;
    extraMaxHealth = 0;
    bonusDashCharges = 0;
    bonusAbilityCharges = 0;
    lastCountedRoomId = -1;
    secondWindCounter = 0;
    GameFlowController* flow = GameFlowController::get_Instance();
    if (GameMode() != 0)
    {
        resource0 = modeStartResource0;
        resource3 = modeStartResource3;
        resource2 = modeStartResource2;
    }
    else if (flow != nullptr && flow->launchMode == kConfiguredLaunch)
    {
        baseMaxHealth = OrDefault(flow->GetLaunchConfigValue(0), baseMaxHealth);
        resource0 = OrDefault(flow->GetLaunchConfigValue(1), startResource0);
        resource3 = OrDefault(flow->GetLaunchConfigValue(2), startResource3);
        resource2 = OrDefault(flow->GetLaunchConfigValue(3), startResource2) + startResource2Bonus;
    }
    else
    {
        resource0 = startResource0;
        resource3 = startResource3;
        resource2 = GetStartResource2();
    }
    RecomputeMaxHealth();
    health = maxHealth;
    isDead = false;
    RecordHealthStatistics();
}

void PlayerCharacter::WriteSnapshot(RunSnapshot* snapshot)
{
    if (snapshot == nullptr)
        return;
    // 0 is a dead player's value, whatever health the death left (a fall
    // keeps it): the next start must not offer that run again.
    snapshot->playerSavedValue = isDead ? 0 : health;
    snapshot->resource0 = resource0;
    snapshot->resource2 = resource2;
    snapshot->resource3 = resource3;
    snapshot->carriedTokens = carriedTokens;
    snapshot->characterIndex = characterIndex;
    snapshot->bonusDashCharges = bonusDashCharges;
    snapshot->bonusAbilityCharges = bonusAbilityCharges;
    snapshot->extraMaxHealth = extraMaxHealth;
}

void PlayerCharacter::RestoreFromSnapshot(RunSnapshot* snapshot)
{
    if (snapshot == nullptr)
        return;
    bonusDashCharges = snapshot->bonusDashCharges;
    bonusAbilityCharges = snapshot->bonusAbilityCharges;
    extraMaxHealth = snapshot->extraMaxHealth;
    RecomputeCharges();
    RecomputeMaxHealth();
    health = snapshot->playerSavedValue;
    resource0 = snapshot->resource0;
    resource2 = snapshot->resource2;
    resource3 = snapshot->resource3;
    carriedTokens = snapshot->carriedTokens;
    const int32_t stored = SaveStore::GetInt(Text(PlayerStatistics::kStoredHealthKey), kNoStoredHealth, false);
    if (stored > 0)
        health = stored;
    // A snapshot or a stored value from another build may exceed what this
    // character can hold.
    if (health > maxHealth)
        health = maxHealth;
    if (health < 0)
        health = 0;
}

void PlayerCharacter::StoreHealth()
{
    SaveStore::SetInt(Text(PlayerStatistics::kStoredHealthKey), CanActInCurrentRoom() ? health : kNoStoredHealth,
                      false);
    SaveStore::Save();
}

void PlayerCharacter::RecordHealthStatistics()
{
    ProgressTracker::SetStat(Text(PlayerStatistics::kCurrentHealth), health, 0);
    ProgressTracker::SetStat(Text(PlayerStatistics::kFullHealth), health == maxHealth ? 1 : 0, 0);
}

void PlayerCharacter::AddMaxHealthPoint()
{
    ++extraMaxHealth;
    RecomputeMaxHealth();
    ChangeHealth(2);
}

Kind4UpgradeCollection* PlayerCharacter::get_Kind4Upgrades()
{
    UpgradeManager* upgrades = UpgradeManager::get_Instance();
    return NuvraEngine::Object::op_Implicit(upgrades) ? upgrades->kind4Upgrades : nullptr;
}

Kind3UpgradeCollection* PlayerCharacter::GetPrimaryUpgrades()
{
    UpgradeManager* upgrades = UpgradeManager::get_Instance();
    return NuvraEngine::Object::op_Implicit(upgrades) ? upgrades->kind3Upgrades : nullptr;
}

void PlayerCharacter::SpendToken()
{
    --carriedTokens;
    ++usedTokens;
    ProgressTracker::AddToStat(Text(PlayerStatistics::kTokensSpent), 1);
    const int32_t level = GameFlowController::get_CurrentLevel();
    if (level < 1 || level > 6)
        return;
    char name[48];
    std::snprintf(name, sizeof name, "%s%d", PlayerStatistics::kTokensSpentLevelPrefix, level);
    ProgressTracker::AddToStat(Text(name), 1);
}

void PlayerCharacter::RecordHit(int32_t damage, System::String* source)
{
    for (const char* streak : PlayerStatistics::kHitStreaks)
        ProgressTracker::SetStat(Text(streak), 0, 0);
    ProgressTracker::AddToStat(Text(PlayerStatistics::kDamageTaken), damage);
    const std::string name = CountedSource(source);
    if (!name.empty())
        ProgressTracker::AddToStat(Text((PlayerStatistics::kHitsByPrefix + name).c_str()), 1);
}

void PlayerCharacter::RecordKill(System::String* source)
{
    const std::string name = CountedSource(source);
    if (!name.empty())
        ProgressTracker::AddToStat(Text((PlayerStatistics::kKilledByPrefix + name).c_str()), 1);
}

float PlayerCharacter::GetAttackMultiplier()
{
    AttackFactors factors;
    // The ability booster, the out-of-charges bonus and the relic add their
    // factors when their upgrades carry them; the level's scaling applies.
    factors.m_OutOfChargesFactor = 1.0f + OutOfChargesBonus(this, abilityCharges, powerAbilityPending);
    if (upgradeSlots != nullptr)
        factors.m_LevelScaling = upgradeSlots->GetLevelScaling(LevelScalingIndex(GameFlowController::get_CurrentLevel()));
    return AttackMultiplier(factors);
}

float PlayerCharacter::ScaleOutgoingDamage(float amount)
{
    // The power dash's own bonus and the out-of-charges bonus add to 1.
    float scaled = (1.0f + GetPowerBonus() + OutOfChargesBonus(this, dashCharges, powerDashPending)) * amount;
    GameFlowController* flow = GameFlowController::get_Instance();
    UpgradeManager* upgrades = UpgradeManager::get_Instance();
    if (flow != nullptr && flow->difficulty == 2 && upgrades != nullptr && upgrades->kind2Upgrades != nullptr)
        scaled *= upgrades->kind2Upgrades->hardDamageFactor;
    return scaled;
}
} // namespace Game
