// What a kill tells the progress tracker. The counters are read before the
// death ends the enemy's effects, so "carrying" means at the killing hit.
// Every counter is a statistic id, some joined with the enemy identifier
// (the boss name of the level for bosses) or with the hit's source.

#include "Game/Combat/Effects/TimedEffect.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemyDeathSettings.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/World/Stats/StatKey.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>
#include <vector>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Object;

constexpr int32_t kMiniBossKind = 2;
constexpr int32_t kBossKind = 3;
constexpr int32_t kInertKind = 4;
// The window of the multi-kill statistic, in seconds of game time.
constexpr float kMultiKillWindow = 1.0f;
// The registry's decoy mode: the character whose enemies always take the decoy.
constexpr int32_t kDecoyModeCharacter = 1;

void Add(System::String* key) { ProgressTracker::AddToStat(key, 1); }
void Add(const char* key) { Add(NewString(key)); }
void AddFor(const char* key, System::String* suffix) { Add(JoinStatKey(NewString(key), suffix)); }
// Used for the goal counters, which are raised only while the tracker has the goal's own
// statistic.
bool Kept(const char* key) { return ProgressTracker::HasStat(NewString(key)); }

// A missing manager, an unknown id and an inactive upgrade all read as false, so callers need no
// checks of their own.
bool UpgradeActive(const char* id)
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    UpgradeEffect* upgrade = Object::op_Implicit(manager) ? manager->FindUpgrade(NewString(id)) : nullptr;
    return upgrade != nullptr && upgrade->IsActive();
}

// What the kill sees of the enemy's effects at the killing hit.
struct Carried
{
    // Set by every effect in the list, including one that matches none of the narrower marks
    // below.
    bool any = false;
    bool crowdControl = false;
    bool bossEffect = false;
    bool decoyEffect = false;
};

// One pass fills all the marks. They only turn from false to true, so the order of the effects
// does not matter, and one effect can set several. No holder or no list leaves them all false.
Carried ReadCarried(EnemyCharacter* enemy)
{
    Carried carried;
    auto* list = enemy->effects != nullptr ? enemy->effects->list : nullptr;
    for (int32_t at = 0; list != nullptr && at < list->GetCount(); ++at)
    {
        TimedEffect* effect = (*list)[at];
        if (effect == nullptr)
            continue;
        carried.any = true;
        carried.crowdControl = carried.crowdControl || effect->IsCrowdControl();
        carried.bossEffect = carried.bossEffect || TextIs(effect->name, Names::kBossKillEffect);
        carried.decoyEffect = carried.decoyEffect || TextIs(effect->name, Names::kDecoyKillEffectA) ||
                              TextIs(effect->name, Names::kDecoyKillEffectB);
    }
    return carried;
}

// Gives callers a plain null when the object test fails, so an ordinary null check is enough for
// them. It does not ask whether the player has died.
PlayerCharacter* LivePlayer()
{
    PlayerCharacter* player = CurrentPlayerOrNone();
    return Object::op_Implicit(player) ? player : nullptr;
}
} // namespace

// An inert enemy counts for nothing. An enemy marked noStatistics skips only the detailed
// counters: its room kill and its place in the multi-kill window are still recorded.
void EnemyCharacter::RecordKillStatistics(HitData hit, bool heavy)
{
    const int32_t kind = settings->kind;
    if (kind == kInertKind)
        return;
    System::String* id = GetEnemyId();
    if (spawnedByRoom)
        AddFor(Names::kStatRoomKillsOf, id);
    if (!death->noStatistics)
        RecordCountedKill(hit, heavy, id);

    // The window is class-wide: kills of every enemy within the last second.
    std::vector<float>& times = EnemyClassState::Get().killTimes;
    const float now = NuvraEngine::Time::get_time();
    // Old kills are dropped before the new one is added, so the count is at least 1. With kills at
    // 10.0, 10.4 and 11.2 seconds, the third drops the first, now 1.2 seconds old, and reports 2.
    times.erase(std::remove_if(times.begin(), times.end(), [now](float t) { return now - t > kMultiKillWindow; }),
                times.end());
    times.push_back(now);
    ProgressTracker::SetStat(NewString(Names::kStatMultiKill), static_cast<int32_t>(times.size()), 0);
}

// One kill raises many counters, and most blocks are independent of each other. Heavy and plain
// exclude each other, as do the boss and non-boss branches.
void EnemyCharacter::RecordCountedKill(HitData hit, bool heavy, System::String* id)
{
    const int32_t kind = settings->kind;
    const bool boss = kind == kBossKind;
    const bool miniBoss = kind == kMiniBossKind;
    const bool modeTwo = CurrentGameMode() == 2;
    EntityRegistry* registry = EntityRegistry::get_Instance();
    PlayerCharacter* player = LivePlayer();
    const Carried carried = ReadCarried(this);

    Add(Names::kStatKills);
    Add(Names::kStatKillsInRun);
    Add(Names::kStatKillsTotal);
    AddFor(Names::kStatKillsOf, id);
    // The caller's argument decides this; the heavy field of the hit is not read here.
    if (heavy)
    {
        Add(Names::kStatHeavyKills);
        Add(Names::kStatHeavyKillsInRun);
        if (Kept(Names::kStatHeavyKillGoal))
            Add(Names::kStatHeavyKillsForGoal);
        if (miniBoss)
            Add(Names::kStatMiniBossHeavyKills);
        // Bosses have a separate heavy key, while mini-bosses share the ordinary one with common
        // enemies.
        AddFor(boss ? Names::kStatHeavyBossKillsOf : Names::kStatHeavyKillsOf, id);
    }
    else
        Add(Names::kStatPlainKills);
    if (modeTwo)
    {
        AddFor(Names::kStatMode2KillsOf, id);
        Add(Names::kStatMode2Kills);
    }

    // Guards every key joined with the source. A kill without one skips those counters but still
    // reaches the area, marking, boss and group counters.
    const bool hasSource = hit.source != nullptr && hit.source->GetLength() > 0;
    if (hasSource)
    {
        AddFor(Names::kStatKillsBy, hit.source);
        if (modeTwo)
            AddFor(Names::kStatMode2KillsBy, hit.source);
        if (miniBoss)
            AddFor(Names::kStatMiniBossKillsBy, hit.source);
        if (TextIs(hit.source, Names::kPlayerBasicAttackSource))
            Add(boss ? Names::kStatBasicAttackBossKills : Names::kStatBasicAttackKills);
        if (TextIs(hit.source, Names::kPlayerContactSource))
        {
            Add(Names::kStatContactKills);
            AddFor(Names::kStatContactKillsOf, id);
            if (miniBoss)
                Add(Names::kStatContactMiniBossKills);
        }
        // The leap counts only if its upgrade is active at the moment of the kill.
        if (TextIs(hit.source, Names::kPlayerLeapSource) && UpgradeActive(Names::kLeapKillUpgrade))
            Add(Names::kStatLeapKills);
    }
    if (hit.areaHit != 0)
    {
        Add(Names::kStatAreaKills);
        AddFor(Names::kStatAreaKillsOf, id);
    }
    // The mark is read from the player's slots and not from this enemy, so whichever enemy dies
    // while it is set is counted.
    UpgradeSlotTable* slots = player != nullptr ? player->get_UpgradeSlots() : nullptr;
    if (slots != nullptr && slots->markedTarget)
    {
        Add(Names::kStatMarkingKills);
        AddFor(Names::kStatMarkingKillsOf, id);
    }

    if (!boss)
    {
        if (miniBoss)
        {
            Add(Names::kStatMiniBossKills);
            AddFor(Names::kStatMiniBossKillsOf, id);
        }
        if (hasSource)
            AddFor(Names::kStatEnemyKillsBy, hit.source);
        // Another non-boss enemy resets the streak, while a boss leaves it alone: two streak
        // enemies, a boss and a third streak enemy make 3, but a common enemy in the boss's place
        // would make the third count as 1.
        if (TextIs(id, Names::kStreakEnemyId))
            Add(Names::kStatStreak);
        else
            ProgressTracker::SetStat(NewString(Names::kStatStreak), 0, 0);
    }
    else
    {
        Add(Names::kStatBossKills);
        AddFor(Names::kStatBossKillsOf, id);
        if (hasSource)
            AddFor(Names::kStatBossKillsBy, hit.source);
        // Frozen is the enemy's own field, whereas the burning and controlled counters come from
        // the effects gathered in ReadCarried. The conditions are separate, so one boss kill can
        // raise several of them.
        if (frozen)
            Add(Names::kStatFrozenBossKills);
        if (UpgradeActive(Names::kBossKillUpgrade))
            Add(Names::kStatBossKillsWithUpgrade);
        if (carried.bossEffect)
            Add(Names::kStatBossKillsBurning);
        if (carried.crowdControl)
            Add(Names::kStatBossKillsControlled);
        if (player != nullptr && player->get_SlowMotionOn())
            Add(Names::kStatBossKillsInSlowMotion);
        // These come on top of the general boss counters above, so a final boss killed while
        // frozen raises both frozen statistics.
        if (TextIs(id, Names::kFinalBossId))
        {
            if (hasSource)
                AddFor(Names::kStatFinalBossKillsBy, hit.source);
            if (frozen)
                Add(Names::kStatFinalBossFrozenKills);
            if (carried.any)
                Add(Names::kStatFinalBossKillsCarrying);
        }
    }

    // The loop does not stop at a match, so an enemy listed in several groups raises the statistic
    // of each.
    for (const Names::KillGroup& group : Names::kKillGroups)
    {
        if (TextIs(id, group.enemyId))
            Add(group.statistic);
    }

    // Runs for bosses and common enemies alike, but only with this character selected. The
    // player's states need a player object, while the effect and goal counters below work without
    // one.
    if (Object::op_Implicit(registry) && registry->get_SelectedCharacter() == kDecoyModeCharacter)
    {
        if (player != nullptr && player->get_IsAiming())
            Add(Names::kStatDecoyKillsAiming);
        if (player != nullptr && player->get_SlowMotionOn())
            Add(Names::kStatDecoyKillsInSlowMotion);
        if (player != nullptr && player->get_LastChanceActive())
            Add(Names::kStatDecoyKillsLastChance);
        if (carried.decoyEffect)
        {
            Add(Names::kStatDecoyKillsMarked);
            if (miniBoss)
                Add(Names::kStatDecoyMiniBossKillsMarked);
        }
        if (carried.crowdControl)
            Add(Names::kStatDecoyKillsControlled);
        if (Kept(Names::kStatDecoyKillGoal))
            Add(Names::kStatDecoyKillsForGoal);
    }
}
} // namespace Game
