// The player's timed effects and run counters in the running arena:
// requests held by two reasons, speed modifiers timing out in turn, the
// last-chance countdown ticking down or ended by a heal, hits from an enemy
// with their sound and statistics, the counters carried through a run
// snapshot and the stored health, the countdown label, the revive, the
// deflector and the two damage multipliers.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Progression/ProgressArena.h"

#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/Upgrades/Kinds/HitShieldUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/HealthUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/LowHealthHealUpgrade.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/SecondChanceUpgrade.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/Room.h"
#include "Game/World/SpeedEffectOffset.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using Nuvra::Vorpex::NewString;

// The input object is made first, then the core, and the player is read from the registry instead
// of being built here, so nothing may ask for it before MakeCore has run. The one frame stepped at
// the end lets the new components start; it is also why the first traces of the scenarios carry
// the number 1. The callers here put their FakeServices in place before this call.
PlayerCharacter* MakePlayer(GameArena& arena)
{
    GameObject::New(NewString("Input"))->AddComponent<InputController>();
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    arena.StepFrames(1);
    return player;
}

// A live tracker keeping the player's statistics for the run.
void TrackStatistics(std::initializer_list<const char*> ids)
{
    // The definitions go in before the reset below, so a listed id reads 0 until something counts
    // towards it, as fullHealth still does after the first hit in HitsAndCounters.
    ProgressTracker* tracker = GameObject::New(S("Progress"))->AddComponent<ProgressTracker>();
    for (const char* id : ids)
        tracker->definitions->Add(Definition(id, kRun));
    // Category 1 must match the category RunStat reads, or the traces would show other counters
    // than the ones started here.
    tracker->ResetCategory(1);
}

// A live upgrade manager with an empty kind-3 collection.
Kind3UpgradeCollection* MakeKind3Upgrades()
{
    // The manager is a live component, so the player's code can find it without being handed it.
    // The collection is returned for the scenario to put its upgrades in, and the slots it leaves
    // alone stay unset.
    UpgradeManager* upgrades = GameObject::New(S("Upgrade Manager"))->AddComponent<UpgradeManager>();
    upgrades->kind3Upgrades = Nuvra::Vorpex::New<Kind3UpgradeCollection>();
    return upgrades->kind3Upgrades;
}

// Reads the run's value of one statistic, with -1 as the last argument, a value no expected trace
// shows for a statistic. Ask for ids that were given to TrackStatistics first.
int32_t RunStat(const char* id)
{
    return ProgressTracker::ReadStatValue(S(id), 1, -1);
}

// Joins with a comma and no space, so {"white", "text 2"} becomes "white,text 2", and an empty
// list gives an empty text. The comma depends on the text so far being non-empty, so empty items
// at the front leave no mark.
std::string Joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ",") + item;
    return text;
}

// Two independent parts share one player. The first pushes two reasons and takes them back one at
// a time, in the opposite order. The second starts two speed modifiers in the same moment and
// counts frames until each value gives way to the next.
void RequestsAndSpeed(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakePlayer(arena);
    player->PushActionRequest(0);
    player->PushActionRequest(1);
    player->RemoveRequest(1);
    // Reason 0 is still held here, so removing 1 must not end the invulnerability. A single on/off
    // flag in place of separate reasons would already read 0.
    Trace("0 and 1 pushed, 1 removed: invulnerable %d", player->get_IsInvulnerable());
    player->RemoveRequest(0);
    Trace("both removed: invulnerable %d", player->get_IsInvulnerable());

    // The speed effect sits on the body at the character's offset.
    GameObject* effectPrefab = GameObject::New(S("Speed Effect"));
    effectPrefab->AddComponent<SpeedEffectOffset>();
    // The prefab and its offset are set before the first modifier starts, because starting one is
    // what puts the effect on the body.
    player->speedEffectPrefab = effectPrefab;
    player->reversalEffectOffset = NuvraEngine::Vector3(0.0f, 1.5f, -0.25f);
    // Frame seconds: 0.5 for 12 frames, 0.8 for 30.
    player->AddTimedSpeedModifier(0.5f, 0.2f);
    player->AddTimedSpeedModifier(0.8f, 0.5f);
    // The local position is read, relative to the body, so it equals the offset of 0, 1.5, -0.25
    // wherever the player stands.
    const NuvraEngine::Vector3 at = player->speedEffect->get_transform()->get_localPosition();
    Trace("both: %.2f, one effect on the body %d at %.2f %.2f %.2f", player->GetSpeedModifier(),
          player->speedEffect->get_transform()->get_parent() == player->get_BodyTransform(), at.x, at.y, at.z);
    int32_t frames = 0;
    // The comparison is exact on purpose: the modifier is expected back as the very value handed
    // in. The limit of 120 frames turns a modifier that never ends into a wrong trace instead of a
    // test that hangs.
    while (player->GetSpeedModifier() == 0.5f && frames < 120)
    {
        arena.StepFrames(1);
        ++frames;
    }
    Trace("after %d frames: %.2f", frames, player->GetSpeedModifier());
    // The count goes on from the first loop and is not reset, so the second trace gives 31 frames
    // since both modifiers started, not 18 since the first one ended.
    while (player->GetSpeedModifier() == 0.8f && frames < 120)
    {
        arena.StepFrames(1);
        ++frames;
    }
    Trace("after %d frames: %.2f", frames, player->GetSpeedModifier());
    // The speed is back at 1.00 one frame before the effect object is gone, so this extra frame
    // has to pass before the check.
    arena.StepFrames(1);
    Trace("effect gone %d", !NuvraEngine::Object::op_Implicit(player->speedEffect));
}

TEST_F(CoreArenaTest, RequestsHoldWhileAnyReasonRemainsAndTheSmallestSpeedModifierWinsUntilItTimesOut)
{
    const ArenaRun run = Run(&RequestsAndSpeed);
    // A failed assertion leaves the test here and prints the arena's log. Comparing the traces of
    // a run that broke off would only hide the real cause.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Each line opens with the number of frames stepped so far. MakePlayer steps 1, so 13 more
    // give 14 and 31 more give 32. Adding a step anywhere in the scenario shifts the numbers after
    // it.
    const std::vector<std::string> expected = {
        "1 0 and 1 pushed, 1 removed: invulnerable 1",
        "1 both removed: invulnerable 0",
        "1 both: 0.50, one effect on the body 1 at 0.00 1.50 -0.25",
        // Started between frames: each wait counts from the next frame on.
        "14 after 13 frames: 0.80",
        "32 after 31 frames: 1.00",
        "33 effect gone 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The countdown is run twice from the same state, health 0 and 2.4 seconds: once to its end and
// once cut short by a heal. It is started directly, so no upgrade is needed to grant it.
void LastChance(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakePlayer(arena);
    TrackStatistics({"lastChanceSurvived", "currentHealth", "fullHealth", "healthHealed"});
    // Health at 0 with the countdown as the last chance leaves it.
    player->health = 0;
    player->StartLastChanceCountdown(2.4f);
    int32_t frames = 0;
    // The loop waits for the death itself, and 300 frames, or 5 seconds, is well past the 145
    // expected. If the player never died, the trace would show 300 and dead 0.
    while (!player->get_IsDead() && frames < 300)
    {
        arena.StepFrames(1);
        ++frames;
    }
    // The same text can be written many times while a second lasts, so repeats next to each other
    // are dropped. What remains is the order of the changes: 3, 2, 1 for a start at 2.4 seconds,
    // which means the seconds are rounded up.
    std::vector<std::string> shown;
    for (const std::string& text : fakes.m_Ui.m_CountdownTexts)
        if (shown.empty() || shown.back() != text)
            shown.push_back(text);
    Trace("ran out after %d frames: shown %s, %s; dead %d", frames, Joined(shown).c_str(),
          Joined(fakes.m_Presentation.m_Calls).c_str(), player->get_IsDead());

    // The recorded calls of the first countdown are dropped, so the second trace holds just the
    // sounds made after this point.
    fakes.m_Presentation.m_Calls.clear();
    // The player died above. The health is refilled and then set back to 0 by hand, which gives
    // the second countdown the same start as the first. The refill adds nothing to healthHealed,
    // which ends at 1 from the single point healed later.
    player->RestoreFullHealth();
    player->health = 0;
    player->StartLastChanceCountdown(2.4f);
    // 30 frames are 0.5 seconds, leaving about 1.9 of the 2.4. The display has then passed from 3
    // to 2 and sounded one tick.
    arena.StepFrames(30);
    player->ChangeHealth(1);
    // The countdown gets two frames to notice the heal and end. They also account for the trace
    // number: 146 + 30 + 2 = 178.
    arena.StepFrames(2);
    Trace("healed at 0.5 s: %s; dead %d, survived %d, healed %d, health statistic %d", 
          Joined(fakes.m_Presentation.m_Calls).c_str(), player->get_IsDead(), RunStat("lastChanceSurvived"),
          RunStat("healthHealed"), RunStat("currentHealth"));
}

TEST_F(CoreArenaTest, TheLastChanceCountsWholeSecondsDownAndAHealEndsItWithTheSurvivedSound)
{
    const ArenaRun run = Run(&LastChance);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // 2.4 s of 1/60 s frames, the first step taken as it starts.
        // The death starts the run-end sequence, which stops the music.
        "146 ran out after 145 frames: shown 3,2,1, sound lastChanceTick,sound lastChanceTick,stop music; dead 1",
        // Half a second in: one tick (3 to 2) before the heal.
        "178 healed at 0.5 s: sound lastChanceTick,sound lastChanceSurvived; dead 0, survived 1, healed 1, health "
        "statistic 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Hits come first, up to the death, and then the same player starts a new run whose values are
// snapshotted and restored. The later steps build on the earlier ones, so their order and the
// numbers in the traces belong together.
void HitsAndCounters(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakePlayer(arena);
    // The source's name is part of the id: hits from "Spitter" count in hitsBySpitter and its kill
    // in killedBySpitter. The level is part of tokensSpentLevel3 in the same way.
    TrackStatistics({"damageTaken", "hitsBySpitter", "killedBySpitter", "hitsByUntracked", "tokensSpent",
                     "tokensSpentLevel3", "fullHealth"});
    GameObject* enemyObject = GameObject::New(NewString("Spitter"));
    EnemyCharacter* enemy = enemyObject->AddComponent<EnemyCharacter>();
    // This note supplies the name under which the enemy's hits are counted. With another text the
    // hits would miss hitsBySpitter.
    enemy->settings->note = NewString("Spitter");
    // 0.05 seconds are 3 frames, so the 10 frames stepped between the hits outlast the protection
    // and each hit lands.
    player->hitInvulnerabilityTime = 0.05f;
    const bool taken = player->TakeHitFrom(1, enemy);
    Trace("hit by the spitter: %d, health %d, %s, damage %d, by source %d, full %d", taken, player->get_Health(),
          Joined(fakes.m_Presentation.m_Calls).c_str(), RunStat("damageTaken"), RunStat("hitsBySpitter"),
          RunStat("fullHealth"));
    arena.StepFrames(10);
    // This hit names its source by text and brings no enemy. It adds to damageTaken, but
    // hitsByUntracked stays at 0 although it has a definition, so the count by source comes from
    // TakeHitFrom.
    player->TakeHit(1, NewString("Untracked"), nullptr);
    arena.StepFrames(10);
    player->TakeHitFrom(1, enemy);
    Trace("killed: dead %d, damage %d, by source %d, untracked %d, killed by %d", player->get_IsDead(),
          RunStat("damageTaken"), RunStat("hitsBySpitter"), RunStat("hitsByUntracked"), RunStat("killedBySpitter"));

    // A run's start values, then what a snapshot and the stored health keep.
    player->startResource0 = 7;
    player->startResource2 = 4;
    player->startResource2Bonus = 1;
    player->startResource3 = 2;
    // The start values take effect at this reset, not when they are assigned. Resource 2 begins at
    // 4 + 1 = 5, its start value plus the bonus, and the dead player is alive again.
    player->ResetRunCounters();
    player->AddToken();
    player->AddToken();
    // The level is set before the token is spent, since the spending is also counted under the
    // current level. Two tokens added and one spent leave 1 carried and 1 used.
    GameFlowController::set_CurrentLevel(3);
    player->SpendToken();
    // Raises the maximum and the health together: 3 of 3 becomes 4 of 4.
    player->AddMaxHealthPoint();
    Trace("new run: health %d of %d, dead %d, resources %d %d %d, tokens %d used %d, spent %d level %d",
          player->get_Health(), player->get_MaxHealth(), player->get_IsDead(), player->resource0, player->resource2,
          player->resource3, player->carriedTokens, player->usedTokens, RunStat("tokensSpent"),
          RunStat("tokensSpentLevel3"));
    player->bonusDashCharges = 2;
    // One point is lost before the snapshot, so it holds 3 of 4. At full health the restore could
    // not be told from a plain refill.
    player->TakeHit(1, nullptr, nullptr);
    RunSnapshot* snapshot = Nuvra::Vorpex::New<RunSnapshot>();
    player->WriteSnapshot(snapshot);
    // The reset and the cleared dash charges wipe what the snapshot should bring back. Without
    // them the next trace would pass even if the restore did nothing.
    player->ResetRunCounters();
    player->dashCharges = 0;
    player->RestoreFromSnapshot(snapshot);
    Trace("restored: health %d of %d, resources %d %d %d, tokens %d, bonus dash %d, dash charges %d",
          player->get_Health(), player->get_MaxHealth(), player->resource0, player->resource2, player->resource3,
          player->carriedTokens, player->bonusDashCharges, player->dashCharges);
    // The health to store is 1 while the snapshot still says 3, so the last trace shows which of
    // the two the restore prefers.
    player->health = 1;
    // The health is stored only in a room where the player may act.
    Room* combat = GameObject::New(S("Combat Room"))->AddComponent<Room>();
    combat->data = Nuvra::Vorpex::New<RoomData>();
    combat->data->Category = 0;
    EntityRegistry::get_Instance()->set_CurrentRoom(combat);
    player->StoreHealth();
    // The room has served its purpose once the health is stored, and it is taken out so that the
    // reset and the restore run without one, as they did before.
    EntityRegistry::get_Instance()->set_CurrentRoom(nullptr);
    player->ResetRunCounters();
    player->RestoreFromSnapshot(snapshot);
    Trace("stored health 1 wins over the snapshot's: health %d", player->get_Health());
}

TEST_F(CoreArenaTest, HitsFromAnEnemyCountBySourceAndTheRunCountersSurviveASnapshotAndTheStoredHealth)
{
    const ArenaRun run = Run(&HitsAndCounters);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 hit by the spitter: 1, health 2, sound playerHurt, damage 1, by source 1, full 0",
        "21 killed: dead 1, damage 3, by source 2, untracked 0, killed by 1",
        "21 new run: health 4 of 4, dead 0, resources 7 5 2, tokens 1 used 1, spent 1 level 1",
        "21 restored: health 3 of 4, resources 7 5 2, tokens 1, bonus dash 2, dash charges 2",
        "21 stored health 1 wins over the snapshot's: health 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The remaining time is set by hand to reach the interesting moments, so 30 seconds of countdown
// take three frames instead of 1800.
void CountdownLabel(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakePlayer(arena);
    TrackStatistics({"markedCountdowns"});
    player->SetControlsLocked(false, true);
    player->StartCountdown(0, 30.0f);
    // The same id again is counted, which makes marked 2, but it neither opens a second panel nor
    // replaces the time: the label keeps 30, not 40.
    player->StartCountdown(0, 40.0f);
    Trace("id 0 twice: %s, %s, marked %d", Joined(fakes.m_Ui.m_Calls).c_str(), Joined(fakes.m_Ui.m_LabelWrites).c_str(),
          RunStat("markedCountdowns"));
    // Sets the time left, forgets earlier writes and steps one frame, so the result is what that
    // single frame wrote to the label.
    const auto shownWith = [&](float left) {
        (*player->countdowns)[0].remaining = left;
        fakes.m_Ui.m_LabelWrites.clear();
        arena.StepFrames(1);
        return Joined(fakes.m_Ui.m_LabelWrites);
    };
    // A third of the 30 seconds is 10. With 11 left the countdown is in its second third and shows
    // 2 in white; with 9 left it is in the last, showing 1 in red.
    const std::string at11 = shownWith(11.0f);
    const std::string at9 = shownWith(9.0f);
    Trace("30 s total, 11 s left: %s; 9 s left: %s", at11.c_str(), at9.c_str());
    // Other code closes the panel: the run-out writes nothing and kills.
    NuvraEngine::Object::DestroyImmediate(fakes.m_Ui.m_Label->get_gameObject());
    // The writes are cleared after the label is destroyed. The 0.01 seconds set next are less than
    // one frame of 1/60, so a single step runs the countdown out.
    fakes.m_Ui.m_LabelWrites.clear();
    (*player->countdowns)[0].remaining = 0.01f;
    arena.StepFrames(1);
    Trace("ran out with the panel closed: writes %zu, health %d, dead %d, running %d",
          fakes.m_Ui.m_LabelWrites.size(), player->get_Health(), player->get_IsDead(), player->get_CountdownCount());
}

TEST_F(CoreArenaTest, TheCountdownLabelShowsThePhaseBlinksInTheLastThirdAndARunOutKillsWithThePanelClosed)
{
    const ArenaRun run = Run(&CountdownLabel);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 id 0 twice: open CountdownPanel, text 30, marked 2",
        "3 30 s total, 11 s left: white,text 2; 9 s left: red,text 1",
        "4 ran out with the panel closed: writes 0, health 0, dead 1, running 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The revive is tried three times: unused, used up, and renewed in a room that does not allow it.
// The hits land at known moments, so the traces show the state right after each one.
void Revive(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakePlayer(arena);
    Kind3UpgradeCollection* kind3 = MakeKind3Upgrades();
    SecondChanceUpgrade* revive = Nuvra::Vorpex::New<SecondChanceUpgrade>();
    // State 3 is what makes the upgrade count as owned; StartingHealth shows that a booster in
    // state 1 has no effect.
    revive->set_State(3);
    kind3->secondChanceUpgrade = revive;
    player->SetControlsLocked(false, true);
    player->hitInvulnerabilityTime = 0.05f;
    // With this set, a hit of 1 takes the full health of 3 straight to 0.
    player->oneHitDeath = true;

    // One-hit death at full health: the revive grants the last chance.
    player->TakeHit(1, nullptr, nullptr);
    // The second hit comes in the same frame, while the last chance runs, and must be refused. The
    // countdown started after it is refused too, hence countdowns 0.
    const bool hitDuringIt = player->TakeHit(1, nullptr, nullptr);
    player->StartCountdown(3, 5.0f);
    Trace("one-hit death: health %d, dead %d, last chance %d, invulnerable %d, hit taken %d, countdowns %d",
          player->get_Health(), player->get_IsDead(), player->lastChanceActive, player->get_IsInvulnerable(),
          hitDuringIt, player->get_CountdownCount());
    // Healing one point ends the last chance. The 20 frames then let it finish and outlast the 3
    // frames of protection after a hit, so the next hit can land.
    player->ChangeHealth(1);
    arena.StepFrames(20);
    Trace("healed: health %d, last chance %d, revive used %d", player->get_Health(), player->lastChanceActive,
          revive->get_Used());
    // Used for this run: the next death is final.
    player->TakeHit(1, nullptr, nullptr);
    Trace("second death: dead %d, last chance %d", player->get_IsDead(), player->lastChanceActive);

    // A new floor renews it, but not in a room whose record kind is not 0.
    revive->StartFloor();
    player->RestoreFullHealth();
    Room* room = GameObject::New(S("Room"))->AddComponent<Room>();
    room->data = Nuvra::Vorpex::New<RoomData>();
    room->data->Category = 2;
    // The room has to be current before the hit, because the revive is decided at the moment of
    // death. The final trace still reads used 0: a refused revive is not spent.
    EntityRegistry::get_Instance()->set_CurrentRoom(room);
    player->TakeHit(1, nullptr, nullptr);
    Trace("in a kind-2 room: dead %d, last chance %d, revive used %d", player->get_IsDead(), player->lastChanceActive,
          revive->get_Used());
}

TEST_F(CoreArenaTest, TheReviveGivesOneLastChanceARunAndNoneInASpecialRoom)
{
    const ArenaRun run = Run(&Revive);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 one-hit death: health 0, dead 0, last chance 1, invulnerable 1, hit taken 0, countdowns 0",
        "21 healed: health 1, last chance 0, revive used 1",
        "21 second death: dead 1, last chance 0",
        "21 in a kind-2 room: dead 1, last chance 0, revive used 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Shots and a spike differ in what comes with the hit: the shots bring the object that fired them,
// the spike brings none and gets through.
void Deflection(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakePlayer(arena);
    Kind3UpgradeCollection* kind3 = MakeKind3Upgrades();
    HitShieldUpgrade* deflector = Nuvra::Vorpex::New<HitShieldUpgrade>();
    deflector->set_State(3);
    // 0.5 seconds are 30 frames, so the 40 stepped between the second and third shot are past the
    // cooldown.
    deflector->cooldown = 0.5f;
    deflector->shieldEffect = GameObject::New(S("Spark"));
    kind3->upgrade11 = deflector;
    GameObject* shooter = GameObject::New(S("Shooter"));
    NuvraEngine::Transform* body = player->get_BodyTransform();
    // The body has children of its own, so they are counted before the first shot and the effects
    // are the difference.
    const int32_t children = body->get_childCount();
    const auto shot = [&] {
        const bool taken = player->TakeHit(1, NewString("EnemyShot"), shooter);
        return std::string(taken ? "taken" : "ignored") + ", effects " +
               std::to_string(body->get_childCount() - children) + ", health " + std::to_string(player->get_Health());
    };
    const std::string first = shot();
    // Fired in the same frame as the first. It is still turned away, but the effect count stays at
    // 1: the cooldown limits the showing and not the protection.
    const std::string inCooldown = shot();
    arena.StepFrames(40);
    const std::string after = shot();
    const bool spike = player->TakeHit(1, NewString("Spike"), nullptr);
    Trace("first shot: %s; in the cooldown: %s; after it: %s; a spike: %s", first.c_str(), inCooldown.c_str(),
          after.c_str(), spike ? "taken" : "ignored");
}

void Multipliers(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakePlayer(arena);
    player->upgradeSlots = Nuvra::Vorpex::New<UpgradeSlotTable>();
    player->upgradeSlots->levelScaling = Nuvra::Vorpex::New<System::Collections::Generic::List<float>>();
    // Six entries, one a level, each added to 1: level 1 gives 1 + 0.1 = 1.10 and level 6 gives 1
    // + 0.6 = 1.60. The levels 0 and 7 in the loop below probe both ends of the list.
    for (float scaling : {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f})
        player->upgradeSlots->levelScaling->Add(scaling);
    std::string byLevel;
    for (int32_t level : {0, 1, 6, 7})
    {
        GameFlowController::set_CurrentLevel(level);
        char entry[32];
        std::snprintf(entry, sizeof entry, "%s%d: %.2f", byLevel.empty() ? "" : ", ", level,
                      player->GetAttackMultiplier());
        byLevel += entry;
    }
    UpgradeManager* upgrades = GameObject::New(S("Upgrade Manager"))->AddComponent<UpgradeManager>();
    upgrades->kind2Upgrades = Nuvra::Vorpex::New<Kind2UpgradeCollection>();
    upgrades->kind2Upgrades->hardDamageFactor = 1.5f;
    GameFlowController* flow = GameFlowController::get_Instance();
    flow->set_Difficulty(1);
    // The level is still 7 from the loop, where the attack multiplier is 1.60. The result of 10.0
    // shows that this scaling leaves that multiplier out; on hard it is 10 * 1.5 = 15.
    const float normal = player->ScaleOutgoingDamage(10.0f);
    flow->set_Difficulty(2);
    const float hard = player->ScaleOutgoingDamage(10.0f);
    Trace("attack multiplier by level %s; dash damage 10: %.1f, on hard %.1f", byLevel.c_str(), normal, hard);
}

TEST_F(CoreArenaTest, TheAttackMultiplierScalesByTheLevelsEntryAndTheDashDamageByTheHardFactor)
{
    const ArenaRun run = Run(&Multipliers);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // Level 0 takes the first entry, levels past six the sixth.
        "1 attack multiplier by level 0: 1.10, 1: 1.10, 6: 1.60, 7: 1.60; dash damage 10: 10.0, on hard 15.0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST_F(CoreArenaTest, TheDeflectorTurnsShotsAwayShowingItsEffectOncePerCooldown)
{
    const ArenaRun run = Run(&Deflection);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "41 first shot: ignored, effects 1, health 3; in the cooldown: ignored, effects 1, health 3; after it: "
        "ignored, effects 2, health 3; a spike: taken",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
// Follows one player through gaining and losing boosters, all within one frame. The base maximum
// is 3, so the owned bonus of 2 gives 5, the second booster makes it 6, and losing the first
// leaves 4.
void StartingHealth(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakePlayer(arena);
    Kind3UpgradeCollection* kind3 = MakeKind3Upgrades();
    HealthUpgrade* owned = Nuvra::Vorpex::New<HealthUpgrade>();
    owned->maxHealthBonus = 2;
    owned->set_State(3);
    HealthUpgrade* offered = Nuvra::Vorpex::New<HealthUpgrade>();
    offered->maxHealthBonus = 1;
    // State 1 leaves this booster without effect for now: the starting maximum is 5 and not 6.
    offered->set_State(1);
    LowHealthHealUpgrade* guard = Nuvra::Vorpex::New<LowHealthHealUpgrade>();
    guard->threshold = 2;
    guard->set_State(3);
    kind3->upgrade04 = owned;
    kind3->upgrade05 = offered;
    kind3->upgrade24 = guard;
    // One point is taken first, so a health of 5 of 5 proves that the starting health fills up to
    // the new maximum.
    player->ChangeHealth(-1);
    player->ApplyStartingHealth();
    player->CheckLowHealthTrigger();
    Trace("starting health: %d of %d, guard armed %d", player->get_Health(), player->get_MaxHealth(), guard->armed);
    offered->set_State(3);
    // The return value is the signed change of the maximum, +1 here and -2 further down. The
    // health itself stays at 5.
    const int32_t change = player->RecomputeMaxHealth();
    Trace("second booster owned: max change %d, health %d of %d", change, player->get_Health(),
          player->get_MaxHealth());
    player->hitInvulnerabilityTime = 0.0f;
    // 5 - 3 = 2 lands exactly on the guard's threshold, which shows that the threshold itself
    // counts as low.
    player->TakeHit(3, S("Spike"), nullptr);
    player->CheckLowHealthTrigger();
    Trace("down to %d: guard armed %d", player->get_Health(), guard->armed);
    owned->set_State(1);
    // The health of 2 is below the new maximum of 4, so it stays as it is.
    const int32_t loss = player->RecomputeMaxHealth();
    Trace("first booster gone: max change %d, health %d of %d", loss, player->get_Health(), player->get_MaxHealth());
}

TEST_F(CoreArenaTest, OwnedHealthBoostersRaiseTheStartingMaximumAndTheGuardArmsAtItsThreshold)
{
    const ArenaRun run = Run(&StartingHealth);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 starting health: 5 of 5, guard armed 0",
        // Raising the maximum heals nothing.
        "1 second booster owned: max change 1, health 5 of 6",
        "1 down to 2: guard armed 1",
        "1 first booster gone: max change -2, health 2 of 4",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
