#pragma once
// The player's health arithmetic and life states, kept apart from the
// component so every decision can be checked without an engine: heals and
// their statistic, the hit filter with the deflector, the death decision
// with its single last chance, the invulnerability reasons and the two
// damage multipliers. The component carries out what each step returns
// (sounds, overlays, statistics, collisions).

#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>
#include <optional>

namespace Game
{
struct HealthState
{
    int32_t m_Health = 0;
    int32_t m_MaxHealth = 2;
    int32_t m_BaseMaxHealth = 2;
    int32_t m_ExtraMaxHealth = 0;
    int32_t m_MaxHealthBonus = 0;
    bool m_OneHitDeath = false;
    bool m_IsDead = false;
    bool m_IsInvulnerable = false;
    bool m_LastChanceActive = false;
    bool m_ReviveUsed = false;
};

// Why the player cannot be hit; duplicates count, one removal each.
using ReasonList = System::Collections::Generic::List<int32_t>;

struct HealthChange
{
    int32_t m_HealStatistic = 0;   // added to the heal statistic
    bool m_Die = false;            // Die(false) follows
    bool m_EndLastChance = false;
    bool m_Ignored = false;        // the console froze health
    int32_t m_HealthStatistic = 0; // set, not added
    int32_t m_FullHealthStatistic = 0;
};

HealthChange ChangeHealth(HealthState& state, int32_t delta, bool noHealthChanges);

// The largest health the player can have: never below 2, whatever the
// bonuses. Returns new minus old maximum; health follows a lower maximum.
int32_t RecomputeMaxHealth(HealthState& state, int32_t activeBoosterBonus);

struct Deflector
{
    float m_Cooldown = 0.0f;
    float m_LastUse = -1e30f;
};

struct HitFilterInput
{
    int32_t m_Damage = 0;
    bool m_GodMode = false;
    bool m_ActiveInHierarchy = true;
    bool m_DeflectedSource = false; // the source is one the deflector turns
    Deflector* m_Deflector = nullptr; // null: the deflector is not active
    float m_Now = 0.0f;
};

struct HitFilterResult
{
    bool m_Ignore = false;
    bool m_SpawnDeflectEffect = false;
};

HitFilterResult FilterIncomingHit(const HealthState& state, const HitFilterInput& input);

enum class DeathOutcome
{
    Nothing,
    DieNow,
    HideLastChanceAndDieNow,
    BeginLastChance,
};

struct DeathInput
{
    bool m_Forced = false;
    bool m_NoDeath = false;
    bool m_ReviveActive = false;
    std::optional<int32_t> m_RoomKind = std::nullopt; // none: no current room, an ordinary one
};

// Marks the revive used when it grants the last chance.
DeathOutcome DecideDeath(HealthState& state, const DeathInput& input);

// Returns whether the request collisions change (on for the first reason
// pushed, off when the last one goes).
bool PushReason(HealthState& state, ReasonList* reasons, int32_t reason);

struct ReasonRemoval
{
    bool m_CollisionsOff = false;
    bool m_UnchargeSlam = false; // reason 1 always switches the slam charge off
};

ReasonRemoval RemoveReason(HealthState& state, ReasonList* reasons, int32_t reason);

// The per-level scaling entry for a level: levels past the sixth use the
// sixth, level 0 and below the first.
int32_t LevelScalingIndex(int32_t level);

struct AttackFactors
{
    std::optional<float> m_AbilityBooster = std::nullopt; // the booster's factor when active
    std::optional<float> m_OutOfChargesFactor = std::nullopt; // when its conditions hold
    std::optional<float> m_RelicFactor = std::nullopt;   // when active and levelled
    float m_LevelScaling = 0.0f;
};

float AttackMultiplier(const AttackFactors& factors);
} // namespace Game
