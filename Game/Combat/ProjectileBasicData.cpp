/*
 * Builds, reads, changes and copies a projectile's launch record, leaving the choice of difficulty
 * entry to DifficultyTables. The record is a value type, but its speed and damage sit in lists
 * held by pointer. A plain assignment therefore shares those lists, and Clone() is the way to get
 * a record that can be changed alone.
 */
#include "Game/Combat/ProjectileBasicData.h"

#include "Game/World/Tuning/DifficultyTables.h"

namespace Game
{
// Damage comes first and speed seventh, with five flags between them that the compiler cannot tell
// apart. The arguments (12, false, false, true, false, false, 8, 0) mean damage 12, knockback and
// speed 8.
ProjectileBasicData::ProjectileBasicData(int32_t damage, bool heavy_, bool bigShake_, bool knockback_,
                                         bool guardBreak_, bool areaHit_, float speed, float lifetime_)
    : speedByDifficulty(DifficultyTables::CreateFloatEntries(speed)),
      damageByDifficulty(DifficultyTables::CreateIntEntries(damage)),
      heavy(heavy_),
      bigShake(bigShake_),
      knockback(knockback_),
      lifetime(lifetime_),
      guardBreak(guardBreak_),
      areaHit(areaHit_)
{
}

// A null list is the caller's fault (a record never built); the checked
// lookups raise NullReferenceException for it rather than answer a made-up
// value.
float ProjectileBasicData::GetSpeed() const { return DifficultyTables::GetFloat(speedByDifficulty, 2.0f); }

int32_t ProjectileBasicData::GetDamage() const { return DifficultyTables::GetInt(damageByDifficulty, 1); }

void ProjectileBasicData::SetSpeed(float value) { DifficultyTables::SetFloat(speedByDifficulty, value); }

// Writes the damage entry. A plain copy of the record sees the change too: set 20 through one, and
// the other also reads 20.
void ProjectileBasicData::SetIntForCurrentDifficulty(int32_t value)
{
    DifficultyTables::SetInt(damageByDifficulty, value);
}

ProjectileBasicData ProjectileBasicData::Clone() const
{
    ProjectileBasicData copy = *this;
    // The assignment above copied only the pointers, so each list is duplicated here; a null list
    // stays null.
    if (speedByDifficulty != nullptr)
        copy.speedByDifficulty = DifficultyTables::CopyFloatEntries(speedByDifficulty);
    if (damageByDifficulty != nullptr)
        copy.damageByDifficulty = DifficultyTables::CopyIntEntries(damageByDifficulty);
    return copy;
}
} // namespace Game

VORPEX_BEGIN_VALUE_TYPE(Game::ProjectileBasicData, "Game", "ProjectileBasicData", NuvraEngine::kGameScriptImageName,
                        kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(speedByDifficulty, kFieldPublic)
    VORPEX_FIELD(damageByDifficulty, kFieldPublic)
    VORPEX_FIELD(heavy, kFieldPublic)
    VORPEX_FIELD(bigShake, kFieldPublic)
    VORPEX_FIELD(knockback, kFieldPublic)
    VORPEX_FIELD(lifetime, kFieldPublic)
    VORPEX_FIELD(guardBreak, kFieldPublic)
    VORPEX_FIELD(areaHit, kFieldPublic)
VORPEX_END_CLASS()
