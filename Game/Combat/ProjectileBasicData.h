#pragma once
// ProjectileBasicData: what a launcher hands a projectile before it flies:
// its speed and damage, each kept per difficulty, the flags it copies into
// every hit it deals and how long it may fly. Launchers build it from
// single values; the current difficulty's entry is the one read.
//
//   ProjectileBasicData data(12, false, false, true, false, false, 8.0f, 0.0f);
//   int32_t damage = data.GetDamage();

#include "Game/World/Tuning/DifficultyEntries.h"

#include <cstdint>

namespace Game
{
struct ProjectileBasicData
{
    VORPEX_VALUE_TYPE(ProjectileBasicData)

    ProjectileBasicData() = default;
    // The same speed and damage for every difficulty.
    ProjectileBasicData(int32_t damage, bool heavy, bool bigShake, bool knockback, bool guardBreak,
                        bool areaHit, float speed, float lifetime);
    // The current difficulty's entries: 2.0 and 1 where it has none. A
    // record never built (null lists) raises NullReferenceException.
    float GetSpeed() const;
    int32_t GetDamage() const;
    // The current difficulty's speed and damage; a missing entry is
    // appended.
    void SetSpeed(float value);
    void SetIntForCurrentDifficulty(int32_t value);
    // A copy with its own lists, so changing one never changes the other.
    ProjectileBasicData Clone() const;

    DifficultyFloatList* speedByDifficulty = nullptr;
    DifficultyIntList* damageByDifficulty = nullptr;
    bool heavy = false;
    bool bigShake = false;
    bool knockback = false;
    // Seconds it may fly; 0 is not set.
    float lifetime = 0.0f;
    bool guardBreak = false;
    bool areaHit = false;
};
} // namespace Game
