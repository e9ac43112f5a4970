#pragma once
// What the shot upgrades share: their fixed hit tags and names, the hit
// record made from an effect's flags, the per-level and per-character
// value rules, and the ways to the current player and its kind-4 set.
//
//   HitData hit = MakeEffectHit(HitFlagA, HitFlagB, HitFlagC, HitPayload, ShotTags::kRelicHit, 5.0f, at);
//   float damage = PerLevelValue(LevelValues, HardLevelValues);

#include "Game/Combat/HitData.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class Kind4UpgradeCollection;
class PlayerCharacter;

namespace ShotTags
{
// Source tags of the hits the effects deal; all distinct, so the enemies'
// death handling can tell which kills may set off a death blast.
inline constexpr const char* kRelicHit = "RelicHit";
inline constexpr const char* kAutoStrikeHit = "AutoStrikeHit";
inline constexpr const char* kChargeBlastHit = "ChargeBlastHit";
inline constexpr const char* kChargeShockwaveHit = "ChargeShockwaveHit";
inline constexpr const char* kDeathBlastHit = "DeathBlast";
// The aura's timed effect on the enemies it reaches.
inline constexpr const char* kAuraEffectName = "FullHealthAura";
inline constexpr const char* kDeflectSuffix = "_deflected";
// Statistics.
inline constexpr const char* kChargeBlastTargetsStat = "chargeBlastTargets";
inline constexpr const char* kShockwaveKillsStat = "shockwaveKills";
inline constexpr const char* kShockwaveLastKillsStat = "shockwaveLastKills";
inline constexpr const char* kDeflectCountStat = "deflectCount";
} // namespace ShotTags

// The effect's hit: not a big shake, then the three flags (knock-back,
// heavy, guard break), the payload, the tag, no area flag, the damage and
// the origin.
HitData MakeEffectHit(bool flagA, bool flagB, bool flagC, System::Object* payload, const char* tag, float damage,
                      NuvraEngine::Vector3 origin);

// Entry clamp(level - 1, 0, 5) of the hard list when the stored difficulty
// is 2, else of the normal list; a list too short for the entry gives 0.
float PerLevelValue(System::Collections::Generic::List<float>* normal, System::Collections::Generic::List<float>* hard);

// 1, 2, 3 select the second, third, fourth entry; any other index the
// first. A list without that entry gives the default.
template <class T>
T PerCharacterValue(System::Collections::Generic::List<T>* values, int32_t index, T fallback)
{
    const int32_t entry = index >= 1 && index <= 3 ? index : 0;
    if (values == nullptr || entry >= values->GetCount())
        return fallback;
    return (*values)[entry];
}

// The registry's player, or none.
PlayerCharacter* CurrentPlayer();
// The player's own character index; -1 without one.
int32_t PlayerCharacterIndex(PlayerCharacter* player);
// The entity registry's selected character index; -1 without a registry.
int32_t SelectedCharacterIndex();
// The upgrade manager's kind-4 set, or none.
Kind4UpgradeCollection* ShotUpgrades();
// The frame's time in the player's time (1 without a player).
float PlayerFrameTime(PlayerCharacter* player);
// The body's position (the object's own without a body transform).
NuvraEngine::Vector3 BodyPosition(PlayerCharacter* player);
// A named sound entry of the game's sound sets.
void PlayEffectSound(const char* name);
// A prefab instance at a pose; none without a prefab.
NuvraEngine::GameObject* SpawnAt(NuvraEngine::GameObject* prefab, NuvraEngine::Vector3 position,
                                 NuvraEngine::Quaternion rotation);
} // namespace Game

namespace Game
{
class EnemyCharacter;
// An enemy still there (not destroyed) and not dead.
bool IsLiveEnemy(EnemyCharacter* enemy);
// The enemy's root position (its own without a root).
NuvraEngine::Vector3 EnemyRootPosition(EnemyCharacter* enemy);
// A short-lived effect: through the effect spawner when there is one, else
// a plain instance destroyed after the lifetime. The instance (or null).
NuvraEngine::GameObject* SpawnEffect(NuvraEngine::GameObject* prefab, NuvraEngine::Vector3 position,
                                     NuvraEngine::Quaternion rotation, float lifetime);
} // namespace Game
