// What a kill counts beyond the totals (the player's attack sources, the
// streak, the groups, the boss and decoy-mode counters) and whom a death
// tells: the HUD and the game UI outside normal runs, the player (heavy
// kills, the mark's group), the on-kill upgrade, the score and the spawner;
// and the broken guard pieces the guided run tracks.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemySpawn.h"
#include "Tests/Game/Progression/ProgressArena.h"

#include "Game/Combat/Effects/ControlEffects.h"
#include "Game/Combat/Effects/MarkEffects.h"
#include "Game/Combat/HitData.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemyDeathSettings.h"
#include "Game/Enemies/Character/EnemyEvents.h"
#include "Game/Enemies/Character/EnemyGuard.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Score/ScoreKeeper.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/DeathBlastUpgrade.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/World/DeathBlastZone.h"
#include "Game/UI/GameUiController.h"
#include "Game/UI/Hud/HudPresenter.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/World/Spawning/EnemySpawner.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Game::Testing
{
// A player that counts its heavy-kill hook.
class HeavyKillPlayer : public PlayerCharacter
{
    VORPEX_CLASS(HeavyKillPlayer, PlayerCharacter)
public:
    // Replaces the base hook without calling it, so a heavy kill leaves no trace but the count. It
    // is reached only if this class is installed as the player component, which Hooks arranges
    // through the fake progression service.
    void OnHeavyKill() override { ++s_HeavyKills; }
    // Static, so a scenario can read it without casting the registry's player. It carries over
    // from one part of a scenario to the next and has to be set back to 0 by hand.
    static inline int s_HeavyKills = 0;
};

// A room that counts the cleared messages of the spawners below it.
class ClearedRoom : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ClearedRoom, NuvraEngine::ScriptBehaviour)
public:
    // The message finds its receiver by name, so the method has to be listed in the registration
    // block below. The spawner sits on a child of the room, which means the message must travel up
    // the hierarchy to arrive here.
    void OnSpawnGroupCleared() { ++s_Cleared; }
    static inline int s_Cleared = 0;
};

// A death handler that destroys the dying enemy's object on the spot.
class ObjectTaker : public System::Object
{
    VORPEX_CLASS(ObjectTaker, System::Object)
public:
    // DestroyImmediate removes the object before the handler returns, while the killing hit is
    // still being worked through. A deferred destroy would leave it valid until the end of the
    // frame and the case would not be tested. The bool goes unused, but the method is looked up by
    // two parameters.
    static void TakeOnDeath(EnemyCharacter* enemy, bool)
    {
        NuvraEngine::Object::DestroyImmediate(enemy->get_gameObject(), false);
    }
};
} // namespace Game::Testing

// The scripting runtime knows these classes by the quoted names. Methods that are found by name,
// TakeOnDeath through FindMethod and OnSpawnGroupCleared through a message, are listed in their
// blocks; the player's hook is a C++ virtual and needs no entry.
VORPEX_BEGIN_CLASS(Game::Testing::HeavyKillPlayer, "Game", "ArenaHeavyKillPlayer", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Testing::ObjectTaker, "Game", "ArenaObjectTaker", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD_EX("TakeOnDeath", &Self::TakeOnDeath, kMethodPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Testing::ClearedRoom, "Game", "ArenaClearedRoom", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(OnSpawnGroupCleared)
VORPEX_END_CLASS()

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

// Handed to the arena as its registration callback, so it has to bring in the shared arena scripts
// as well as the three classes above. Calling VorpexClass() on each makes it known before a
// scenario adds it as a component or looks up its methods.
void RegisterKillScripts()
{
    RegisterArenaScripts();
    HeavyKillPlayer::VorpexClass();
    ClearedRoom::VorpexClass();
    ObjectTaker::VorpexClass();
}

class EnemyKillStatisticsTest : public CoreArenaTest
{
protected:
    // Each test runs one scenario here, then checks its exit code and compares its trace lines.
    // The scenario itself makes no assertions; what it observes comes back as text.
    static ArenaRun RunKills(GameArena::Scenario scenario)
    {
        return GameArena::Run(s_Bundle->GetPath(), scenario, &RegisterKillScripts);
    }
};

// Only the damage, the source and the heavy flag vary; the other flags stay false and there is no
// attacking object. A kill without a source passes an empty managed string, not null.
HitData Hit(float damage, const char* source, bool heavy = false)
{
    return HitData::Make(false, false, heavy, false, nullptr, NewString(source), false, damage, Vector3(0, 0, 0));
}

// Kind and position are set inside the Spawn callback, because the enemy reads its settings while
// it is being set up and enabled. The default kind 0 is an ordinary enemy; the tables also use 2
// for a mini-boss, 3 for a boss and 4 for an inert one.
EnemyCharacter* Target(const char* name, int32_t kind = 0, Vector3 at = Vector3(0, 0, 0))
{
    EnemyCharacter* enemy = Spawn(name, [&](EnemyCharacter* made) {
        made->get_transform()->set_position(at);
        made->settings->kind = kind;
    });
    // Health is written after Spawn returns, since enabling takes it from the difficulty list, and
    // an enemy with an empty list ends up with 0 of 0. With 100 health, the hits of 100 damage
    // used throughout kill in one blow.
    enemy->maxHealth = 100.0f;
    enemy->health->current = 100.0f;
    return enemy;
}

const char* YesNo(bool value) { return value ? "yes" : "no"; }

// The scenarios use state 3 for an upgrade that is on and state 1 for one that is off, and switch
// between them by writing the field directly.
UpgradeEffect* Upgrade(const char* id, int32_t state)
{
    UpgradeEffect* upgrade = New<PassiveUpgradeEffect>();
    upgrade->id = NewString(id);
    upgrade->state = state;
    return upgrade;
}

// Counters of the new kill statistics, each kept in the run category.
const char* const kWatched[] = {
    "contactKills",          "contactKillsOf_Captain",       "contactMiniBossKills",
    "miniBossKillsBy_PlayerContact", "enemyKillsBy_PlayerContact", "mode2KillsBy_PlayerAttack",
    "basicAttackKills",      "basicAttackBossKills",         "enemyKillsBy_PlayerAttack",
    "enemyKillsBy_PlayerLeap", "leapKills",                  "heavyKillsForGoal",
    "markingKills",          "markingKillsOf_Grunt",         "meleeChaserStreak",
    "meleeKills",            "rangedKills",                  "bossKillsWithUpgrade",
    "bossKillsBurning",      "bossKillsControlled",          "bossKillsInSlowMotion",
    "finalBossKillsBy_PlayerAttack", "finalBossFrozenKills", "finalBossKillsCarrying",
    "decoyKillsAiming",      "decoyKillsInSlowMotion",       "decoyKillsLastChance",
    "decoyKillsMarked",      "decoyMiniBossKillsMarked",     "decoyKillsControlled",
    "decoyKillsForGoal",
};

// Reads the same category 1 that the scenario resets. The map has an entry for every watched key,
// changed or not, so the lookups with at() in Changes cannot miss.
std::map<std::string, int32_t> ReadWatched()
{
    std::map<std::string, int32_t> values;
    for (const char* key : kWatched)
        values[key] = ProgressTracker::ReadStatValue(NewString(key), 1, -1);
    return values;
}

// The watched counters a kill changed, in list order: "key+1", or "key=N"
// for the streak, which is set as well as added to.
std::string Changes(const std::map<std::string, int32_t>& before)
{
    const std::map<std::string, int32_t> after = ReadWatched();
    std::string changes;
    for (const char* key : kWatched)
    {
        const int32_t was = before.at(key);
        const int32_t now = after.at(key);
        if (was == now)
            continue;
        // The streak is shown as its new value because a difference would hide what happened:
        // going from 2 to 0 reads "=0" here and would read "+-2" as a change. A streak that is set
        // to 0 while already 0 counts as unchanged and is left out.
        const std::string change = std::string(key) == "meleeChaserStreak" ? "=" + std::to_string(now)
                                                                             : "+" + std::to_string(now - was);
        changes += (changes.empty() ? "" : ", ") + std::string(key) + change;
    }
    // A kill that changes nothing gives "-", so a row with no effect still has a visible line to
    // compare.
    return changes.empty() ? "-" : changes;
}

// What the row callbacks reach from outside. It lives in a static variable, which lambdas can use
// without capturing it, so most rows need no capture list.
struct World
{
    PlayerCharacter* player = nullptr;
    UpgradeEffect* leap = nullptr;
    UpgradeEffect* bossHunter = nullptr;
};

// Builds the core, a tracker and two upgrades, then kills one fresh enemy per table row and traces
// which watched counters moved. The rows share the flow controller, the player and the tracker, so
// each one depends on the clean-up of those before it.
void Statistics(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    ProgressTracker* tracker = GameObject::New(NewString("Progress"))->AddComponent<ProgressTracker>();
    for (const char* key : kWatched)
        tracker->definitions->Add(Definition(key, kRun));
    // The heavy goal is kept, the decoy goal is not.
    tracker->definitions->Add(Definition("heavyKillGoal", kRun));
    // Comes after the definitions are added, so that the reset covers all of them and the first
    // row starts from known values.
    tracker->ResetCategory(1);

    static World world;
    // Assigned afresh because a static initialiser runs once per process and would keep the
    // pointers of an earlier run.
    world = World();
    EntityRegistry* registry = EntityRegistry::get_Instance();
    world.player = registry->GetPlayer();
    world.leap = Upgrade("LeapImpact", 1);
    world.bossHunter = Upgrade("BossHunter", 1);
    auto* kind3 = New<Kind3UpgradeCollection>();
    kind3->upgrade01 = world.leap;
    kind3->upgrade02 = world.bossHunter;
    GameObject::New(NewString("Upgrade Manager"))->AddComponent<UpgradeManager>()->kind3Upgrades = kind3;

    // One kill. The before callback prepares the living enemy and the surroundings, the after
    // callback puts shared state back; an empty one is skipped. The story is the text that the
    // expected trace repeats, so both have to be changed together.
    struct Row
    {
        const char* story;
        const char* name;
        int32_t kind;
        const char* source;
        bool heavy;
        std::function<void(EnemyCharacter*)> before;
        std::function<void()> after;
    };
    // The order matters for the chaser rows: two melee chasers raise the streak to 1 and then 2,
    // and the dash chaser sets it to 0. Moving another melee or dash chaser between them would
    // change the expected values.
    const Row rows[] = {
        {"contact kill of a mini-boss", "EN_Captain(Clone)", 2, "PlayerContact", false, {}, {}},
        {"basic attack kill of a grunt", "EN_Grunt(Clone)", 0, "PlayerAttack", false, {}, {}},
        {"basic attack kill of the frozen level-6 boss in game mode 2", "EN_Warden(Clone)", 3, "PlayerAttack", false,
         [](EnemyCharacter* enemy) {
             // Level 6 moves a boss kill from the bossKills counters to the finalBoss ones.
             // Together with game mode 2 and the frozen state this gives four counters, while
             // enemyKillsBy_PlayerAttack and basicAttackKills are expected to stay as they are.
             GameFlowController::set_CurrentLevel(6);
             GameFlowController::get_Instance()->set_GameMode(2);
             enemy->set_Frozen(true);
         },
         [] {
             // Level 4 is also what the next row relies on: its boss is a level-4 boss only
             // because this callback leaves the level there.
             GameFlowController::set_CurrentLevel(4);
             GameFlowController::get_Instance()->set_GameMode(0);
         }},
        {"level-4 boss burning and stunned, boss upgrade on, slow motion", "EN_Warden(Clone)", 3, "", false,
         [](EnemyCharacter* enemy) {
             // Four conditions for four counters: the burn marker for bossKillsBurning, the
             // incapacitating effect for bossKillsControlled, the upgrade state for
             // bossKillsWithUpgrade and slow motion for bossKillsInSlowMotion. The empty source
             // keeps the attack counters out of the result.
             enemy->RegisterHitEffect(MarkerEffect::New(NewString("DetonationBurn"), 5.0f), false, false);
             enemy->RegisterHitEffect(IncapacitateEffect::New(NewString("Held"), 5.0f), false, false);
             world.bossHunter->state = 3;
             world.player->slowMotionOn = true;
         },
         [] {
             world.bossHunter->state = 1;
             world.player->slowMotionOn = false;
         }},
        {"level-6 boss carrying an effect, no source", "EN_Warden(Clone)", 3, "", false,
         [](EnemyCharacter* enemy) {
             GameFlowController::set_CurrentLevel(6);
             // A marker with an unrelated name is enough for finalBossKillsCarrying. The frozen
             // boss two rows earlier had no effect registered, and that counter stayed put.
             enemy->RegisterHitEffect(MarkerEffect::New(NewString("Other"), 5.0f), false, false);
         },
         [] { GameFlowController::set_CurrentLevel(4); }},
        {"leap kill, leap upgrade off", "EN_Grunt(Clone)", 0, "PlayerLeap", false, {}, {}},
        {"leap kill, leap upgrade on", "EN_Grunt(Clone)", 0, "PlayerLeap", false,
         [](EnemyCharacter*) { world.leap->state = 3; }, [] { world.leap->state = 1; }},
        {"heavy kill while the heavy goal is kept", "EN_Grunt(Clone)", 0, "", true, {}, {}},
        {"melee chaser", "EN_MeleeChaser(Clone)", 0, "", false, {}, {}},
        {"melee chaser again", "EN_MeleeChaser(Clone)", 0, "", false, {}, {}},
        {"dash chaser ends the streak", "EN_DashChaser(Clone)", 0, "", false, {}, {}},
        {"hook thrower", "EN_HookThrower(Clone)", 0, "", false, {}, {}},
        {"grunt while a target is marked", "EN_Grunt(Clone)", 0, "", false,
         [](EnemyCharacter*) { world.player->get_UpgradeSlots()->markedTarget = true; },
         [] { world.player->get_UpgradeSlots()->markedTarget = false; }},
        {"decoy mode: mini-boss stunned by the detonation while the player aims in slow motion on its last chance",
         "EN_Captain(Clone)", 2, "", false,
         [registry](EnemyCharacter* enemy) {
             // Choosing character 1 turns on decoy mode. The player has to be fetched again after
             // the switch, or the flags below could land on a player that the kill does not look
             // at.
             registry->set_SelectedCharacter(1);
             world.player = registry->GetPlayer();
             world.player->isAiming = true;
             world.player->slowMotionOn = true;
             world.player->lastChanceActive = true;
             enemy->RegisterHitEffect(MarkerEffect::New(NewString("DetonationStun"), 5.0f), false, false);
             enemy->RegisterHitEffect(IncapacitateEffect::New(NewString("Held"), 5.0f), false, false);
         },
         [registry] {
             // The flags are cleared while world.player still points at the decoy-mode player;
             // after the switch back the pointer is renewed for the rows that follow. The kill
             // itself raises no decoyKillsForGoal, because no decoy goal was defined.
             world.player->isAiming = false;
             world.player->slowMotionOn = false;
             world.player->lastChanceActive = false;
             registry->set_SelectedCharacter(0);
             world.player = registry->GetPlayer();
         }},
        {"contact kill of a mini-boss without statistics", "EN_Captain(Clone)", 2, "PlayerContact", false,
         [](EnemyCharacter* enemy) { enemy->death->noStatistics = true; }, {}},
        {"contact kill of an inert enemy", "EN_Captain(Clone)", 4, "PlayerContact", false, {}, {}},
    };
    for (const Row& row : rows)
    {
        // Every row gets a new enemy, so effects, frozen state and death settings cannot leak from
        // one row to the next. Only shared state needs an after callback.
        EnemyCharacter* enemy = Target(row.name, row.kind);
        if (row.before)
            row.before(enemy);
        // The snapshot is taken after the before callback, so a counter moved by the preparation
        // would not be credited to the kill.
        const std::map<std::string, int32_t> before = ReadWatched();
        enemy->TakeHit(Hit(100.0f, row.source, row.heavy));
        Trace("%s: %s", row.story, Changes(before).c_str());
        if (row.after)
            row.after();
    }
}

TEST_F(EnemyKillStatisticsTest, KillsCountBySourceStreakGroupBossStateAndDecoyMode)
{
    // The exit code is asserted first because a scenario that broke off leaves a partial trace;
    // the log then says more than a list of missing lines.
    const ArenaRun run = RunKills(&Statistics);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The leading number is the arena's frame count. The scenario steps one frame before its first
    // kill and none between kills, so every line starts with 1.
    const std::vector<std::string> expected = {
        "1 contact kill of a mini-boss: contactKills+1, contactKillsOf_Captain+1, contactMiniBossKills+1, "
        "miniBossKillsBy_PlayerContact+1, enemyKillsBy_PlayerContact+1",
        "1 basic attack kill of a grunt: basicAttackKills+1, enemyKillsBy_PlayerAttack+1",
        "1 basic attack kill of the frozen level-6 boss in game mode 2: mode2KillsBy_PlayerAttack+1, "
        "basicAttackBossKills+1, finalBossKillsBy_PlayerAttack+1, finalBossFrozenKills+1",
        "1 level-4 boss burning and stunned, boss upgrade on, slow motion: bossKillsWithUpgrade+1, "
        "bossKillsBurning+1, bossKillsControlled+1, bossKillsInSlowMotion+1",
        "1 level-6 boss carrying an effect, no source: finalBossKillsCarrying+1",
        "1 leap kill, leap upgrade off: enemyKillsBy_PlayerLeap+1",
        "1 leap kill, leap upgrade on: enemyKillsBy_PlayerLeap+1, leapKills+1",
        "1 heavy kill while the heavy goal is kept: heavyKillsForGoal+1",
        "1 melee chaser: meleeChaserStreak=1, meleeKills+1",
        "1 melee chaser again: meleeChaserStreak=2, meleeKills+1",
        "1 dash chaser ends the streak: meleeChaserStreak=0, meleeKills+1",
        "1 hook thrower: rangedKills+1",
        "1 grunt while a target is marked: markingKills+1, markingKillsOf_Grunt+1",
        "1 decoy mode: mini-boss stunned by the detonation while the player aims in slow motion on its last "
        "chance: decoyKillsAiming+1, decoyKillsInSlowMotion+1, decoyKillsLastChance+1, decoyKillsMarked+1, "
        "decoyMiniBossKillsMarked+1, decoyKillsControlled+1",
        "1 contact kill of a mini-boss without statistics: -",
        "1 contact kill of an inert enemy: -",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

PlayerCharacter* AddHeavyKillPlayer(GameObject* body, int32_t) { return body->AddComponent<HeavyKillPlayer>(); }

void Hooks(GameArena& arena)
{
    FakeServices fakes;
    // Has to be set before the core is built, so that the fake already hands out the counting
    // class when a player is asked for.
    fakes.m_Progression.m_AddCharacter = &AddHeavyKillPlayer;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EnemyClassState::ResetForTests();
    // Cleared before any kill; the count is cleared once more below, after the mode table has made
    // a heavy kill of its own.
    HeavyKillPlayer::s_HeavyKills = 0;
    arena.StepFrames(1);
    GameFlowController* flow = GameFlowController::get_Instance();
    GameFlowController::set_CurrentLevel(0);
    ProgressTracker* tracker = GameObject::New(NewString("Progress"))->AddComponent<ProgressTracker>();
    tracker->definitions->Add(Definition("killsInRun", kRun));
    tracker->ResetCategory(1);

    // The HUD and the game UI outside normal runs.
    // The scene's controller when it has one (a second one leaves at once).
    GameUiController* ui = GameUiController::get_Instance();
    if (ui == nullptr)
        ui = GameObject::New(NewString("Game UI"))->AddComponent<GameUiController>();
    HudPresenter* hud = GameObject::New(NewString("HUD"))->AddComponent<HudPresenter>();
    hud->killLabel = GameObject::New(NewString("Kills"))->AddComponent<UILabel>();
    hud->killLabel->set_text(NewString("none"));
    hud->hudShown = true;
    struct ModeRow
    {
        int32_t mode;
        bool heavy;
        bool suppressed;
        int32_t shownCount;
    };
    // Each row has its own shownCount, so a number on the label can be traced to the row that
    // wrote it. The expected game UI count goes 0, 1, 2, 2, 2: it rises for both kills in mode 1
    // and for none in modes 0 and 2.
    const ModeRow modes[] = {{0, false, false, 1}, {1, false, false, 2}, {1, true, false, 3},
                             {2, false, true, 4},  {2, false, false, 5}};
    for (const ModeRow& row : modes)
    {
        flow->set_GameMode(row.mode);
        hud->suppressed = row.suppressed;
        // The label is put back to "none" before each kill, otherwise a kill that leaves it alone
        // would still show the previous row's number. In mode 1 the plain kill writes 2, while the
        // heavy one is expected to leave "none".
        hud->killLabel->set_text(NewString("none"));
        fakes.m_Progression.m_StatValue = row.shownCount;
        Target("EN_Grunt(Clone)")->TakeHit(Hit(100.0f, "", row.heavy));
        Trace("mode %d%s%s: kill display %s, game UI kills %d", row.mode, row.heavy ? " heavy" : "",
              row.suppressed ? " suppressed" : "", Utf8(hud->killLabel->get_text()).c_str(), ui->killCounter);
    }
    flow->set_GameMode(0);

    // Heavy kills reach the player: a heavy hit, and a kill mark.
    HeavyKillPlayer::s_HeavyKills = 0;
    Target("EN_Grunt(Clone)")->TakeHit(Hit(100.0f, "", true));
    EnemyCharacter* marked = Target("EN_Grunt(Clone)");
    // The mark makes the following plain hit count as a heavy kill. With the heavy hit before it
    // and the unmarked plain kill after it, the hook is expected to run twice.
    marked->RegisterHitEffect(KillMarkEffect::New(NewString("Kill Mark"), 5.0f), false, false);
    marked->TakeHit(Hit(100.0f, ""));
    Target("EN_Grunt(Clone)")->TakeHit(Hit(100.0f, ""));
    Trace("heavy-kill hooks after two heavy kills and a plain one: %d", HeavyKillPlayer::s_HeavyKills);

    // The mark goes with the last enemy of its group.
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    player->get_UpgradeSlots()->markedTarget = true;
    // Both bearers carry the same name and are put into the registry before either is hit. The
    // first death therefore still finds a living member of the group, and the mark stays until the
    // second.
    EnemyCharacter* first = Target("EN_MarkBearer");
    EnemyCharacter* second = Target("EN_MarkBearer");
    EntityRegistry::get_Instance()->AddEnemy(first);
    EntityRegistry::get_Instance()->AddEnemy(second);
    Target("EN_Grunt(Clone)")->TakeHit(Hit(100.0f, ""));
    Trace("mark after another enemy's kill: %s", YesNo(player->get_UpgradeSlots()->markedTarget));
    first->TakeHit(Hit(100.0f, ""));
    Trace("mark after the first bearer: %s", YesNo(player->get_UpgradeSlots()->markedTarget));
    second->TakeHit(Hit(100.0f, ""));
    Trace("mark after the last bearer: %s", YesNo(player->get_UpgradeSlots()->markedTarget));

    // The score: kind points, the kill factor for heavy kills.
    ScoreKeeper* score = GameObject::New(NewString("Score"))->AddComponent<ScoreKeeper>();
    score->kindPoints0 = 10;
    score->kindPoints2 = 30;
    score->killFactor = 2.0f;
    Target("EN_Grunt(Clone)")->TakeHit(Hit(100.0f, ""));
    Target("EN_Captain(Clone)", 2)->TakeHit(Hit(100.0f, "", true));
    Target("EN_Idle(Clone)", 4)->TakeHit(Hit(100.0f, "", true));
    Trace("score after a grunt, a heavy mini-boss and an inert enemy: %d", score->GetScore());
}

TEST_F(EnemyKillStatisticsTest, ADeathTellsTheHudTheGameUiThePlayerAndTheScore)
{
    const ArenaRun run = RunKills(&Hooks);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 mode 0: kill display none, game UI kills 0",
        "1 mode 1: kill display 2, game UI kills 1",
        "1 mode 1 heavy: kill display none, game UI kills 2",
        "1 mode 2 suppressed: kill display none, game UI kills 2",
        "1 mode 2: kill display 5, game UI kills 2",
        "1 heavy-kill hooks after two heavy kills and a plain one: 2",
        "1 mark after another enemy's kill: yes",
        "1 mark after the first bearer: yes",
        "1 mark after the last bearer: no",
        "1 score after a grunt, a heavy mini-boss and an inert enemy: 70",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Three independent parts in one arena: the on-kill upgrade, a spawner that loses its enemies one
// by one, and guards broken in the guided run. Only the spawner part steps further frames.
void Neighbours(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EnemyClassState::ResetForTests();
    ClearedRoom::s_Cleared = 0;
    arena.StepFrames(1);

    // The on-kill upgrade leaves its zone at the bodies the player's own
    // attacks kill, only while it is active.
    GameObject* zonePrefab = GameObject::New(NewString("Zone"));
    // The prefab is a live object and carries a DeathBlastZone itself, so the search below finds
    // it too. Placed at x = 50, it cannot be mistaken for a zone left at one of the bodies at x =
    // 1 to 4.
    zonePrefab->get_transform()->set_position(Vector3(50, 0, 50));
    zonePrefab->AddComponent<NuvraEngine::SphereCollider>()->set_isTrigger(true);
    zonePrefab->AddComponent<DeathBlastZone>();
    DeathBlastUpgrade* blast = New<DeathBlastUpgrade>();
    blast->ZonePrefab = zonePrefab;
    blast->Lifetime = 5.0f;
    blast->ZoneRadius = 2.0f;
    blast->state = 3;
    UpgradeManager* manager = GameObject::New(NewString("Upgrade Manager"))->AddComponent<UpgradeManager>();
    manager->onKillUpgrade = blast;
    struct BlastRow
    {
        const char* source;
        int32_t state;
    };
    const BlastRow blasts[] = {{"PlayerAttack", 3}, {"SummonedAlly", 3}, {"", 3}, {"PlayerContact", 1}};
    float x = 1.0f;
    for (const BlastRow& row : blasts)
    {
        blast->state = row.state;
        // The count already includes the prefab and the zones of earlier rows, so only the
        // difference says what this kill added.
        const int32_t before = NuvraEngine::Object::FindObjectsOfType<DeathBlastZone>()->GetLength();
        Target("EN_Grunt(Clone)", 0, Vector3(x, 0, 2))->TakeHit(Hit(100.0f, row.source));
        auto* zones = NuvraEngine::Object::FindObjectsOfType<DeathBlastZone>();
        std::string at = "-";
        for (int32_t index = 0; index < zones->GetLength(); ++index)
        {
            const Vector3 position = (*zones)[index]->get_transform()->get_position();
            // Exact comparison works because x takes the small whole values 1, 2, 3 and 4, which a
            // float holds exactly. The first kill at (1, 0, 2) therefore gives the text "1 2".
            if (position.x == x)
                at = std::to_string(static_cast<int>(position.x)) + " " + std::to_string(static_cast<int>(position.z));
        }
        Trace("kill by '%s', upgrade state %d: zones +%d at %s", row.source, row.state, zones->GetLength() - before,
              at.c_str());
        x += 1.0f;
    }

    // A spawner hears of each enemy it brought; the last one gone clears
    // the group, once, and only when nothing is left to spawn.
    GameObject* room = GameObject::New(NewString("Room"));
    room->AddComponent<ClearedRoom>();
    // A handle to an engine object tests false once the object is destroyed, which is how the
    // traces tell "kept" from "gone". The last trace reads nothing else from the spawner, since it
    // no longer exists by then.
    static Obj<EnemySpawner> spawner;
    spawner = Child(room, "Group")->AddComponent<EnemySpawner>();
    EnemyCharacter* a = Target("EN_Grunt(Clone)");
    EnemyCharacter* b = Target("EN_Grunt(Clone)");
    for (EnemyCharacter* enemy : {a, b})
    {
        // The link is needed in both directions: the enemy has to know whom to report to, and the
        // spawner has to list the object in order to strike it off.
        enemy->set_Spawner(spawner.Get());
        spawner->AddSpawned(enemy->get_gameObject());
    }
    // One entry still to spawn holds the group open. After both enemies are gone the live count is
    // 0, yet the cleared count stays 0 and the spawner remains.
    spawner->pendingCount = 1;
    a->TakeHit(Hit(100.0f, ""));
    arena.StepFrames(1);
    Trace("one of two gone: live %d, cleared %d, spawner %s", spawner->spawnedObjects->GetCount(),
          ClearedRoom::s_Cleared, spawner ? "kept" : "gone");
    b->TakeHit(Hit(100.0f, ""));
    arena.StepFrames(1);
    Trace("both gone, one entry pending: live %d, cleared %d, spawner %s", spawner->spawnedObjects->GetCount(),
          ClearedRoom::s_Cleared, spawner ? "kept" : "gone");
    // The last one's death handler takes its object: the group still hears.
    spawner->pendingCount = 0;
    EnemyCharacter* last = Target("EN_Grunt(Clone)");
    // Fetched before the hit, because the death handler destroys the object and the enemy can no
    // longer be asked for it. The second report below still needs the pointer.
    GameObject* lastObject = last->get_gameObject();
    last->set_Spawner(spawner.Get());
    spawner->AddSpawned(lastObject);
    // The delegate has no target since the method is static, and the lookup asks for static
    // methods with two parameters. It is written straight to the field, so it replaces any handler
    // that was there.
    last->onDeath = static_cast<EnemyDeathEvent*>(Nuvra::Vorpex::NewDelegate(
        EnemyDeathEvent::VorpexClass(), nullptr,
        ObjectTaker::VorpexClass()->FindMethod("TakeOnDeath", 2, Nuvra::Vorpex::kFindMethodStaticOnly)));
    last->TakeHit(Hit(100.0f, ""));
    // Traced without stepping a frame, which shows that the group is cleared within the hit itself
    // and not at some later update.
    Trace("the last gone with its object taken by its handler, none pending: cleared %d", ClearedRoom::s_Cleared);
    // A second report in the same frame finds the group cleared already.
    spawner->OnEnemyGone(lastObject);
    arena.StepFrames(1);
    Trace("reported twice: cleared %d, spawner %s", ClearedRoom::s_Cleared, spawner ? "kept" : "gone");

    // A guard broken in the guided run: the guided enemy's pieces are
    // tracked, another enemy's are not.
    // The scene's controller when it has one (a second one leaves at once).
    GameUiController* ui = GameUiController::get_Instance();
    if (ui == nullptr)
        ui = GameObject::New(NewString("Game UI"))->AddComponent<GameUiController>();
    GameFlowController::get_Instance()->set_GameMode(1);
    // The tracked count is cumulative, so the guided enemy goes first and brings it to 2. Had the
    // second enemy's two pieces been tracked as well, its line would read 4.
    for (const char* name : {"EN_GuidedKnight", "EN_Knight"})
    {
        EnemyCharacter* guarded = Target(name);
        guarded->guard->brokenPieces = Nuvra::Vorpex::NewArray<GameObject*>(2);
        (*guarded->guard->brokenPieces)[0] = Child(guarded->get_gameObject(), "Left");
        (*guarded->guard->brokenPieces)[1] = Child(guarded->get_gameObject(), "Right");
        // The guard is raised by hand, so that there is one to break without playing through a
        // block.
        guarded->guard->up = true;
        guarded->BreakGuard();
        Trace("%s breaks its guard: tracked %d", name, ui->trackedObjects->GetCount());
    }
    GameFlowController::get_Instance()->set_GameMode(0);
}

TEST_F(EnemyKillStatisticsTest, TheOnKillUpgradeTheSpawnerAndTheGuidedRunHearOfTheDeath)
{
    // The frame numbers run from 1 to 4 here. Two lines start with 3, because the last enemy's
    // death is traced before the next frame is stepped.
    const ArenaRun run = RunKills(&Neighbours);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 kill by 'PlayerAttack', upgrade state 3: zones +1 at 1 2",
        "1 kill by 'SummonedAlly', upgrade state 3: zones +0 at -",
        "1 kill by '', upgrade state 3: zones +0 at -",
        "1 kill by 'PlayerContact', upgrade state 1: zones +0 at -",
        "2 one of two gone: live 1, cleared 0, spawner kept",
        "3 both gone, one entry pending: live 0, cleared 0, spawner kept",
        "3 the last gone with its object taken by its handler, none pending: cleared 1",
        "4 reported twice: cleared 1, spawner gone",
        "4 EN_GuidedKnight breaks its guard: tracked 2",
        "4 EN_Knight breaks its guard: tracked 2",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
