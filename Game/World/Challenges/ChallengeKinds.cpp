/*
 * Supplies the five challenge rules on top of the base class, which owns the start, tick and
 * conclude flow and asks each rule through CheckSuccess and CheckFailure. Three rules compare a
 * floor statistic with the value noted in OnBegin, and three follow events of spawn groups,
 * enemies or the pickup spawner, through delegates that Handler builds by method name. The OnBegin
 * overrides call the base first, since it finds the panel that some of them then write to. Only
 * the currency goal decides success itself; the rest win by lasting until the room concludes.
 */
#include "Game/World/Challenges/RoomChallenge.h"

#include "Game/Combat/Effects/VisualEffects.h"
#include "Game/Core/GameNames.h"
#include "Game/Enemies/Character/EnemyEvents.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/Character/PlayerStatistics.h"
#include "Game/Progression/PickupSpawner.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Run/Room.h"
#include "Game/UI/Panels/Guidance/ChallengePanel.h"
#include "Game/World/Rooms/SpawnGroup.h"
#include "Game/World/Tuning/RunTuning.h"

#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/EventHandlers.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>
#include <cstdio>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

// Reads the statistic afresh on each call under the same category and character, so a baseline and
// a later check look at the same counter and can be compared.
int32_t FloorStat(const char* statistic)
{
    return ProgressTracker::GetStatValue(NewString(statistic), Names::kChallengeStatCategory,
                                         Names::kChallengeStatCharacter);
}

System::String* Key(int32_t kind) { return NewString(Names::kChallengeKeys[kind]); }

// The room's live spawn groups, in list order.
template <class Each> void ForEachGroup(Room* room, Each each)
{
    // A room that is gone or has no group list leads to no calls, and dead groups are skipped.
    Room::SpawnGroupList* groups = Obj<Room>(room) ? room->GetSpawnGroups() : nullptr;
    for (int32_t at = 0; groups != nullptr && at < groups->GetCount(); ++at)
        if (SpawnGroup* group = (*groups)[at]; Obj<SpawnGroup>(group))
            each(group);
}

template <class Event> Event* Handler(System::Object* target, const char* method, int32_t arguments)
{
    // The lookup goes by name and argument count, so both have to match the handler's registration
    // below; a mismatch shows only at run time.
    return static_cast<Event*>(Nuvra::Vorpex::NewDelegate(
        Event::VorpexClass(), target,
        target->GetScriptingClass()->FindMethod(method, arguments, Nuvra::Vorpex::kFindMethodInstanceOnly)));
}

// The run tuning's challenge values; a scene without the tuning object
// gets the values a new one holds.
struct Timings
{
    float timedBaseSeconds = 20.0f;
    float waveTimeBonus = 15.0f;
    float killTimeBonus[3] = {0.5f, 1.0f, 2.0f};
    float timedSpreadSeconds = 10.0f;
    float currencyGoalFactor = 0.5f;
    float currencyGoalSpread = 0.1f;
};

Timings Tuning()
{
    Timings timings;
    RunTuning* tuning = RunTuning::get_Instance();
    if (!Obj<RunTuning>(tuning))
        return timings;
    timings.timedBaseSeconds = tuning->timedBaseSeconds;
    timings.waveTimeBonus = tuning->waveTimeBonus;
    timings.killTimeBonus[0] = tuning->killTimeBonusKind0;
    timings.killTimeBonus[1] = tuning->killTimeBonusKind1;
    timings.killTimeBonus[2] = tuning->killTimeBonusKind2;
    timings.timedSpreadSeconds = tuning->timedSpreadSeconds;
    timings.currencyGoalFactor = tuning->currencyGoalFactor;
    timings.currencyGoalSpread = tuning->currencyGoalSpread;
    return timings;
}
} // namespace

// --- No damage, no charge use ---------------------------------------------------------------

System::String* NoDamageChallenge::GetStatKey() { return Key(0); }

void NoDamageChallenge::OnBegin()
{
    RoomChallenge::OnBegin();
    // Damage taken earlier on the floor is left out: with 3 noted here, a statistic of 3 passes
    // and 4 fails.
    baseline = FloorStat(PlayerStatistics::kDamageTaken);
}

bool NoDamageChallenge::CheckFailure() { return FloorStat(PlayerStatistics::kDamageTaken) > baseline; }

System::String* NoChargeUseChallenge::GetStatKey() { return Key(1); }

void NoChargeUseChallenge::OnBegin()
{
    RoomChallenge::OnBegin();
    baseline = FloorStat(PlayerStatistics::kTokensSpent);
}

bool NoChargeUseChallenge::CheckFailure() { return FloorStat(PlayerStatistics::kTokensSpent) > baseline; }

// --- Last marked ----------------------------------------------------------------------------

System::String* LastMarkedChallenge::GetStatKey() { return Key(2); }

void LastMarkedChallenge::OnBegin()
{
    RoomChallenge::OnBegin();
    baselineKills = FloorStat(Names::kStatKills);
    Room::SpawnGroupList* groups = Obj<Room>(room) ? room->GetSpawnGroups() : nullptr;
    SpawnGroup* first = groups != nullptr && groups->GetCount() > 0 ? (*groups)[0] : nullptr;
    if (!Obj<SpawnGroup>(first))
    {
        // Nothing to mark: the first kill with nobody marked fails the challenge.
        NuvraEngine::Debug::LogError(NewString(Names::kChallengeNoGroupError));
        enemyCount = 0;
        return;
    }
    if (groups->GetCount() > 1)
        NuvraEngine::Debug::LogError(NewString(Names::kChallengeGroupsError));
    // The size is taken once, so CheckFailure measures against the group as it stood at the start.
    enemyCount = first->pendingEntries != nullptr ? first->pendingEntries->GetCount() : 0;
    // Only the first group is listened to, even when the error above reported more.
    first->add_ChosenSpawned(Handler<EnemySpawnedEvent>(this, "OnEnemySpawned", 1));
}

void LastMarkedChallenge::OnEnemySpawned(EnemyCharacter* enemy)
{
    // The first live enemy reported gets the mark. While its object exists later reports are
    // ignored, and a finished challenge marks nobody.
    if (finished || Obj<EnemyCharacter>(marked) || !Obj<EnemyCharacter>(enemy))
        return;
    marked = enemy;
    RunTuning* tuning = RunTuning::get_Instance();
    NuvraEngine::GameObject* visual = Obj<RunTuning>(tuning) ? tuning->markVisual : nullptr;
    enemy->RegisterHitEffect(AttachedPrefabEffect::New(NewString(Names::kChallengeMarkEffect), visual, false, false, 0.0f),
                             false, false);
    enemy->challengeMarked = true;
    StopWatchingGroups();
}

void LastMarkedChallenge::StopWatchingGroups()
{
    ForEachGroup(room, [this](SpawnGroup* group) {
        // This is a new delegate and not the one that was added, so the removal depends on
        // matching by target and method.
        group->remove_ChosenSpawned(Handler<EnemySpawnedEvent>(this, "OnEnemySpawned", 1));
    });
}

bool LastMarkedChallenge::CheckFailure()
{
    const int32_t kills = FloorStat(Names::kStatKills);
    if (kills <= baselineKills)
        return false;
    // An enemy whose object no longer exists counts as dead here.
    if (Obj<EnemyCharacter>(marked) && !marked->get_IsDead())
        return false;
    // With 4 kills noted and 5 enemies in the group, the marked one has to fall by the kill that
    // brings the statistic to 9; if it is dead at 7, then 7 < 9 means others remain and the
    // challenge fails.
    return kills < baselineKills + enemyCount;
}

// --- Timed clear ----------------------------------------------------------------------------

System::String* TimedClearChallenge::GetStatKey() { return Key(3); }

void TimedClearChallenge::OnBegin()
{
    RoomChallenge::OnBegin();
    const Timings timings = Tuning();
    // With the default values this lands between 20 - 10 = 10 and 20 + 10 = 30 seconds.
    timeLeft = timings.timedBaseSeconds + NuvraEngine::Random::Range(-timings.timedSpreadSeconds, timings.timedSpreadSeconds);
    ForEachGroup(room, [this](SpawnGroup* group) {
        // Kills are reached through spawns: the groups report only spawns and waves here, and
        // OnEnemySpawned then hooks the death of the enemy it is given.
        group->add_Spawned(Handler<EnemySpawnedEvent>(this, "OnEnemySpawned", 1));
        group->add_WaveStarted(Handler<WaveStartedEvent>(this, "OnWaveStarted", 0));
    });
    if (panel != nullptr)
        panel->SetTimer(timeLeft);
}

void TimedClearChallenge::OnTick()
{
    if (finished)
        return;
    // The check sees the time before this frame's step.
    RoomChallenge::OnTick();
    if (panel != nullptr)
        panel->UpdateTimer(timeLeft);
    // With 0.01 left, a frame of 0.02 passes the check and leaves -0.01; the next tick fails
    // unless a wave or a kill has added time before it.
    timeLeft -= NuvraEngine::Time::get_deltaTime();
    if (panel != nullptr)
        panel->UpdateTimer(timeLeft);
}

bool TimedClearChallenge::CheckFailure() { return timeLeft <= 0.0f; }

void TimedClearChallenge::OnWaveStarted()
{
    timeLeft += Tuning().waveTimeBonus;
    if (panel != nullptr)
        panel->UpdateTimer(timeLeft);
}

void TimedClearChallenge::OnEnemySpawned(EnemyCharacter* enemy)
{
    // Combining adds to the handlers already on onDeath; a plain assignment would drop them.
    if (Obj<EnemyCharacter>(enemy))
        Nuvra::Vorpex::CombineHandler(enemy->onDeath, Handler<EnemyDeathEvent>(this, "OnEnemyKilled", 2));
}

void TimedClearChallenge::OnEnemyKilled(EnemyCharacter* enemy, bool /*heavy*/)
{
    // A missing enemy or missing settings becomes -1, which ends in the error branch together with
    // kinds beyond the three entries of the bonus table.
    const int32_t kind = enemy != nullptr && enemy->settings != nullptr ? enemy->settings->kind : -1;
    if (kind < 0 || kind > 2)
    {
        char message[160];
        std::snprintf(message, sizeof message, Names::kChallengeKillKindError, kind);
        NuvraEngine::Debug::LogError(NewString(message));
        return;
    }
    timeLeft += Tuning().killTimeBonus[kind];
}

void TimedClearChallenge::OnConcluded()
{
    // Seconds are rounded down, so 7.9 left is stored as 7; a failed challenge leaves the
    // statistic untouched.
    if (succeeded)
        ProgressTracker::SetStat(NewString(Names::kChallengeTimeLeft), static_cast<int32_t>(std::floor(timeLeft)), 0);
    RoomChallenge::OnConcluded();
}

// --- Currency goal --------------------------------------------------------------------------

System::String* CurrencyGoalChallenge::GetStatKey() { return Key(4); }

void CurrencyGoalChallenge::OnBegin()
{
    RoomChallenge::OnBegin();
    // Sums one average money roll per live entry, so the goal grows with the number and kinds of
    // enemies; entries without settings add nothing.
    float expected = 0.0f;
    ForEachGroup(room, [&expected](SpawnGroup* group) {
        SpawnGroup::EnemyList* enemies = group->get_SpawnEntries();
        for (int32_t at = 0; enemies != nullptr && at < enemies->GetCount(); ++at)
            if (EnemyCharacter* enemy = (*enemies)[at]; Obj<EnemyCharacter>(enemy) && enemy->settings != nullptr)
                expected += PickupSpawner::AverageMoneyRoll(enemy->settings->kind);
    });
    const Timings timings = Tuning();
    const float spread = timings.currencyGoalSpread;
    // The default values give 0.4 plus 0 to 0.2, so with 100 expected the goal lies between 40 and
    // 60.
    const float factor = timings.currencyGoalFactor - spread + NuvraEngine::Random::Range(0.0f, 2.0f * spread);
    goal = static_cast<int32_t>(std::floor(expected * factor));
    if (panel != nullptr)
        panel->SetProgress(collected, goal);
    if (PickupSpawner* spawner = PickupSpawner::get_Instance(); Obj<PickupSpawner>(spawner))
        spawner->add_CurrencyCollected(Handler<CurrencyCollectedEvent>(this, "OnCurrencyCollected", 1));
}

void CurrencyGoalChallenge::OnCurrencyCollected(int32_t amount)
{
    collected += amount;
    if (panel != nullptr)
        panel->SetProgress(collected, goal);
}

// Conclude asks this too, so a room completed below the goal ends as a failure, unlike the rules
// that keep the base answer.
bool CurrencyGoalChallenge::CheckSuccess() { return collected >= goal; }
} // namespace Game

// Handler finds its targets among the methods listed in these tables, so renaming one means
// changing both its entry and the string in the code above.
VORPEX_BEGIN_CLASS(Game::NoDamageChallenge, "Game", "NoDamageChallenge", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(baseline, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::NoChargeUseChallenge, "Game", "NoChargeUseChallenge", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(baseline, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::LastMarkedChallenge, "Game", "LastMarkedChallenge", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(baselineKills, kFieldPrivate)
    VORPEX_FIELD(enemyCount, kFieldPrivate)
    VORPEX_FIELD(marked, kFieldPrivate)
    VORPEX_METHOD(OnEnemySpawned)
    VORPEX_METHOD(StopWatchingGroups)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TimedClearChallenge, "Game", "TimedClearChallenge", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(timeLeft, kFieldPrivate)
    VORPEX_METHOD(OnWaveStarted)
    VORPEX_METHOD(OnEnemySpawned)
    VORPEX_METHOD(OnEnemyKilled)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::CurrencyGoalChallenge, "Game", "CurrencyGoalChallenge", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(collected, kFieldPrivate)
    VORPEX_FIELD(goal, kFieldPrivate)
    VORPEX_METHOD(OnCurrencyCollected)
VORPEX_END_CLASS()
